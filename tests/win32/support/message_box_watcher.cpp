#include "tests/win32/support/message_box_watcher.h"

#include "ui/win32/platform/wide_text.h"

#include <algorithm>
#include <map>

namespace testing_support {
namespace {

// Each watcher's timer, as the timer's callback is told only its identifier.
std::map<UINT_PTR, TMessageBoxWatcher*>& Watchers() {
    static std::map<UINT_PTR, TMessageBoxWatcher*> watchers;
    return watchers;
}

bool IsMessageBox(HWND window) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    return std::wstring_view(className) == L"#32770" && ::IsWindowVisible(window);
}

HICON IconOf(HWND box) {
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            ::IsWindowVisible(child)) {
            return reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
        }
    }
    return nullptr;
}

// The text of a message box is its one static text control that is no icon.
std::wstring TextOf(HWND box) {
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        ::GetClassNameW(child, className, 16);
        if (std::wstring_view(className) == L"Static" &&
            (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
            return ui::WindowText(child);
        }
    }
    return {};
}

BOOL CALLBACK CollectMessageBox(HWND window, LPARAM boxes) {
    if (IsMessageBox(window)) {
        reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
    }
    return TRUE;
}

} // namespace

TMessageBoxWatcher::TMessageBoxWatcher()
    : timer_(::SetTimer(nullptr, 0, 10, Tick)) {
    Watchers()[timer_] = this;
}

TMessageBoxWatcher::~TMessageBoxWatcher() {
    ::KillTimer(nullptr, timer_);
    Watchers().erase(timer_);
}

void TMessageBoxWatcher::KeepOpenUntil(std::function<bool()> condition,
                                       std::chrono::milliseconds timeout) {
    keepOpenUntil_ = std::move(condition);
    keepOpenDeadline_ = std::chrono::steady_clock::now() + timeout;
    seenWhileKeptOpen_.reset();
}

std::vector<HWND> TMessageBoxWatcher::OpenBoxes() {
    std::vector<HWND> boxes;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectMessageBox,
                        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

void CALLBACK TMessageBoxWatcher::Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    if (const auto watcher = Watchers().find(timer); watcher != Watchers().end()) {
        watcher->second->Poll();
    }
}

bool TMessageBoxWatcher::KeepOpen() {
    if (!keepOpenUntil_ || seenWhileKeptOpen_) {
        return false;
    }
    if (keepOpenUntil_()) {
        seenWhileKeptOpen_ = boxes_.size();
        return false;
    }
    return std::chrono::steady_clock::now() < keepOpenDeadline_;
}

void TMessageBoxWatcher::Poll() {
    if (polling_) {
        return; // closing a box runs the thread's messages
    }
    std::vector<HWND> open = OpenBoxes();
    mostOpenAtOnce_ = std::max(mostOpenAtOnce_, open.size());
    for (const HWND box : open) {
        if (std::find(seen_.begin(), seen_.end(), box) != seen_.end()) {
            continue;
        }
        seen_.push_back(box);
        RECT frame{};
        ::GetWindowRect(box, &frame);
        const HICON icon = IconOf(box);
        boxes_.push_back({ui::WindowText(box),
                          TextOf(box),
                          icon != nullptr,
                          icon != nullptr && icon == ::LoadIconW(nullptr, IDI_ERROR),
                          ::GetWindow(box, GW_OWNER),
                          {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2}});
        // It may open a box of its own, which a poll from inside that box's loop sees.
        if (onEachBox_) {
            onEachBox_(box);
        }
    }
    if (KeepOpen()) {
        return;
    }
    polling_ = true;
    // The topmost box first: a box under another takes no input.
    open = OpenBoxes();
    for (auto box = open.rbegin(); box != open.rend(); ++box) {
        if (::IsWindowEnabled(*box)) {
            Close(*box);
        }
    }
    polling_ = false;
}

void TMessageBoxWatcher::Close(HWND box) {
    const auto closing = std::find_if(closing_.begin(), closing_.end(),
                                      [box](const auto& entry) { return entry.first == box; });
    if (closeKey_ != 0 && closing == closing_.end()) {
        closing_.emplace_back(box, std::chrono::steady_clock::now());
        const HWND focus = ::GetFocus();
        const HWND target = focus != nullptr && ::IsChild(box, focus) ? focus : box;
        ::PostMessageW(target, WM_KEYDOWN, closeKey_, 1);
        ::PostMessageW(target, WM_KEYUP, closeKey_, 1 | 3u << 30);
        return;
    }
    if (closeKey_ != 0 &&
        std::chrono::steady_clock::now() - closing->second < std::chrono::milliseconds(500)) {
        return; // the key is on its way
    }
    if (closeKey_ != 0) {
        ++notClosedByKey_;
    }
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

} // namespace testing_support
