// What the window does on each event, with no window: a fake front end records what the
// behaviour tells it, and a recording fake of the socket calls what it sends. Each desktop's
// window tests show that the window draws it and reports its events.
#include "tests/support/expected_packets.h"
#include "tests/support/recording_sockets.h"
#include "ui/address_hint.h"
#include "ui/error_box_text.h"
#include "ui/form1_behaviour.h"
#include "ui/latin1_text.h"
#include "wake/socket_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::SocketCall;
using testing_support::TRecordingSockets;

struct Box {
    std::string kind; // "message" or "error"
    std::string text;
    int above; // how many boxes were open under it

    bool operator==(const Box&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << "{" << box.kind << " \"" << box.text << "\" above " << box.above << "}";
    }
};

// A window as the behaviour sees it. Its boxes are modal: each runs whileBoxOpen before
// it returns, as the box's own event loop runs the ticks that come while it is open.
class TFakeForm1 final : public ui::TForm1Frontend {
public:
    std::string edit1 = "00-1b-21-3a-4f-5c";
    bool checkBox1 = false;
    bool edit2Enabled = true; // as a toolkit makes a field
    std::string caption = "Button1";
    std::string help;
    bool timer1 = false; // whether the system's timer runs
    // What the system does when asked for a timer: true when it gives one.
    std::function<bool()> startTimer = [] {
        return true;
    };
    std::optional<std::chrono::milliseconds> spokenHintDelay;
    std::string warning;
    std::vector<std::string> spoken;
    std::vector<Box> boxes;
    std::function<void()> whileBoxOpen = [] {
    };

    std::string Edit1Text() const override { return edit1; }
    bool CheckBox1Checked() const override { return checkBox1; }
    void SetEdit2Enabled(bool enabled) override { edit2Enabled = enabled; }
    void SetButton1Caption(std::string_view newCaption, std::string_view newHelp) override {
        caption = newCaption;
        help = newHelp;
    }
    bool StartTimer1() override {
        timer1 = startTimer();
        return timer1;
    }
    void StopTimer1() noexcept override { timer1 = false; }
    void StartSpokenHintDelay(std::chrono::milliseconds delay) override { spokenHintDelay = delay; }
    void ShowAddressWarning(std::string_view hint) override { warning = hint; }
    void SetSpokenAddressHint(std::string_view text) override { spoken.emplace_back(text); }
    void ShowMessage(std::string_view text) override { Open("message", text); }
    void ShowErrorBox(std::string_view text) override { Open("error", text); }

private:
    void Open(std::string kind, std::string_view text) {
        boxes.push_back({std::move(kind), std::string(text), open_});
        ++open_;
        whileBoxOpen();
        --open_;
    }

    int open_ = 0;
};

struct WindowState {
    bool checked;
    std::string caption;
    bool edit2Enabled;
    bool timerEnabled;

    bool operator==(const WindowState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const WindowState& state) {
        return out << "{checked " << state.checked << ", \"" << state.caption << "\", Edit2 "
                   << state.edit2Enabled << ", timer " << state.timerEnabled << "}";
    }
};

const WindowState kSingle{false, "Send", false, false};
const WindowState kRepeatStopped{true, "Start", true, false};
const WindowState kRepeatRunning{true, "Stop", true, true};

#ifdef _WIN32
constexpr int kNetworkUnreachableNumber = WSAENETUNREACH;
#else
constexpr int kNetworkUnreachableNumber = ENETUNREACH;
#endif
const std::string kNetworkUnreachable =
    wake::TSocketError::FromErrorNumber(kNetworkUnreachableNumber).what();

class Form1BehaviourTest : public testing::Test {
protected:
    Form1BehaviourTest() { behaviour_.FormCreate(); }

    // A click on the check box, which the window reports once the box shows the new state.
    void ClickCheckBox1() {
        form_.checkBox1 = !form_.checkBox1;
        behaviour_.CheckBox1Click();
    }
    void StartRepeating() {
        ClickCheckBox1();
        behaviour_.Button1Click();
    }
    void FailSends() {
        sockets_.failing = SocketCall::SendTo;
        sockets_.failingError = kNetworkUnreachableNumber;
    }
    void SucceedSends() { sockets_.failing.reset(); }

    std::size_t Sent() const {
        return static_cast<std::size_t>(
            std::count(sockets_.calls.begin(), sockets_.calls.end(), SocketCall::SendTo));
    }
    WindowState State() const {
        return {form_.checkBox1, form_.caption, form_.edit2Enabled, behaviour_.Timer1Enabled()};
    }

    TFakeForm1 form_;
    TRecordingSockets sockets_;
    ui::TForm1Behaviour behaviour_{form_, sockets_};
};

