// The window as a user drives it: its layout, its states, its keys, its boxes, and what
// it sends. Clicks and keys go to the window, where the platform delivers a user's, so a
// window that a modal box blocks ignores them as it ignores the user's.
#include "tests/support/datagram_log.h"
#include "tests/support/expected_packets.h"
#include "tests/support/german_locale.h"
#include "tests/support/gui_observers.h"
#include "tests/support/qt_test_environment.h"
#include "tests/support/test_network.h"
#include "ui/qt/form1.h"
#include "ui/qt/platform/application_title.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QVersionNumber>

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::Datagram;
using testing_support::TDatagramLog;
using testing_support::TModalBoxWatcher;
using testing_support::WaitUntil;

const QString kNetworkUnreachable = "Socket Error # 101\r\nNetwork is unreachable.";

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

// Milliseconds from a to b, for readable failures.
long long MillisecondsBetween(std::chrono::steady_clock::time_point a,
                              std::chrono::steady_clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

class Form1Test : public testing::Test {
protected:
    explicit Form1Test(std::chrono::milliseconds repeatPeriod = ui::TForm1::kRepeatPeriod)
        : form_(repeatPeriod) {}

    void SetUp() override { ASSERT_TRUE(testing_support::ShowActive(form_)); }
    void TearDown() override {
        if (IsSkipped()) {
            return;
        }
        testing_support::AfterItsLastFrame(form_, [this] { form_.hide(); });
        EXPECT_TRUE(testing_support::WaitUntil([this] { return form_.isHidden(); }, 5s));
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
    // The Qt timer behind Timer1. Qt counts a timer it refused as active. A slot connected
    // to it runs once the tick of its timeout is queued, before the tick itself runs.
    QTimer* RepeatQtTimer() { return Timer1()->findChild<QTimer*>(); }

    // A click on the control's text, or on the check box's box.
    void Click(QWidget* control) {
        QTest::mouseClick(form_.windowHandle(), Qt::LeftButton, {},
                          control->mapTo(&form_, QPoint(6, control->height() / 2)));
    }
    void ClickButton1() { Click(Button1()); }
    void ClickCheckBox1() { Click(CheckBox1()); }
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(form_.windowHandle(), key, modifiers);
    }

    WindowState State() {
        return {CheckBox1()->isChecked(), Button1()->text(), Edit2()->isEnabled(),
                RepeatQtTimer()->isActive()};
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

    // The default address: one machine's, lower case, with dashes.
    EXPECT_EQ(Edit1()->text(), "00-1b-21-3a-4f-5c");
    EXPECT_EQ(CheckBox1()->text(), "CheckBox1");
    EXPECT_EQ(Edit2()->text(), "3000");
    EXPECT_TRUE(Edit1()->isEnabled());
    EXPECT_TRUE(Button1()->isEnabled());
    EXPECT_TRUE(CheckBox1()->isEnabled());
    EXPECT_EQ(State(), kSingle);

    // Where Tab really goes: Edit2 takes the focus only in repeat mode, where it is enabled.
    const auto tabRound = [this] {
        Edit1()->setFocus();
        std::vector<QString> focused;
        for (int i = 0; i < 4; ++i) {
            PressKey(Qt::Key_Tab);
            focused.push_back(QApplication::focusWidget()->objectName());
        }
        return focused;
    };
    EXPECT_EQ(tabRound(), (std::vector<QString>{"Button1", "CheckBox1", "Edit1", "Button1"}));
    ClickCheckBox1();
    EXPECT_EQ(tabRound(), (std::vector<QString>{"Button1", "CheckBox1", "Edit2", "Edit1"}));
}

struct TransitionCase {
    const char* name;
    friend void PrintTo(const TransitionCase& row, std::ostream* out) { *out << row.name; }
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

TEST_F(Form1Test, NeverSmallerThanItsLayoutAndLargerTheControlsStayInPlace) {
    const auto controls = [this] {
        return QList<QRect>{Edit1()->geometry(), Button1()->geometry(), CheckBox1()->geometry(),
                            Edit2()->geometry()};
    };
    const QList<QRect> placed = controls();
    EXPECT_EQ(form_.minimumSize(), QSize(366, 92));
    form_.resize(100, 40);
    EXPECT_EQ(form_.size(), QSize(366, 92));
    form_.resize(900, 600);
    EXPECT_EQ(form_.size(), QSize(900, 600));
    EXPECT_EQ(controls(), placed);
}

TEST_F(Form1Test, AssistiveTechnologyActionsDoWhatClicksDo) {
    TModalBoxWatcher boxes;
    const auto act = [](QWidget* control, const QString& action) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action))
            << control->objectName().toStdString();
        accessible->actionInterface()->doAction(action);
    };
    act(CheckBox1(), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(State(), kRepeatStopped);
    act(Button1(), QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(WaitUntil([&] { return State() == kRepeatRunning; }, 2s)) << State();
    act(CheckBox1(), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(State(), kSingle);
    EXPECT_TRUE(boxes.Boxes().empty());
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;

    friend void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }
};

class Form1Button1KeyTest : public Form1Test, public testing::WithParamInterface<KeyCase> {};

TEST_P(Form1Button1KeyTest, KeyOnTheFocusedButtonDoesWhatAClickDoes) {
    ClickCheckBox1();
    Edit1()->setFocus();
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(Button1()->hasFocus());

    PressKey(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(State(), kRepeatRunning);
    PressKey(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(State(), kRepeatStopped);
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1Button1KeyTest,
                         testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                         KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                                         KeyCase{"Space", Qt::Key_Space, Qt::NoModifier}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return info.param.name;
                         });

// What a screen reader says of a control after its name and role: its description, or
// its tool tip when it has none.
QString SpokenHelp(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible == nullptr ? QString() : accessible->text(QAccessible::Description);
}

TEST_F(Form1Test, SpokenHelpIsShortAndHasNoPunctuationThatIsReadAsWords) {
    // Letters, digits, blanks, commas, apostrophes and a closing full stop: what Orca, at its
    // default punctuation level, does not read out as words ("dash", "left paren").
    static const QRegularExpression kQuietText(QStringLiteral("^[A-Za-z0-9 ,']*\\.?$"));
    const auto check = [&](const char* when) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{Edit1(), Button1(), CheckBox1(), Edit2()}) {
            const QString help = SpokenHelp(control);
            const std::string where = control->objectName().toStdString() + ", " + when;
            EXPECT_LE(help.size(), 70) << where << ": " << help.toStdString();
            EXPECT_TRUE(kQuietText.match(help).hasMatch()) << where << ": " << help.toStdString();
        }
    };
    check("at start");
    Edit1()->setText("00-1b-21-3a-4f-5");
    ASSERT_TRUE(WaitUntil([&] { return SpokenHelp(Edit1()).startsWith("Not"); }, 5s));
    check("with a malformed address");
    ClickCheckBox1();
    check("in repeat mode");
    ClickButton1();
    check("running");
    EXPECT_TRUE(SpokenHelp(Button1()).isEmpty()) << "Stop is to be heard at once";
}

TEST_F(Form1Test, EveryControlHasHelpAndAnAccessibleName) {
    for (QWidget* control : std::initializer_list<QWidget*>{Edit1(), CheckBox1(), Edit2()}) {
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(control->accessibleDescription().isEmpty())
            << control->objectName().toStdString();
    }
    EXPECT_TRUE(Edit1()->toolTip().contains("00-11-22-33-44-55"));
    EXPECT_TRUE(Edit2()->toolTip().contains("Not used"));
    EXPECT_TRUE(CheckBox1()->toolTip().contains("every second"));
}

// Mean difference of two images, per colour channel, from 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage first = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage second = b.convertToFormat(QImage::Format_RGBA8888);
    if (first.size() != second.size()) {
        return 255;
    }
    double sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width() * 4; ++x) {
            sum += std::abs(first.constScanLine(y)[x] - second.constScanLine(y)[x]);
        }
    }
    return sum / (first.width() * first.height() * 4);
}

