#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Records every message box of the thread as it opens and, by default, closes it at once
// with its "OK" button. Works from a timer of the thread's, whose ticks every modal loop
// runs, so it sees boxes opened inside the loops of others.
class TMessageBoxWatcher {
public:
    struct SeenBox {
        std::wstring title;
        std::wstring text;
        bool hasIcon;
        bool errorIcon;
        HWND owner;
        POINT centre;
    };

    TMessageBoxWatcher();
    ~TMessageBoxWatcher();

    TMessageBoxWatcher(const TMessageBoxWatcher&) = delete;
    TMessageBoxWatcher& operator=(const TMessageBoxWatcher&) = delete;

    // Leaves boxes open until condition holds, but no longer than timeout: a test that
    // waits under an open box then fails within seconds instead of hanging.
    void KeepOpenUntil(std::function<bool()> condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // Runs for every new box, once, as soon as it is seen, inside the box's own loop.
    void OnEachBox(std::function<void(HWND)> action) { onEachBox_ = std::move(action); }

    // Closes boxes with a key (VK_RETURN, VK_ESCAPE) in place of the "OK" button. A box
    // that the key leaves open is closed through "OK" and counted in NotClosedByKey.
    void CloseWithKey(UINT virtualKey) { closeKey_ = virtualKey; }

    const std::vector<SeenBox>& Boxes() const { return boxes_; }
    std::size_t MostOpenAtOnce() const { return mostOpenAtOnce_; }
    // How many boxes had been seen when the condition of KeepOpenUntil first held, after
    // which boxes close again: the boxes a test kept open, without the next tick's.
    std::optional<std::size_t> SeenWhileKeptOpen() const { return seenWhileKeptOpen_; }
    std::size_t NotClosedByKey() const { return notClosedByKey_; }
    // The message boxes of the thread open now.
    static std::vector<HWND> OpenBoxes();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD);
    void Poll();
    bool KeepOpen();
    void Close(HWND box);

    UINT_PTR timer_;
    std::vector<SeenBox> boxes_;
    std::vector<HWND> seen_;
    std::vector<std::pair<HWND, std::chrono::steady_clock::time_point>> closing_;
    std::function<bool()> keepOpenUntil_;
    std::chrono::steady_clock::time_point keepOpenDeadline_;
    std::optional<std::size_t> seenWhileKeptOpen_;
    std::function<void(HWND)> onEachBox_;
    UINT closeKey_ = 0;
    bool polling_ = false;
    std::size_t mostOpenAtOnce_ = 0;
    std::size_t notClosedByKey_ = 0;
};

} // namespace testing_support