TEST_F(Form1BehaviourTest, StartsInSingleModeWithTheHelpOfSendAndNoWarning) {
    EXPECT_EQ(State(), kSingle);
    EXPECT_EQ(form_.help, "Send one packet now to wake the computer");
    EXPECT_EQ(form_.warning, "");
    EXPECT_EQ(form_.spoken,
              std::vector<std::string>{"A well formed address of the computer to wake"});
    EXPECT_TRUE(form_.boxes.empty());
    EXPECT_TRUE(sockets_.calls.empty());
}

struct TransitionCase {
    const char* name;
    friend void PrintTo(const TransitionCase& row, std::ostream* out) { *out << row.name; }
    std::string clicks; // 'c': CheckBox1, 'b': Button1
    WindowState expected;
    std::string help;
    std::size_t sent;
};

class Form1BehaviourTransitionTest : public Form1BehaviourTest,
                                     public testing::WithParamInterface<TransitionCase> {};

TEST_P(Form1BehaviourTransitionTest, ClicksLeadToTheStateItsHelpAndItsSends) {
    for (const char click : GetParam().clicks) {
        click == 'c' ? ClickCheckBox1() : behaviour_.Button1Click();
    }
    EXPECT_EQ(State(), GetParam().expected);
    EXPECT_EQ(form_.timer1, GetParam().expected.timerEnabled) << "the system's timer";
    EXPECT_EQ(form_.help, GetParam().help);
    EXPECT_EQ(Sent(), GetParam().sent);
    EXPECT_TRUE(form_.boxes.empty());
}

const std::string kSendHelp = "Send one packet now to wake the computer";
const std::string kStartHelp = "Start sending one packet every second";

INSTANTIATE_TEST_SUITE_P(
    StateTable, Form1BehaviourTransitionTest,
    testing::Values(TransitionCase{"SendSendsAtOnce", "b", kSingle, kSendHelp, 1},
                    TransitionCase{"CheckGoesToRepeatStopped", "c", kRepeatStopped, kStartHelp, 0},
                    TransitionCase{"CheckAndUncheckIsLikeStartUp", "cc", kSingle, kSendHelp, 0},
                    // Nothing is sent on Start: the first packet waits for the first tick.
                    TransitionCase{"StartRunsWithoutSending", "cb", kRepeatRunning, "", 0},
                    TransitionCase{"StopStops", "cbb", kRepeatStopped, kStartHelp, 0},
                    TransitionCase{"StartAgainRuns", "cbbb", kRepeatRunning, "", 0},
                    TransitionCase{"UncheckWhileRunningGoesToSingle", "cbc", kSingle, kSendHelp, 0},
                    TransitionCase{"CheckAfterThatIsStopped", "cbcc", kRepeatStopped, kStartHelp,
                                   0}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return info.param.name; });

TEST_F(Form1BehaviourTest, SendBroadcastsThePacketForEdit1AsItStandsNow) {
    form_.edit1 = "00-11-22-33-44-55";
    behaviour_.Button1Click();
    EXPECT_EQ(sockets_.sentBytes, testing_support::PacketFor001122334455());

    form_.edit1 = "";
    behaviour_.Button1Click();
    EXPECT_EQ(sockets_.sentBytes, testing_support::PacketForTheZeroAddress());
    EXPECT_TRUE(form_.boxes.empty()) << "a malformed address is sent, not refused";
}

TEST_F(Form1BehaviourTest, EachTickSendsAndOpensAPBox) {
    StartRepeating();
    behaviour_.Timer1Timer();
    form_.edit1 = "00:11:22:33:44:55";
    behaviour_.Timer1Timer();

    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(sockets_.sentBytes, testing_support::PacketFor001122334455())
        << "the address at the tick";
    EXPECT_EQ(form_.boxes, (std::vector<Box>{{"message", "p", 0}, {"message", "p", 0}}));
    EXPECT_EQ(State(), kRepeatRunning);
}

TEST_F(Form1BehaviourTest, TickAfterTheTimerStoppedDoesNothing) {
    StartRepeating();
    behaviour_.Button1Click();
    behaviour_.Timer1Timer();
    ClickCheckBox1();
    behaviour_.Timer1Timer();
    EXPECT_EQ(Sent(), 0u);
    EXPECT_TRUE(form_.boxes.empty());
}

TEST_F(Form1BehaviourTest, FailingSendShowsTheSocketErrorAndLeavesTheStateAlone) {
    FailSends();
    behaviour_.Button1Click();
    EXPECT_EQ(form_.boxes, (std::vector<Box>{{"error", kNetworkUnreachable, 0}}));
    EXPECT_EQ(State(), kSingle);
    EXPECT_EQ(sockets_.calls.back(), SocketCall::Close) << "the socket closed all the same";
}