TEST_F(Form1Test, WindowIconIsTheDrawingAtTheSizesWindowManagersAskFor) {
    const QIcon icon = form_.windowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    // The PNGs are rendered from the drawing by the build target icons; a drawing changed
    // and not rendered again shows here (a different drawing differs by about 50). The
    // test carries its own copy of the drawing, so it reads nothing from the source tree.
    const QIcon drawing(QStringLiteral(":/tests/lanwake.svg"));
    for (const QSize size : icon.availableSizes()) {
        EXPECT_LT(
            MeanDifference(icon.pixmap(size, 1.0).toImage(), drawing.pixmap(size, 1.0).toImage()),
            8.0)
            << size.width() << " px";
    }
}

TEST_F(Form1Test, ButtonHelpFollowsWhatTheButtonDoesNow) {
    EXPECT_TRUE(Button1()->toolTip().contains("Send one"));
    ClickCheckBox1();
    EXPECT_TRUE(Button1()->toolTip().contains("Start sending"));
    EXPECT_EQ(Button1()->accessibleDescription(), Button1()->toolTip());
    ClickButton1();
    EXPECT_TRUE(Button1()->toolTip().isEmpty()) << "Stop says it all";
    ClickCheckBox1();
    EXPECT_TRUE(Button1()->toolTip().contains("Send one"));
}

