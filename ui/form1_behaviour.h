#pragma once

#include "wake/socket_api.h"

#include <chrono>
#include <string>
#include <string_view>

namespace ui {

// What the window's behaviour asks of the window on screen. Each desktop's window fills
// it in: it draws what it is told and reports its events to TForm1Behaviour, and decides
// nothing itself. Texts are UTF-8.
class TForm1Frontend {
public:
    virtual ~TForm1Frontend() = default;

    // Edit1's text as the wake library reads it, one byte per character (Latin1Bytes).
    virtual std::string Edit1Text() const = 0;
    virtual bool CheckBox1Checked() const = 0;
    virtual void SetEdit2Enabled(bool enabled) = 0;
    // help is what the button's tool tip shows and a screen reader says after its
    // caption; none when empty.
    virtual void SetButton1Caption(std::string_view caption, std::string_view help) = 0;

    // Timer1's ticks, at the window's repeat period: starting them starts the period at
    // that moment, so the first tick comes one period later. Returns false when the system
    // gives no timer.
    virtual bool StartTimer1() = 0;
    virtual void StopTimer1() noexcept = 0;

    // Starts the pause after which the window calls SpokenHintDelayOver, from the
    // beginning when it is already running.
    virtual void StartSpokenHintDelay(std::chrono::milliseconds delay) = 0;

    // The warning sign in Edit1 with hint as its tip; no sign when hint is empty.
    virtual void ShowAddressWarning(std::string_view hint) = 0;
    // What screen readers say of Edit1 after its name and text. Called when it changes; a
    // screen reader says it at once when Edit1 has the keyboard focus.
    virtual void SetSpokenAddressHint(std::string_view spoken) = 0;

    // Modal boxes: each belongs to the window or, when a box is open over it already, to
    // that box, and returns once it is closed. Screen readers hear each as an alert.
    // The plain box: no icon, one "OK" button that Enter and Escape both press, centred on
    // the screen.
    virtual void ShowMessage(std::string_view text) = 0;
    // The standard error box: the error icon and one "OK" button.
    virtual void ShowErrorBox(std::string_view text) = 0;
};

// What the window does on each of its events, whichever desktop shows it: the state of
// its controls, when its timer runs, what it sends, which box opens, and what the address
// field tells its user. Its mode is the check state of CheckBox1 and whether it repeats
// is the enabled flag of Timer1; Button1's caption follows the two.
//
// The events never throw. A failure shows in the standard error box, as a desktop
// toolkit's event dispatch shows it, and the window goes on. Boxes opened by ticks do not
// pile up when nobody closes them: at most one "p" box and, above it, one error box. No
// failure hides behind an open "p" box, and no "p" box covers a failure.
class TForm1Behaviour {
public:
    static constexpr std::chrono::milliseconds kRepeatPeriod{1000};
    // How long the typing in the address field pauses before screen readers hear what the
    // field now holds. Heard on every key, a fast typist would hear addresses already gone.
    static constexpr std::chrono::milliseconds kSpokenHintDelay{500};

    explicit TForm1Behaviour(TForm1Frontend& frontend,
                             wake::TSocketApi& sockets = wake::SystemSockets());

    TForm1Behaviour(const TForm1Behaviour&) = delete;
    TForm1Behaviour& operator=(const TForm1Behaviour&) = delete;

    // Once the window's controls exist: their first state, Button1's help and what the
    // address field tells.
    void FormCreate();

    void CheckBox1Click() noexcept;
    void Button1Click() noexcept;
    void Timer1Timer() noexcept;
    void Edit1Change() noexcept;
    void SpokenHintDelayOver() noexcept;

    // The desktop asks the window to close: returns whether it closes. While a box is
    // open the window takes no input, its close included. When it closes, its timer goes
    // with it: no tick follows.
    bool FormClose() noexcept;

    // Whether Timer1 is on: in repeat mode, whether the window is sending. A timer the
    // system refused counts as on, so that the next click of Button1 stops it.
    bool Timer1Enabled() const { return timer1Enabled_; }

private:
    void SetButton1Caption(std::string_view caption);
    // Throws "Not enough timers available" when the system gives no timer.
    void SwitchTimer1On();
    void SwitchTimer1Off() noexcept;
    void SendWakePacketForEdit1();
    // Shows the failure in the standard error box, unless an error box is open already.
    void ShowFailure(std::string_view message) noexcept;
    template <typename Handler> void RunEventHandler(Handler&& handler) noexcept;

    TForm1Frontend& frontend_;
    wake::TSocketApi& sockets_;
    std::string spokenAddressHint_;
    bool timer1Enabled_ = false;
    bool messageBoxOpen_ = false;
    bool errorBoxOpen_ = false;
};

} // namespace ui
