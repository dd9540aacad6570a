#include "ui/form1_behaviour.h"

#include "ui/address_hint.h"
#include "ui/error_box_text.h"
#include "wake/wake.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace ui {
namespace {

// Without punctuation that screen readers read out as words. None for Stop: while
// repeating, the focus comes back to Stop between one box and the next, and the less a
// screen reader says of it, the sooner its user can press it.
std::string_view Button1Help(std::string_view caption) {
    if (caption == "Start") {
        return "Start sending one packet every second";
    }
    if (caption == "Stop") {
        return {};
    }
    return "Send one packet now to wake the computer";
}

// Runs handler and returns the message of the exception that left it, if one did.
template <typename Handler> std::optional<std::string> FailureOf(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return std::nullopt;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

// Marks a box open for as long as it is, whichever way its call ends.
class TOpenBox {
public:
    explicit TOpenBox(bool& open)
        : open_(open) {
        open_ = true;
    }
    ~TOpenBox() { open_ = false; }

    TOpenBox(const TOpenBox&) = delete;
    TOpenBox& operator=(const TOpenBox&) = delete;

private:
    bool& open_;
};

} // namespace

TForm1Behaviour::TForm1Behaviour(TForm1Frontend& frontend, wake::TSocketApi& sockets)
    : frontend_(frontend)
    , sockets_(sockets) {}

void TForm1Behaviour::FormCreate() {
    // The window starts in single mode.
    frontend_.SetEdit2Enabled(false);
    SetButton1Caption("Send");
    frontend_.ShowAddressWarning(AddressHint(frontend_.Edit1Text()));
    SpokenHintDelayOver();
}

void TForm1Behaviour::CheckBox1Click() noexcept {
    RunEventHandler([this] {
        if (frontend_.CheckBox1Checked()) {
            frontend_.SetEdit2Enabled(true);
            SetButton1Caption("Start");
        } else {
            frontend_.SetEdit2Enabled(false);
            SetButton1Caption("Send");
            SwitchTimer1Off();
        }
    });
}

void TForm1Behaviour::Button1Click() noexcept {
    RunEventHandler([this] {
        if (!frontend_.CheckBox1Checked()) {
            SendWakePacketForEdit1();
        } else if (timer1Enabled_) {
            SetButton1Caption("Start");
            SwitchTimer1Off();
        } else {
            SetButton1Caption("Stop");
            SwitchTimer1On();
        }
    });
}

void TForm1Behaviour::Timer1Timer() noexcept {
    // A tick the desktop had already queued when the timer stopped.
    if (!timer1Enabled_) {
        return;
    }
    if (const auto failure = FailureOf([this] { SendWakePacketForEdit1(); })) {
        ShowFailure(*failure);
        return;
    }
    if (messageBoxOpen_ || errorBoxOpen_) {
        return;
    }
    const TOpenBox open(messageBoxOpen_);
    frontend_.ShowMessage("p");
}

void TForm1Behaviour::Edit1Change() noexcept {
    RunEventHandler([this] {
        // The sign shows at once; the spoken hint waits for a pause in the typing.
        frontend_.ShowAddressWarning(AddressHint(frontend_.Edit1Text()));
        frontend_.StartSpokenHintDelay(kSpokenHintDelay);
    });
}

void TForm1Behaviour::SpokenHintDelayOver() noexcept {
    RunEventHandler([this] {
        // Said when the warning comes, changes its address or goes, not on every pause.
        std::string spoken = SpokenAddressHint(frontend_.Edit1Text());
        if (spoken != spokenAddressHint_) {
            spokenAddressHint_ = std::move(spoken);
            frontend_.SetSpokenAddressHint(spokenAddressHint_);
        }
    });
}

bool TForm1Behaviour::FormClose() noexcept {
    if (messageBoxOpen_ || errorBoxOpen_) {
        return false;
    }
    SwitchTimer1Off();
    return true;
}

void TForm1Behaviour::SetButton1Caption(std::string_view caption) {
    frontend_.SetButton1Caption(caption, Button1Help(caption));
}

void TForm1Behaviour::SwitchTimer1On() {
    if (timer1Enabled_) {
        return;
    }
    timer1Enabled_ = true;
    if (!frontend_.StartTimer1()) {
        throw std::runtime_error("Not enough timers available");
    }
}

void TForm1Behaviour::SwitchTimer1Off() noexcept {
    if (timer1Enabled_) {
        timer1Enabled_ = false;
        frontend_.StopTimer1();
    }
}

void TForm1Behaviour::SendWakePacketForEdit1() {
    wake::SendWakePacket(frontend_.Edit1Text(), sockets_);
}

void TForm1Behaviour::ShowFailure(std::string_view message) noexcept {
    if (errorBoxOpen_) {
        return;
    }
    const TOpenBox open(errorBoxOpen_);
    frontend_.ShowErrorBox(ErrorBoxText(message));
}

template <typename Handler> void TForm1Behaviour::RunEventHandler(Handler&& handler) noexcept {
    if (const auto failure = FailureOf(std::forward<Handler>(handler))) {
        ShowFailure(*failure);
    }
}

} // namespace ui