struct HintCase {
    const char* name;
    friend void PrintTo(const HintCase& row, std::ostream* out) { *out << row.name; }
    QString text;
    std::optional<QString> hint;
    QString spoken; // what screen readers read of the field after its text
};

const QString kSpokenWellFormed = "A well formed address of the computer to wake";

class Form1AddressHintTest : public Form1Test, public testing::WithParamInterface<HintCase> {
protected:
    QAction* Warning() {
        const auto actions = Edit1()->actions();
        return actions.isEmpty() ? nullptr : actions.front();
    }
};

TEST_P(Form1AddressHintTest, WarningIconShowsForTextThatIsNotAWellFormedAddress) {
    Edit1()->clear();
    // One key event per character, with its text, as a keyboard or input method sends it.
    for (const QChar character : GetParam().text) {
        QTest::sendKeyEvent(QTest::Click, Edit1(), Qt::Key_unknown, QString(character), {});
    }
    ASSERT_NE(Warning(), nullptr);

    EXPECT_EQ(Warning()->isVisible(), GetParam().hint.has_value());
    testing_support::ProcessEventsFor(ui::TForm1::kSpokenHintDelay + 300ms);
    EXPECT_EQ(Edit1()->accessibleDescription(), GetParam().spoken) << "once the typing pauses";
    if (GetParam().hint) {
        EXPECT_EQ(Warning()->toolTip(), *GetParam().hint);
        const auto image = [](const QIcon& icon) {
            return icon.pixmap(16).toImage();
        };
        EXPECT_FALSE(image(Warning()->icon()).isNull());
        EXPECT_EQ(image(Warning()->icon()),
                  image(Edit1()->style()->standardIcon(QStyle::SP_MessageBoxWarning)))
            << "the sign is the style's warning sign";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Form1AddressHintTest,
    testing::Values(
        HintCase{"WellFormed", "00-11-22-33-44-55", std::nullopt, kSpokenWellFormed},
        HintCase{"Colons", "0A:bc:DE:f0:12:34", std::nullopt, kSpokenWellFormed},
        HintCase{"BlanksAround", "  00-11-22-33-44-55 ", std::nullopt, kSpokenWellFormed},
        // One byte per character: the packet is for 00-11-22-33-44-55, as the hint says.
        HintCase{"Latin1Separator", QString::fromUtf8("00\u00e911-22-33-44-55"), std::nullopt,
                 kSpokenWellFormed},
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

TEST_F(Form1Test, WarningTextShowsBelowTheControlsWhileTheAddressFieldHasTheKeys) {
    // Someone who reaches the field with the keyboard reads the warning without hovering.
    Edit1()->setFocus();
    ASSERT_TRUE(WaitUntil([this] { return Edit1()->hasFocus(); }, 5s));
    const auto tip = [] {
        const auto windows = QApplication::topLevelWidgets();
        const auto found = std::find_if(windows.begin(), windows.end(), [](QWidget* window) {
            return window->inherits("QTipLabel") && window->isVisible();
        });
        return found == windows.end() ? nullptr : *found;
    };
    EXPECT_EQ(tip(), nullptr) << "the default address is well formed";
    PressKey(Qt::Key_Backspace);
    ASSERT_TRUE(WaitUntil([&] { return tip() != nullptr; }, 5s));
    EXPECT_EQ(QToolTip::text(),
              "Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent");
    for (QWidget* control : std::initializer_list<QWidget*>{Button1(), CheckBox1(), Edit2()}) {
        EXPECT_FALSE(tip()->frameGeometry().intersects(
            QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
            << control->objectName().toStdString() << " under the note";
    }
    PressKey(Qt::Key_5);
    EXPECT_TRUE(WaitUntil([&] { return tip() == nullptr; }, 5s)) << "gone with the warning";
    PressKey(Qt::Key_Backspace);
    ASSERT_TRUE(WaitUntil([&] { return tip() != nullptr; }, 5s));
    PressKey(Qt::Key_Tab);
    EXPECT_TRUE(WaitUntil([&] { return tip() == nullptr; }, 5s)) << "gone with the focus";
    PressKey(Qt::Key_Backtab);
    EXPECT_TRUE(WaitUntil([&] { return tip() != nullptr; }, 5s)) << "back with the focus";
}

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

// Before 6.10, Qt refuses a timer with a negative period as it refuses one the system
// cannot give. Later versions run it every millisecond, and nothing else refuses the
// window's timer; the timer's own refusal is tested without a window, on every version.
bool QtRefusesNegativePeriods() {
    return QLibraryInfo::version() < QVersionNumber(6, 10);
}

class Form1RefusedTimerTest : public Form1Test {
protected:
    Form1RefusedTimerTest()
        : Form1Test(QtRefusesNegativePeriods() ? -1ms : ui::TForm1::kRepeatPeriod) {}

    void SetUp() override {
        if (!QtRefusesNegativePeriods()) {
            GTEST_SKIP() << "Qt " << qVersion() << " runs a timer of a negative period";
        }
        Form1Test::SetUp();
    }
};

TEST_F(Form1RefusedTimerTest, StartReportsNotEnoughTimersAndTheNextClickStops) {
    TModalBoxWatcher boxes;
    testing_support::TQtWarningCapture qtWarnings;
    ClickCheckBox1();
    ClickButton1();
    EXPECT_EQ(qtWarnings.Warnings(),
              QStringList{"QObject::startTimer: Timers cannot have negative intervals"});

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto& box = boxes.Boxes()[0];
    EXPECT_EQ(box.text, "Not enough timers available.");
    EXPECT_EQ(box.title, ui::ApplicationTitle());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_TRUE(box.okIsDefaultAndEscape);
    // Whether Qt then counts its refused timer as active differs between its versions; the
    // window counts it as on, so the next click stops it without asking again.
    const WindowState refused = State();
    EXPECT_EQ((WindowState{refused.checked, refused.caption, refused.edit2Enabled, true}),
              kRepeatRunning)
        << "the caption reads Stop";

    ClickButton1();
    EXPECT_EQ(State(), kRepeatStopped);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "a second refusal";
    EXPECT_EQ(qtWarnings.Warnings().size(), 1) << "a second start";
}

// The tests below send, so they run only inside the private test network. Their window
// repeats at a short period: what they check does not depend on its length.
class Form1NetworkTest : public Form1Test {
protected:
    static constexpr std::chrono::milliseconds kShortPeriod{100};

    explicit Form1NetworkTest(std::chrono::milliseconds repeatPeriod = kShortPeriod)
        : Form1Test(repeatPeriod) {}

    void SetUp() override {
        if (testing_support::SkipUnlessPrivateNetwork()) {
            return;
        }
        Form1Test::SetUp();
        log_.emplace();
        ASSERT_NE(RepeatQtTimer(), nullptr);
        QObject::connect(RepeatQtTimer(), &QTimer::timeout, [this] { ++timeouts_; });
    }

    std::size_t Received() const { return log_->Count(); }
    Datagram Nth(std::size_t index) const { return log_->Nth(index); }

    // How late the packet of every tick so far arrived, in milliseconds, when tick i is due
    // i periods after started; negative when early.
    std::vector<long long> Lateness(std::chrono::steady_clock::time_point started,
                                    std::chrono::milliseconds period) const {
        std::vector<long long> lateness;
        for (const auto& arrival : log_->Arrivals()) {
            const auto due = started + static_cast<long>(lateness.size() + 1) * period;
            lateness.push_back(MillisecondsBetween(due, arrival.time));
        }
        return lateness;
    }

    std::optional<TDatagramLog> log_;
    TModalBoxWatcher boxes_;
    std::size_t timeouts_ = 0;
};

struct SendCase {
    const char* name;
    friend void PrintTo(const SendCase& row, std::ostream* out) { *out << row.name; }
    QString text;
    const Datagram& packet;
};

class Form1SendTest : public Form1NetworkTest, public testing::WithParamInterface<SendCase> {};

TEST_P(Form1SendTest, SendBroadcastsOnePacketForEdit1AndShowsNoBox) {
    Edit1()->setText(GetParam().text);
    ClickButton1();

    ASSERT_TRUE(WaitUntil([&] { return Received() >= 1; }, 5s));
    testing_support::ProcessEventsFor(200ms);
    EXPECT_EQ(Received(), 1u);
    EXPECT_EQ(Nth(0), GetParam().packet);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(State(), kSingle);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Form1SendTest,
    testing::Values(
        SendCase{"Default", "00-1b-21-3a-4f-5c", testing_support::PacketFor001b213a4f5c()},
        SendCase{"Empty", "", testing_support::PacketForTheZeroAddress()},
        SendCase{"Malformed", "00-11-22", testing_support::PacketForTheZeroAddress()},
        SendCase{"BadPair", "0g-11-22-33-44-55", testing_support::PacketFor001122334455()},
        // One byte per character: a Latin-1 or wider separator keeps the text 17 long.
        SendCase{"Latin1Separator", QString::fromUtf8("00\u00e911-22-33-44-55"),
                 testing_support::PacketFor001122334455()},
        SendCase{"EmojiSeparator",
                 QString::fromUtf8("00\U0001F600"
                                   "11-22-33-44-55"),
                 testing_support::PacketFor001122334455()},
        SendCase{"NonLatin1InAPair", QString::fromUtf8("0\u20ac-11-22-33-44-55"),
                 testing_support::PacketFor001122334455()}),
    [](const testing::TestParamInfo<SendCase>& info) { return info.param.name; });

TEST_F(Form1NetworkTest, ReturnSendsFromTheFocusedButtonButNotFromTheAddressField) {
    Edit1()->setFocus();
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    testing_support::ProcessEventsFor(300ms);
    EXPECT_EQ(Received(), 0u) << "Enter in Edit1";

    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(WaitUntil([&] { return Received() >= 2; }, 5s));
    EXPECT_EQ(Nth(1), testing_support::PacketFor001b213a4f5c());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Waits, without handling events, for the moment a quarter of a second past a round half
// second of the steady clock, which Qt's timers run on. A coarse timer moves each timeout
// by up to 5% towards a round half second: started at this moment, its ticks would each
// stray 50 ms further from the second, up to a quarter of a second.
void WaitForAQuarterPastAHalfSecond() {
    using std::chrono::steady_clock;
    const auto sinceHalfSecond = steady_clock::now().time_since_epoch() % 500ms;
    std::this_thread::sleep_until(steady_clock::now() - sinceHalfSecond +
                                  (sinceHalfSecond < 250ms ? 250ms : 750ms));
}

// The window's own period, which is to be one second: where the period is the point, or
// the second between one box and the next.
class Form1OwnPeriodTest : public Form1NetworkTest {
protected:
    static constexpr std::chrono::milliseconds kOneSecond{1000};

    Form1OwnPeriodTest()
        : Form1NetworkTest(ui::TForm1::kRepeatPeriod) {}
};

TEST_F(Form1OwnPeriodTest, RepeatSendsOnePacketASecondFromOneSecondAfterStartEachWithAPBox) {
    ClickCheckBox1();
    WaitForAQuarterPastAHalfSecond();
    // The timer starts in the click, at a moment between these two.
    const auto clicked = std::chrono::steady_clock::now();
    ClickButton1();
    const auto started = std::chrono::steady_clock::now();

    constexpr std::size_t kTicks = 10;
    ASSERT_TRUE(WaitUntil([&] { return Received() >= kTicks; }, 30s));
    // Tick i is due i seconds after the start. It never comes early, and late only by as
    // long as the machine kept the window's thread (or the log's) waiting for a CPU since
    // it was due, and a few milliseconds more: a period of 1001 ms, or lateness that adds up
    // from tick to tick, is more than that by the last tick.
    constexpr auto kOwnLateness = 5ms;
    const auto micros = [](auto duration) {
        return duration / 1us;
    };
    const auto arrivals = log_->Arrivals();
    for (std::size_t i = 0; i < kTicks; ++i) {
        const auto seconds = static_cast<long>(i + 1) * kOneSecond;
        EXPECT_GE(micros(arrivals[i].time - (clicked + seconds)), 0) << "tick " << i + 1;
        const auto late = arrivals[i].time - (started + seconds);
        const auto heldUp = log_->CpuWaitBetween(clicked + seconds, arrivals[i].time);
        EXPECT_LE(micros(late - heldUp), micros(kOwnLateness))
            << "tick " << i + 1 << " came " << micros(late) << " us late, of which the machine "
            << "held it up " << micros(heldUp) << " us";
        EXPECT_EQ(arrivals[i].bytes, testing_support::PacketFor001b213a4f5c()) << "tick " << i + 1;
    }

    ASSERT_TRUE(WaitUntil([&] { return boxes_.Boxes().size() >= kTicks; }, 2s));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (const auto& box : boxes_.Boxes()) {
        EXPECT_EQ(box.text, "p");
        EXPECT_EQ(box.title, ui::ApplicationTitle());
        EXPECT_EQ(box.accessibleName, ui::ApplicationTitle() + ", p");
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        EXPECT_TRUE(box.okIsDefaultAndEscape);
        EXPECT_EQ(box.owner, "Form1");
        if (!testing_support::CompositorPlacesWindows()) {
            EXPECT_LE((box.centre - screenCentre).manhattanLength(), 4);
        }
    }
    EXPECT_EQ(State(), kRepeatRunning);
}

TEST_F(Form1NetworkTest, Edit2ChangesNothingTheTicksKeepTheWindowsPeriod) {
    ClickCheckBox1();
    Edit2()->setText("10");
    const auto started = std::chrono::steady_clock::now();
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return Received() >= 3; }, 5s));

    for (const long long late : Lateness(started, kShortPeriod)) {
        EXPECT_GE(late, 0);
    }
    EXPECT_EQ(State(), kRepeatRunning);
}

TEST_F(Form1NetworkTest, AddressEditedWhileRunningIsUsedFromTheNextTick) {
    ClickCheckBox1();
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return Received() >= 1; }, 5s));
    Edit1()->setText("00:11:22:33:44:55");
    const std::size_t sentBefore = Received();
    ASSERT_TRUE(WaitUntil([&] { return Received() > sentBefore; }, 5s));

    for (std::size_t i = 0; i < sentBefore; ++i) {
        EXPECT_EQ(Nth(i), testing_support::PacketFor001b213a4f5c()) << "tick " << i + 1;
    }
    EXPECT_EQ(Nth(sentBefore), testing_support::PacketFor001122334455()) << "the next tick";
}