TEST_F(Form1BehaviourTest, FailingTickShowsTheErrorInPlaceOfThePBoxAndKeepsRunning) {
    StartRepeating();
    FailSends();
    behaviour_.Timer1Timer();
    SucceedSends();
    behaviour_.Timer1Timer();
    EXPECT_EQ(form_.boxes,
              (std::vector<Box>{{"error", kNetworkUnreachable, 0}, {"message", "p", 0}}));
    EXPECT_EQ(State(), kRepeatRunning);
}

// Ticks go on while a box is open: what three more ticks under the first tick's box open.
struct NestedTicksCase {
    const char* name;
    friend void PrintTo(const NestedTicksCase& row, std::ostream* out) { *out << row.name; }
    std::string failing; // which of the four ticks fail: 'x' fails, '.' sends
    std::vector<Box> boxes;
};

class Form1BehaviourNestedTicksTest : public Form1BehaviourTest,
                                      public testing::WithParamInterface<NestedTicksCase> {};

TEST_P(Form1BehaviourNestedTicksTest, BoxesDoNotPileUpAndNoFailureHidesBehindAPBox) {
    const std::string& failing = GetParam().failing;
    std::size_t tick = 0;
    const auto nextTick = [&] {
        failing[tick++] == 'x' ? FailSends() : SucceedSends();
        behaviour_.Timer1Timer();
    };
    form_.whileBoxOpen = [&] {
        while (tick < failing.size()) {
            nextTick();
        }
    };
    StartRepeating();
    nextTick();

    EXPECT_EQ(form_.boxes, GetParam().boxes);
    EXPECT_EQ(Sent(), 4u) << "every tick sends, box or not";
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, Form1BehaviourNestedTicksTest,
    testing::Values(NestedTicksCase{"SendsUnderAPBoxOpenNoOtherBox", "....", {{"message", "p", 0}}},
                    NestedTicksCase{"FailuresUnderAPBoxOpenOneErrorBoxAboveIt",
                                    ".xxx",
                                    {{"message", "p", 0}, {"error", kNetworkUnreachable, 1}}},
                    NestedTicksCase{"SendsUnderAnErrorBoxOpenNoPBox",
                                    "x...",
                                    {{"error", kNetworkUnreachable, 0}}}),
    [](const testing::TestParamInfo<NestedTicksCase>& info) { return info.param.name; });

TEST_F(Form1BehaviourTest, RefusedTimerReportsNotEnoughTimersAndTheNextClickStops) {
    form_.startTimer = [] {
        return false;
    };
    StartRepeating();
    EXPECT_EQ(form_.boxes, (std::vector<Box>{{"error", "Not enough timers available.", 0}}));
    EXPECT_EQ(State(), kRepeatRunning) << "the caption reads Stop and the timer counts as on";

    behaviour_.Button1Click();
    EXPECT_EQ(State(), kRepeatStopped);
    EXPECT_EQ(form_.boxes.size(), 1u);
}

TEST_F(Form1BehaviourTest, FailureThatIsNoExceptionStillReadsInTheErrorBox) {
    form_.startTimer = []() -> bool {
        throw 42;
    };
    StartRepeating();
    EXPECT_EQ(form_.boxes, (std::vector<Box>{{"error", "Unknown exception.", 0}}));
}

TEST_F(Form1BehaviourTest, CloseIsRefusedWhileABoxIsOpenAndStopsTheTimerOtherwise) {
    std::vector<bool> closedUnderBoxes;
    form_.whileBoxOpen = [&] {
        closedUnderBoxes.push_back(behaviour_.FormClose());
    };
    StartRepeating();
    behaviour_.Timer1Timer();
    FailSends();
    behaviour_.Button1Click(); // Stop
    ClickCheckBox1();
    behaviour_.Button1Click(); // a failing send
    EXPECT_EQ(closedUnderBoxes, (std::vector<bool>{false, false}))
        << "under the p box and the error box";

    StartRepeating();
    EXPECT_TRUE(behaviour_.FormClose());
    EXPECT_FALSE(form_.timer1) << "no tick follows the close";
}

TEST_F(Form1BehaviourTest, WarningFollowsEveryKeyAndTheSpokenHintOnlyAPauseThatChangedIt) {
    form_.spoken.clear();
    form_.edit1 = "00-1b-21-3a-4f-5";
    behaviour_.Edit1Change();
    EXPECT_EQ(form_.warning,
              "Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent");
    EXPECT_EQ(form_.spokenHintDelay, ui::TForm1Behaviour::kSpokenHintDelay);
    EXPECT_TRUE(form_.spoken.empty()) << "nothing said before the pause";

    form_.edit1 = "00-1b-21-3a-4f-";
    behaviour_.Edit1Change();
    behaviour_.SpokenHintDelayOver();
    behaviour_.SpokenHintDelayOver(); // a pause that changed nothing
    form_.edit1 = "00-1b-21-3a-4f-5x";
    behaviour_.Edit1Change();
    behaviour_.SpokenHintDelayOver();
    form_.edit1 = "00-1b-21-3a-4f-5c";
    behaviour_.Edit1Change();
    EXPECT_EQ(form_.warning, "");
    behaviour_.SpokenHintDelayOver();

    EXPECT_EQ(form_.spoken,
              (std::vector<std::string>{
                  "Not a well formed address, the packet would be for 00 00 00 00 00 00",
                  "Not a well formed address, the packet would be for 00 1b 21 3a 4f 00",
                  "A well formed address of the computer to wake"}));
    EXPECT_TRUE(form_.boxes.empty());
}

