#pragma once

#include <windows.h>

namespace ui {

// A library of Windows' own, loaded from the system folder only (never from beside the
// program, where a planted copy could be), for the time the object lives: for what the
// program needs only now and then, or only on some versions of Windows.
class TSystemLibrary {
public:
    explicit TSystemLibrary(const wchar_t* name)
        : library_(::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}
    ~TSystemLibrary() {
        if (library_ != nullptr) {
            ::FreeLibrary(library_);
        }
    }

    TSystemLibrary(const TSystemLibrary&) = delete;
    TSystemLibrary& operator=(const TSystemLibrary&) = delete;

    // The library's function of that name, or null where the library or it is missing.
    template <typename Function> Function Lookup(const char* name) const {
        if (library_ == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(::GetProcAddress(library_, name)));
    }

private:
    HMODULE library_;
};

} // namespace ui