TEST_F(Form1NetworkTest, StopAndUncheckBothEndTheSendsAtOnce) {
    for (const bool byUnchecking : {false, true}) {
        ClickCheckBox1();
        ClickButton1();
        ASSERT_TRUE(WaitUntil([&] { return Received() >= 1; }, 5s));
        byUnchecking ? ClickCheckBox1() : (ClickButton1(), ClickCheckBox1());
        const std::size_t sent = Received();

        testing_support::ProcessEventsFor(5 * kShortPeriod);
        EXPECT_EQ(Received(), sent) << (byUnchecking ? "unchecked" : "stopped");
        EXPECT_EQ(State(), kSingle);
    }
}

class Form1FailingSendTest : public Form1NetworkTest,
                             public testing::WithParamInterface<bool /* German */> {};

TEST_P(Form1FailingSendTest, FailingSendShowsTheSocketErrorInEnglishAndLeavesTheStateAlone) {
    std::optional<testing_support::TScopedGermanLocale> german;
    if (GetParam()) {
        german.emplace();
    }
    testing_support::TScopedUnroutedNetwork unrouted;
    ClickButton1();

    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    const auto& box = boxes_.Boxes()[0];
    EXPECT_EQ(box.text, kNetworkUnreachable);
    EXPECT_EQ(box.title, ui::ApplicationTitle());
    EXPECT_EQ(box.accessibleName, ui::ApplicationTitle() + ", " + kNetworkUnreachable);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_TRUE(box.okIsDefaultAndEscape);
    EXPECT_EQ(box.owner, "Form1");
    EXPECT_EQ(State(), kSingle);
}

