// The window as a user drives it: its layout, its states, and what it sends.
#include "tests/support/gui_observers.h"
#include "tests/support/test_network.h"
#include "ui/form1.h"
#include "ui/platform/application_title.h"
#include "wake/wake.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace {

using namespace std::chrono_literals;
using testing_support::Datagram;
using testing_support::TDatagramLog;
using testing_support::TModalBoxWatcher;
using testing_support::WaitUntil;

Datagram PacketFor(const char* text) {
    const wake::WakePacket packet = wake::BuildWakePacket(wake::ParseHardwareAddress(text));
    return {packet.begin(), packet.end()};
}

struct WindowState {
    bool checked;
    QString caption;
    bool edit2Enabled;
    bool timerEnabled;

    bool operator==(const WindowState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const WindowState& state) {
        return out << "{checked " << state.checked << ", \"" << state.caption.toStdString()
                   << "\", Edit2 " << state.edit2Enabled << ", timer " << state.timerEnabled << "}";
    }
};

const WindowState kSingle{false, "Send", false, false};
const WindowState kRepeatStopped{true, "Start", true, false};
const WindowState kRepeatRunning{true, "Stop", true, true};

class Form1Test : public testing::Test {
protected:
    void SetUp() override {
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    template <typename Widget> Widget* Find(const char* name) {
        auto* widget = form_.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit1() { return Find<QLineEdit>("Edit1"); }
    QPushButton* Button1() { return Find<QPushButton>("Button1"); }
    QCheckBox* CheckBox1() { return Find<QCheckBox>("CheckBox1"); }
    QLineEdit* Edit2() { return Find<QLineEdit>("Edit2"); }
    ui::TRepeatTimer* Timer1() { return Find<ui::TRepeatTimer>("Timer1"); }

    void ClickButton1() { QTest::mouseClick(Button1(), Qt::LeftButton); }
    void ClickCheckBox1() { QTest::mouseClick(CheckBox1(), Qt::LeftButton, {}, QPoint(5, 12)); }

    WindowState State() {
        return {CheckBox1()->isChecked(), Button1()->text(), Edit2()->isEnabled(),
                Timer1()->Enabled()};
    }

    ui::TForm1 form_;
};

TEST_F(Form1Test, LayoutHasTheFixedNamesGeometryTextsAndTabOrder) {
    EXPECT_EQ(form_.objectName(), "Form1");
    EXPECT_EQ(form_.windowTitle(), "Form1");
    EXPECT_EQ(form_.size(), QSize(366, 92));
    EXPECT_EQ(form_.font().pixelSize(), 11);
    EXPECT_EQ(form_.font().family(), "MS Sans Serif");
    EXPECT_EQ(form_.backgroundRole(), QPalette::Button);
    EXPECT_TRUE(form_.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));

    EXPECT_EQ(Edit1()->geometry(), QRect(8, 8, 201, 21));
    EXPECT_EQ(Button1()->geometry(), QRect(224, 8, 89, 65));
    EXPECT_EQ(CheckBox1()->geometry(), QRect(8, 48, 89, 25));
    EXPECT_EQ(Edit2()->geometry(), QRect(120, 48, 89, 21));

    EXPECT_EQ(Edit1()->text(), "00-1b-21-3a-4f-5c");
    EXPECT_EQ(CheckBox1()->text(), "CheckBox1");
    EXPECT_EQ(Edit2()->text(), "3000");
    EXPECT_TRUE(Edit1()->isEnabled());
    EXPECT_TRUE(Button1()->isEnabled());
    EXPECT_TRUE(CheckBox1()->isEnabled());
    EXPECT_EQ(State(), kSingle);

    EXPECT_EQ(Edit1()->nextInFocusChain(), Button1());
    EXPECT_EQ(Button1()->nextInFocusChain(), CheckBox1());
    EXPECT_EQ(CheckBox1()->nextInFocusChain(), Edit2());
}

TEST_F(Form1Test, DefaultAddressIsWellFormedLowerCaseWithDashes) {
    const QString text = Edit1()->text();
    EXPECT_EQ(text, text.toLower());
    EXPECT_TRUE(QRegularExpression("^([0-9a-f]{2}-){5}[0-9a-f]{2}$").match(text).hasMatch());
}

struct TransitionCase {
    const char* name;
    std::vector<char> clicks; // 'c': CheckBox1, 'b': Button1
    WindowState expected;
};

class Form1TransitionTest : public Form1Test, public testing::WithParamInterface<TransitionCase> {};

TEST_P(Form1TransitionTest, ClicksLeadToTheState) {
    for (char click : GetParam().clicks) {
        click == 'c' ? ClickCheckBox1() : ClickButton1();
    }
    EXPECT_EQ(State(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    StateTable, Form1TransitionTest,
    testing::Values(TransitionCase{"CheckGoesToRepeatStopped", {'c'}, kRepeatStopped},
                    TransitionCase{"CheckAndUncheckIsLikeStartUp", {'c', 'c'}, kSingle},
                    TransitionCase{"StartRuns", {'c', 'b'}, kRepeatRunning},
                    TransitionCase{"StopStops", {'c', 'b', 'b'}, kRepeatStopped},
                    TransitionCase{"StartAgainRuns", {'c', 'b', 'b', 'b'}, kRepeatRunning},
                    TransitionCase{"UncheckWhileRunningGoesToSingle", {'c', 'b', 'c'}, kSingle},
                    TransitionCase{
                        "CheckAfterThatIsStopped", {'c', 'b', 'c', 'c'}, kRepeatStopped}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return info.param.name; });

TEST_F(Form1Test, EveryControlHasHelpAndAnAccessibleNameAndTheWindowItsIcon) {
    for (QWidget* control : std::initializer_list<QWidget*>{Edit1(), CheckBox1(), Edit2()}) {
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(control->accessibleDescription().isEmpty())
            << control->objectName().toStdString();
    }
    EXPECT_TRUE(Edit1()->toolTip().contains("00-11-22-33-44-55"));
    EXPECT_TRUE(Edit2()->toolTip().contains("Not used"));
    EXPECT_TRUE(CheckBox1()->toolTip().contains("every second"));

    EXPECT_FALSE(form_.windowIcon().isNull());
    EXPECT_FALSE(form_.windowIcon().pixmap(16, 16).isNull());
}

TEST_F(Form1Test, ButtonHelpFollowsWhatTheButtonDoesNow) {
    EXPECT_TRUE(Button1()->toolTip().contains("Send one"));
    ClickCheckBox1();
    EXPECT_TRUE(Button1()->toolTip().contains("Start sending"));
    ClickButton1();
    EXPECT_TRUE(Button1()->toolTip().contains("Stop"));
    EXPECT_EQ(Button1()->accessibleDescription(), Button1()->toolTip());
    ClickCheckBox1();
    EXPECT_TRUE(Button1()->toolTip().contains("Send one"));
}

struct HintCase {
    const char* name;
    QString text;
    std::optional<QString> hint;
};

class Form1AddressHintTest : public Form1Test, public testing::WithParamInterface<HintCase> {
protected:
    QAction* Warning() {
        const auto actions = Edit1()->actions();
        return actions.isEmpty() ? nullptr : actions.front();
    }
};

TEST_P(Form1AddressHintTest, WarningIconShowsForTextThatIsNotAWellFormedAddress) {
    Edit1()->clear();
    QTest::keyClicks(Edit1(), GetParam().text);
    ASSERT_NE(Warning(), nullptr);

    EXPECT_EQ(Warning()->isVisible(), GetParam().hint.has_value());
    if (GetParam().hint) {
        EXPECT_EQ(Warning()->toolTip(), *GetParam().hint);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Form1AddressHintTest,
    testing::Values(
        HintCase{"WellFormed", "00-11-22-33-44-55", std::nullopt},
        HintCase{"Colons", "0A:bc:DE:f0:12:34", std::nullopt},
        HintCase{"BlanksAround", "  00-11-22-33-44-55 ", std::nullopt},
        HintCase{"Short", "00-11-22-33-44-5",
                 "Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent"},
        HintCase{"BadPair", "00-11-22-33-44-5x",
                 "Not a well-formed address: a packet for 00-11-22-33-44-00 would be sent"},
        HintCase{"Empty", "",
                 "Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent"}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

TEST_F(Form1Test, AddressHintFollowsTheTypingAndShowsNoBox) {
    TModalBoxWatcher boxes;
    auto* warning = Edit1()->actions().front();
    EXPECT_FALSE(warning->isVisible()) << "the default address is well formed";
    QTest::keyClick(Edit1(), Qt::Key_Backspace);
    EXPECT_TRUE(warning->isVisible());
    QTest::keyClick(Edit1(), Qt::Key_C);
    EXPECT_FALSE(warning->isVisible());
    testing_support::ProcessEventsFor(50ms);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The tests below send, so they run only inside the private test network.
class Form1NetworkTest : public Form1Test {
protected:
    void SetUp() override {
        if (testing_support::SkipUnlessPrivateNetwork()) {
            return;
        }
        Form1Test::SetUp();
        log_.emplace();
    }

    std::size_t Received() const { return log_->Count(); }
    const Datagram& Nth(std::size_t index) const { return log_->Arrivals().at(index).bytes; }

    std::optional<TDatagramLog> log_;
    TModalBoxWatcher boxes_;
};

struct SendCase {
    const char* name;
    QString text;
    const char* bytesSent; // what the 8-bit text reads as
};

class Form1SendTest : public Form1NetworkTest, public testing::WithParamInterface<SendCase> {};

TEST_P(Form1SendTest, SendBroadcastsOnePacketForEdit1AndShowsNoBox) {
    Edit1()->setText(GetParam().text);
    ClickButton1();

    ASSERT_TRUE(WaitUntil([&] { return Received() >= 1; }, 5s));
    testing_support::ProcessEventsFor(200ms);
    EXPECT_EQ(Received(), 1u);
    EXPECT_EQ(Nth(0), PacketFor(GetParam().bytesSent));
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(State(), kSingle);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Form1SendTest,
    testing::Values(SendCase{"Default", "00-1b-21-3a-4f-5c", "00-1b-21-3a-4f-5c"},
                    SendCase{"Empty", "", ""}, SendCase{"Malformed", "00-11-22", "00-11-22"},
                    SendCase{"BadPair", "0g-11-22-33-44-55", "0g-11-22-33-44-55"},
                    // One byte per character: a Latin-1 or wider separator keeps the text 17 long.
                    SendCase{"Latin1Separator", QString::fromUtf8("00\u00e911-22-33-44-55"),
                             "00?11-22-33-44-55"},
                    SendCase{"EmojiSeparator",
                             QString::fromUtf8("00\U0001F600"
                                               "11-22-33-44-55"),
                             "00?11-22-33-44-55"},
                    SendCase{"NonLatin1InAPair", QString::fromUtf8("0\u20ac-11-22-33-44-55"),
                             "00-11-22-33-44-55"}),
    [](const testing::TestParamInfo<SendCase>& info) { return info.param.name; });

TEST_F(Form1NetworkTest, StartSendsNothingAtOnceThenOnePacketAPeriodEachFollowedByAPBox) {
    ClickCheckBox1();
    const auto started = std::chrono::steady_clock::now();
    ClickButton1();

    ASSERT_TRUE(WaitUntil([&] { return Received() >= 3; }, 10s));
    const auto& arrivals = log_->Arrivals();
    EXPECT_GT(arrivals[0].time - started, 700ms);
    EXPECT_LT(arrivals[0].time - started, 3000ms);
    EXPECT_GT(arrivals[2].time - arrivals[0].time, 1400ms);
    EXPECT_LT(arrivals[2].time - arrivals[0].time, 6000ms);
    EXPECT_EQ(Nth(0), PacketFor("00-1b-21-3a-4f-5c"));

    ASSERT_TRUE(WaitUntil([&] { return boxes_.Boxes().size() >= 3; }, 2s));
    for (const auto& box : boxes_.Boxes()) {
        EXPECT_EQ(box.text, "p");
        EXPECT_EQ(box.title, ui::ApplicationTitle());
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        EXPECT_TRUE(box.okIsDefaultAndEscape);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE((box.centre - screenCentre).manhattanLength(), 4);
    }
    EXPECT_EQ(State(), kRepeatRunning);
}

TEST_F(Form1NetworkTest, AddressEditedWhileRunningIsUsedFromTheNextTick) {
    ClickCheckBox1();
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return Received() >= 1; }, 5s));
    Edit1()->setText("00:11:22:33:44:55");
    ASSERT_TRUE(WaitUntil([&] { return Received() >= 2; }, 5s));

    EXPECT_EQ(Nth(0), PacketFor("00-1b-21-3a-4f-5c"));
    EXPECT_EQ(Nth(1), PacketFor("00-11-22-33-44-55"));
}

TEST_F(Form1NetworkTest, StopAndUncheckBothEndTheSendsAtOnce) {
    for (const bool byUnchecking : {false, true}) {
        ClickCheckBox1();
        ClickButton1();
        ASSERT_TRUE(WaitUntil([&] { return Received() >= 1; }, 5s));
        byUnchecking ? ClickCheckBox1() : (ClickButton1(), ClickCheckBox1());
        const std::size_t sent = Received();

        testing_support::ProcessEventsFor(2500ms);
        EXPECT_EQ(Received(), sent) << (byUnchecking ? "unchecked" : "stopped");
        EXPECT_EQ(State(), kSingle);
    }
}

TEST_F(Form1NetworkTest, Edit2ChangesNothingThePeriodStaysOneSecond) {
    ClickCheckBox1();
    Edit2()->setText("10");
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return Received() >= 2; }, 5s));

    const auto& arrivals = log_->Arrivals();
    EXPECT_GT(arrivals[1].time - arrivals[0].time, 700ms);
    EXPECT_EQ(State(), kRepeatRunning);
}

TEST_F(Form1NetworkTest, FailingSendShowsTheSocketErrorAndLeavesTheStateAlone) {
    testing_support::TScopedUnroutedNetwork unrouted;
    ClickButton1();

    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    const auto& box = boxes_.Boxes()[0];
    EXPECT_EQ(box.text,
              "Socket Error # " + QString::number(ENETUNREACH) + "\r\nNetwork is unreachable.");
    EXPECT_EQ(box.title, ui::ApplicationTitle());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(State(), kSingle);
}

TEST_F(Form1NetworkTest, FailingTickShowsTheErrorInPlaceOfThePBoxAndKeepsRunning) {
    testing_support::TScopedUnroutedNetwork unrouted;
    ClickCheckBox1();
    ClickButton1();

    ASSERT_TRUE(WaitUntil([&] { return boxes_.Boxes().size() >= 2; }, 5s));
    for (const auto& box : boxes_.Boxes()) {
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.text,
                  "Socket Error # " + QString::number(ENETUNREACH) + "\r\nNetwork is unreachable.");
    }
    EXPECT_EQ(State(), kRepeatRunning);
}

TEST_F(Form1NetworkTest, BoxLeftOpenDoesNotStopTheTicksNorPileUpBoxes) {
    boxes_.KeepOpenUntil([&] { return Received() >= 4; });
    ClickCheckBox1();
    ClickButton1();

    ASSERT_TRUE(WaitUntil([&] { return Received() >= 4; }, 10s));
    const auto& arrivals = log_->Arrivals();
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GT(arrivals[i].time - arrivals[i - 1].time, 500ms) << "tick " << i;
        EXPECT_LT(arrivals[i].time - arrivals[i - 1].time, 2000ms) << "tick " << i;
    }
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.MostOpenAtOnce(), 1u);
}

} // namespace