struct HintCase {
    const char* name;
    friend void PrintTo(const HintCase& row, std::ostream* out) { *out << row.name; }
    std::string text;
    std::string hint;
    std::string spoken;
};

class AddressHintTest : public testing::TestWithParam<HintCase> {};

TEST_P(AddressHintTest, SaysWhichAddressAPacketWouldBeForWhenTheTextIsNotOne) {
    EXPECT_EQ(ui::AddressHint(GetParam().text), GetParam().hint);
    EXPECT_EQ(ui::SpokenAddressHint(GetParam().text), GetParam().spoken);
}

const std::string kSpokenWellFormed = "A well formed address of the computer to wake";

INSTANTIATE_TEST_SUITE_P(
    Texts, AddressHintTest,
    testing::Values(
        HintCase{"WellFormed", "00-11-22-33-44-55", "", kSpokenWellFormed},
        HintCase{"BlanksAround", " \t0A:bc:DE:f0:12:34\r\n", "", kSpokenWellFormed},
        HintCase{"Latin1Separator",
                 "00\xe9"
                 "11-22-33-44-55",
                 "", kSpokenWellFormed},
        HintCase{"Short", "00-11-22-33-44-5",
                 "Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent",
                 "Not a well formed address, the packet would be for 00 00 00 00 00 00"},
        HintCase{"BadPair", "00-11-22-33-44-5x",
                 "Not a well-formed address: a packet for 00-11-22-33-44-00 would be sent",
                 "Not a well formed address, the packet would be for 00 11 22 33 44 00"},
        HintCase{"Empty", "",
                 "Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent",
                 "Not a well formed address, the packet would be for 00 00 00 00 00 00"}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

struct ErrorTextCase {
    const char* name;
    friend void PrintTo(const ErrorTextCase& row, std::ostream* out) { *out << row.name; }
    std::string message;
    std::string text;
};

class ErrorBoxTextTest : public testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorBoxTextTest, AddsADotOnlyAfterALastByteThatSortsAfterIt) {
    EXPECT_EQ(ui::ErrorBoxText(GetParam().message), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ErrorBoxTextTest,
    testing::Values(
        ErrorTextCase{"Letter", "Not enough timers available", "Not enough timers available."},
        ErrorTextCase{"Dot", "Not all bytes sent.", "Not all bytes sent."},
        ErrorTextCase{"SocketError", "Socket Error # 101\r\nNetwork is unreachable.",
                      "Socket Error # 101\r\nNetwork is unreachable."},
        ErrorTextCase{"Empty", "", ""}, ErrorTextCase{"ExclamationSortsBefore", "Stop!", "Stop!"},
        ErrorTextCase{"DashSortsBefore", "a-", "a-"}, ErrorTextCase{"SlashSortsAfter", "a/", "a/."},
        ErrorTextCase{"Digit", "error 7", "error 7."},
        ErrorTextCase{"LineBreakSortsBefore", "line\n", "line\n"},
        ErrorTextCase{"HighByteSortsAfter", "caf\xc3\xa9", "caf\xc3\xa9."}),
    [](const testing::TestParamInfo<ErrorTextCase>& info) { return info.param.name; });

struct Latin1Case {
    const char* name;
    friend void PrintTo(const Latin1Case& row, std::ostream* out) { *out << row.name; }
    std::u16string text;
    std::string bytes;
};

class Latin1BytesTest : public testing::TestWithParam<Latin1Case> {};

TEST_P(Latin1BytesTest, OneByteForEachCharacter) {
    EXPECT_EQ(ui::Latin1Bytes(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Latin1BytesTest,
    testing::Values(Latin1Case{"Ascii", u"00-11-22-33-44-55", "00-11-22-33-44-55"},
                    Latin1Case{"Empty", u"", ""}, Latin1Case{"Latin1", u"\u00e9\u00ff", "\xe9\xff"},
                    Latin1Case{"OutsideLatin1", u"\u20ac1", "?1"},
                    Latin1Case{"OutsideTheBasicPlane", u"a\U0001F600b", "a?b"},
                    Latin1Case{"LoneSurrogate", std::u16string{u'a', 0xD800, u'b'}, "a?b"}),
    [](const testing::TestParamInfo<Latin1Case>& info) { return info.param.name; });

} // namespace