INSTANTIATE_TEST_SUITE_P(Languages, Form1FailingSendTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "German" : "C";
                         });

TEST_F(Form1NetworkTest, FailingTickShowsTheErrorInPlaceOfThePBoxAndKeepsRunning) {
    testing_support::TScopedUnroutedNetwork unrouted;
    ClickCheckBox1();
    ClickButton1();

    ASSERT_TRUE(WaitUntil([&] { return boxes_.Boxes().size() >= 2; }, 5s));
    for (const auto& box : boxes_.Boxes()) {
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.text, kNetworkUnreachable);
    }
    EXPECT_EQ(State(), kRepeatRunning);
}

class Form1BoxKeyTest : public Form1NetworkTest, public testing::WithParamInterface<Qt::Key> {};

TEST_P(Form1BoxKeyTest, KeyClosesTheErrorBoxAndThePBox) {
    boxes_.CloseWith([](QMessageBox& box) { QTest::keyClick(box.windowHandle(), GetParam()); });
    {
        testing_support::TScopedUnroutedNetwork unrouted;
        ClickButton1();
    }
    ClickCheckBox1();
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return boxes_.Boxes().size() >= 2; }, 5s));
    ClickCheckBox1();

    EXPECT_EQ(boxes_.Boxes()[0].text, kNetworkUnreachable);
    for (std::size_t i = 1; i < boxes_.Boxes().size(); ++i) {
        EXPECT_EQ(boxes_.Boxes()[i].text, "p");
    }
    EXPECT_EQ(boxes_.NotClosedByCloser(), 0u);
    EXPECT_EQ(TModalBoxWatcher::OpenBoxCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1BoxKeyTest, testing::Values(Qt::Key_Return, Qt::Key_Escape),
                         [](const testing::TestParamInfo<Qt::Key>& info) {
                             return info.param == Qt::Key_Return ? "Return" : "Escape";
                         });

