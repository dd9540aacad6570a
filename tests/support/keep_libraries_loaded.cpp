// Linked into the test programs of the sanitizer build only.
//
// LeakSanitizer looks for leaks at exit, after the libraries loaded at run time have been
// unloaded. Memory that such a library still held through its own variables then looks
// leaked, and the stack that allocated it names no library, so no suppression can match
// it. Mesa's software renderer, which Qt's Wayland client loads through EGL, is one. The
// test programs keep every library loaded to the end.
#include <dlfcn.h>

extern "C" int dlclose([[maybe_unused]] void* handle) noexcept {
    return 0;
}