TEST_F(Form1NetworkTest, ClicksOnTheWindowUnderAnOpenBoxChangeNothing) {
    std::vector<WindowState> underBoxes;
    boxes_.OnEachBox([&](QMessageBox&) {
        ClickButton1();
        ClickCheckBox1();
        underBoxes.push_back(State());
    });
    {
        testing_support::TScopedUnroutedNetwork unrouted;
        ClickButton1();
    }
    ClickCheckBox1();
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return underBoxes.size() >= 2; }, 5s));
    ClickCheckBox1();

    EXPECT_EQ(underBoxes[0], kSingle) << "under the error box";
    EXPECT_EQ(underBoxes[1], kRepeatRunning) << "under the p box";
    ASSERT_GE(boxes_.Boxes().size(), 2u);
    EXPECT_EQ(boxes_.Boxes()[1].text, "p") << "a click under the error box sent again";
}

// While a box is open, the window takes no input: it stays, and goes on repeating, when
// the desktop asks it to close (a click on its close button) or, as Qt 6.4's Wayland
// client passes a compositor's close on, when its platform window is closed. In the
// second before the next box, a close is taken.
TEST_F(Form1OwnPeriodTest, CloseUnderAnOpenBoxIsIgnoredAndWorksOnceTheBoxIsClosed) {
    std::vector<WindowState> afterCloses;
    boxes_.OnEachBox([&](QMessageBox&) {
        if (!afterCloses.empty()) {
            return;
        }
        testing_support::CloseAsTheDesktopDoes(form_);
        afterCloses.push_back(State());
        form_.windowHandle()->close();
        afterCloses.push_back(State());
        EXPECT_TRUE(form_.isVisible());
    });
    ClickCheckBox1();
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return afterCloses.size() == 2; }, 5s));
    EXPECT_EQ(afterCloses, (std::vector<WindowState>{kRepeatRunning, kRepeatRunning}));

    ASSERT_TRUE(WaitUntil([] { return TModalBoxWatcher::OpenBoxCount() == 0; }, 5s));
    testing_support::AfterItsLastFrame(form_,
                                       [this] { testing_support::CloseAsTheDesktopDoes(form_); });
    EXPECT_TRUE(WaitUntil([this] { return form_.isHidden(); }, 5s));
    EXPECT_FALSE(RepeatQtTimer()->isActive());
}

// Some compositors (labwc) give the keyboard to the window under an open box when the
// user clicks it, where it takes no keys. The box takes the keyboard back, so that Escape
// closes it. Where the compositor decides (Wayland) the box can only ask.
TEST_F(Form1NetworkTest, BoxTakesBackTheKeyboardThatAClickGaveTheWindowUnderIt) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // Qt's X11 support gives the keyboard back to the box itself, and window managers
        // keep it there; on Wayland, the compositor decides.
        GTEST_SKIP() << "the desktop decides which window has the keyboard";
    }
    struct Seen {
        bool windowTookIt;
        bool boxTookItBack;
        bool escapeClosedTheBox;
    };
    std::optional<Seen> seen;
    boxes_.KeepOpenUntil([&] { return seen.has_value(); });
    // Inside the box's own event loop, as the first box opens.
    boxes_.OnEachBox([&](QMessageBox& box) {
        if (seen) {
            return;
        }
        const auto boxHasTheKeyboard = [&] {
            return QGuiApplication::focusWindow() == box.windowHandle();
        };
        ASSERT_TRUE(WaitUntil(boxHasTheKeyboard, 5s));
        Seen now{};
        testing_support::ActivateAsTheDesktopDoes(form_);
        now.windowTookIt = QGuiApplication::focusWindow() == form_.windowHandle();
        now.boxTookItBack = WaitUntil(boxHasTheKeyboard, 5s);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        now.escapeClosedTheBox = !box.isVisible();
        seen = now;
    });
    ClickCheckBox1();
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return seen.has_value(); }, 10s));
    EXPECT_TRUE(seen->windowTookIt) << "the desktop's activation of the window under the box";
    EXPECT_TRUE(seen->boxTookItBack) << "the window under the box kept the keyboard";
    EXPECT_TRUE(seen->escapeClosedTheBox);
}

// The box asks for the keyboard back only from the program's own windows: a program the
// user turns to while a box is open keeps it.
TEST_F(Form1NetworkTest, BoxLeavesTheKeyboardToAnotherProgram) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        GTEST_SKIP() << "the desktop decides which window has the keyboard";
    }
    std::optional<bool> boxTookItBack;
    boxes_.KeepOpenUntil([&] { return boxTookItBack.has_value(); });
    boxes_.OnEachBox([&](QMessageBox& box) {
        if (boxTookItBack) {
            return;
        }
        const auto boxHasTheKeyboard = [&] {
            return QGuiApplication::focusWindow() == box.windowHandle();
        };
        ASSERT_TRUE(WaitUntil(boxHasTheKeyboard, 5s));
        testing_support::DeactivateAsTheDesktopDoes();
        boxTookItBack = WaitUntil(boxHasTheKeyboard, 500ms);
    });
    ClickCheckBox1();
    ClickButton1();
    ASSERT_TRUE(WaitUntil([&] { return boxTookItBack.has_value(); }, 10s));
    ClickCheckBox1();
    EXPECT_FALSE(*boxTookItBack) << "the box took the keyboard from another program";
}

TEST_F(Form1NetworkTest, PBoxLeftOpenDoesNotStopTheTicksNorPileUpBoxes) {
    boxes_.KeepOpenUntil([&] { return Received() >= 4; });
    ClickCheckBox1();
    const auto started = std::chrono::steady_clock::now();
    ClickButton1();

    ASSERT_TRUE(WaitUntil([&] { return Received() >= 4; }, 10s));
    for (const long long late : Lateness(started, kShortPeriod)) {
        EXPECT_GE(late, 0) << "ticks came faster than the period";
    }
    EXPECT_EQ(boxes_.SeenWhileKeptOpen(), 1u);
    EXPECT_EQ(boxes_.MostOpenAtOnce(), 1u);
}

// The first tick succeeds and the later ones fail, or the other way round; the boxes of
// the first four ticks are all left open.
struct TickBoxesCase {
    const char* name;
    friend void PrintTo(const TickBoxesCase& row, std::ostream* out) { *out << row.name; }
    bool firstTickFails;
    std::vector<QString> boxes;
    std::vector<QString> owners; // each box above the window or the box before it
    std::size_t sent;
};

class Form1TickBoxesTest : public Form1NetworkTest,
                           public testing::WithParamInterface<TickBoxesCase> {};

TEST_P(Form1TickBoxesTest, NoFailureHidesBehindAPBoxAndNoPBoxCoversAFailure) {
    std::optional<testing_support::TScopedUnroutedNetwork> unrouted;
    struct Seen {
        std::vector<QString> boxes;
        std::vector<QString> owners;
        std::size_t open;
        std::size_t sent;
    };
    std::optional<Seen> byTheFifthTick;
    {
        QObject onTimeout;
        QObject::connect(RepeatQtTimer(), &QTimer::timeout, &onTimeout, [&] {
            if (timeouts_ == 5) {
                std::vector<QString> texts;
                std::vector<QString> owners;
                for (const auto& box : boxes_.Boxes()) {
                    texts.push_back(box.text);
                    owners.push_back(box.owner);
                }
                byTheFifthTick = Seen{texts, owners, TModalBoxWatcher::OpenBoxCount(), Received()};
            }
            // Switched before the tick runs, so that its send already sees the change.
            const bool failing = (timeouts_ == 1) == GetParam().firstTickFails;
            if (failing && !unrouted) {
                unrouted.emplace();
            } else if (!failing && unrouted) {
                unrouted.reset();
            }
        });
        boxes_.KeepOpenUntil([&] { return byTheFifthTick.has_value(); });
        ClickCheckBox1();
        ClickButton1();

        ASSERT_TRUE(WaitUntil([&] { return byTheFifthTick.has_value(); }, 10s));
        ClickCheckBox1();
    }
    unrouted.reset();

    EXPECT_EQ(byTheFifthTick->boxes, GetParam().boxes);
    EXPECT_EQ(byTheFifthTick->owners, GetParam().owners);
    EXPECT_EQ(byTheFifthTick->open, GetParam().boxes.size());
    EXPECT_EQ(byTheFifthTick->sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    FirstTick, Form1TickBoxesTest,
    testing::Values(
        // One p box, and one error box above it for all the failures after it.
        TickBoxesCase{"FailureUnderAnOpenPBoxOpensOneErrorBoxAboveIt",
                      false,
                      {"p", kNetworkUnreachable},
                      {"Form1", "the box p"},
                      1},
        // The network comes back while the error box is open: no p box covers it.
        TickBoxesCase{
            "SuccessUnderAnOpenErrorBoxOpensNoPBox", true, {kNetworkUnreachable}, {"Form1"}, 3}),
    [](const testing::TestParamInfo<TickBoxesCase>& info) { return info.param.name; });

} // namespace
