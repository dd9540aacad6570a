// The Win32 window as a user drives it: its layout, its states, its keys, its boxes, what
// it sends, and what screen readers are told of it. Clicks and keys go where Windows
// delivers a user's: to the control under the mouse, and to the control with the focus.
#include "tests/support/expected_packets.h"
#include "tests/support/private_network.h"
#include "tests/support/recording_sockets.h"
#include "tests/support/udp_receiver.h"
#include "tests/win32/support/accessibility.h"
#include "tests/win32/support/message_box_watcher.h"
#include "tests/win32/support/refused_buttons.h"
#include "tests/win32/support/window_messages.h"
#include "ui/win32/form1.h"
#include "ui/win32/platform/application_title.h"
#include "ui/win32/platform/wide_text.h"

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::Click;
using testing_support::PressKey;
using testing_support::TMessageBoxWatcher;
using testing_support::WaitUntil;
using Form1 = ui::TForm1;

const std::wstring kNetworkUnreachable = L"Socket Error # 10051\r\nNetwork is unreachable.";

struct WindowState {
    bool checked;
    std::wstring caption;
    bool edit2Enabled;

    bool operator==(const WindowState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const WindowState& state) {
        return out << "{checked " << state.checked << ", \"" << ui::Utf8Text(state.caption)
                   << "\", Edit2 " << state.edit2Enabled << "}";
    }
};

const WindowState kSingle{false, L"Send", false};
const WindowState kRepeatStopped{true, L"Start", true};
const WindowState kRepeatRunning{true, L"Stop", true};

class Form1Test : public testing::Test {
protected:
    explicit Form1Test(std::chrono::milliseconds repeatPeriod = Form1::kRepeatPeriod,
                       wake::TSocketApi& sockets = wake::SystemSockets(),
                       ui::TTimerApi& timers = ui::SystemTimers())
        : form_(repeatPeriod, sockets, timers) {}

    void SetUp() override {
        ::ShowWindow(Window(), SW_SHOW);
        ::SetForegroundWindow(Window());
        ::SetFocus(Control(Form1::kEdit1));
        ASSERT_TRUE(WaitUntil([this] { return ::GetActiveWindow() == Window(); }, 5s));
        // Its icons, tool tips and what screen readers are told come once it is up.
        ASSERT_TRUE(WaitUntil(
            [this] { return ::SendMessageW(Window(), WM_GETICON, ICON_SMALL, 0) != 0; }, 5s));
    }

    HWND Window() const { return form_.Handle(); }
    HWND Control(int id) const { return ::GetDlgItem(Window(), id); }
    HWND Edit1() const { return Control(Form1::kEdit1); }
    HWND Button1() const { return Control(Form1::kButton1); }
    HWND CheckBox1() const { return Control(Form1::kCheckBox1); }
    HWND Edit2() const { return Control(Form1::kEdit2); }
    HWND AddressWarning() const { return Control(Form1::kAddressWarning); }

    WindowState State() const {
        return {::SendMessageW(CheckBox1(), BM_GETCHECK, 0, 0) == BST_CHECKED,
                ui::WindowText(Button1()), ::IsWindowEnabled(Edit2()) != FALSE};
    }

    // Left, top, right and bottom of the control in the window's client area.
    using Edges = std::array<long, 4>;
    Edges Bounds(HWND control) const {
        RECT bounds{};
        ::GetWindowRect(control, &bounds);
        ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&bounds), 2);
        return {bounds.left, bounds.top, bounds.right, bounds.bottom};
    }
    int Scaled(int designPixels) const {
        return ::MulDiv(designPixels, static_cast<int>(::GetDpiForWindow(Window())), 96);
    }
    Edges ScaledRect(int left, int top, int width, int height) const {
        return {Scaled(left), Scaled(top), Scaled(left + width), Scaled(top + height)};
    }

    void TypeIntoEdit1(const std::wstring& text) {
        ::SetFocus(Edit1());
        ::SetWindowTextW(Edit1(), L"");
        for (const wchar_t character : text) {
            ::SendMessageW(Edit1(), WM_CHAR, character, 1);
        }
    }

    Form1 form_;
};

std::wstring ClassOf(HWND window) {
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    return name;
}

TEST_F(Form1Test, LayoutHasTheFixedGeometryTextsAndTabOrderScaledToTheScreen) {
    EXPECT_EQ(ui::WindowText(Window()), L"Form1");
    EXPECT_EQ(ClassOf(Window()), L"TForm1");
    RECT client{};
    ::GetClientRect(Window(), &client);
    EXPECT_EQ((Edges{client.left, client.top, client.right, client.bottom}),
              ScaledRect(0, 0, 366, 92));
    const LONG style = ::GetWindowLongW(Window(), GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW) << "sizeable, minimise, maximise";

    EXPECT_EQ(Bounds(Edit1()), ScaledRect(8, 8, 201, 21));
    EXPECT_EQ(Bounds(Button1()), ScaledRect(224, 8, 89, 65));
    EXPECT_EQ(Bounds(CheckBox1()), ScaledRect(8, 48, 89, 25));
    EXPECT_EQ(Bounds(Edit2()), ScaledRect(120, 48, 89, 21));

    EXPECT_EQ(ClassOf(Edit1()), L"Edit");
    EXPECT_EQ(ClassOf(Button1()), L"Button");
    EXPECT_EQ(::GetWindowLongW(CheckBox1(), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(ClassOf(Edit2()), L"Edit");
    EXPECT_EQ(ui::WindowText(Edit1()), L"00-1b-21-3a-4f-5c") << "one machine's, lower case";
    EXPECT_EQ(ui::WindowText(CheckBox1()), L"CheckBox1");
    EXPECT_EQ(ui::WindowText(Edit2()), L"3000");
    EXPECT_EQ(State(), kSingle);

    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Edit1(), WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
    EXPECT_EQ(font.lfHeight, -Scaled(11));

    // Where Tab really goes: Edit2 takes the focus only in repeat mode, where it is enabled.
    const auto tabRound = [this] {
        ::SetFocus(Edit1());
        std::vector<HWND> focused;
        for (int i = 0; i < 4; ++i) {
            PressKey(VK_TAB);
            focused.push_back(::GetFocus());
        }
        return focused;
    };
    EXPECT_EQ(tabRound(), (std::vector<HWND>{Button1(), CheckBox1(), Edit1(), Button1()}));
    Click(CheckBox1());
    EXPECT_EQ(tabRound(), (std::vector<HWND>{Button1(), CheckBox1(), Edit2(), Edit1()}));
}

TEST_F(Form1Test, NeverSmallerThanItsLayoutAndMaximisedTheControlsStayInPlace) {
    // Windows asks a window how small the user may make it as they drag its frame.
    RECT frame{};
    ::GetWindowRect(Window(), &frame);
    MINMAXINFO limits{};
    ::SendMessageW(Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, frame.right - frame.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, frame.bottom - frame.top);

    const std::vector<Edges> placed{Bounds(Edit1()), Bounds(Button1()), Bounds(CheckBox1()),
                                    Bounds(Edit2())};
    ::ShowWindow(Window(), SW_MAXIMIZE);
    testing_support::ProcessMessagesFor(100ms);
    EXPECT_TRUE(::IsZoomed(Window()));
    EXPECT_EQ((std::vector<Edges>{Bounds(Edit1()), Bounds(Button1()), Bounds(CheckBox1()),
                                  Bounds(Edit2())}),
              placed);
    ::ShowWindow(Window(), SW_RESTORE);
}

TEST(Form1CreationTest, WindowWhoseControlsCannotBeMadeIsNotLeftBehind) {
    {
        const testing_support::TForm1ButtonsRefused refused;
        EXPECT_THROW(Form1 form, std::system_error);
    }
    EXPECT_EQ(::FindWindowW(L"TForm1", nullptr), nullptr) << "the window made before the failure";
    // A message to what would be left must find no object that is gone.
    testing_support::ProcessMessagesFor(100ms);
}

TEST_F(Form1Test, EditTextSitsInTheMiddleOfItsFieldAtTheScreensDensity) {
    // As in Windows' own dialogs, whose fields are as high as their text needs.
    for (const HWND edit : {Edit1(), Edit2()}) {
        RECT field{};
        ::GetWindowRect(edit, &field);
        POINT text{};
        const auto position = ::SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
        text = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
        ::ClientToScreen(edit, &text);
        TEXTMETRICW metrics{};
        const HDC context = ::GetDC(edit);
        const HGDIOBJ old = ::SelectObject(
            context, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
        ::GetTextMetricsW(context, &metrics);
        ::SelectObject(context, old);
        ::ReleaseDC(edit, context);
        const long above = text.y - field.top;
        const long below = field.bottom - (text.y + metrics.tmHeight);
        EXPECT_LE(std::abs(above - below), 1) << ui::Utf8Text(ui::WindowText(edit)) << ": " << above
                                              << " px above the text, " << below << " below";
        // A click just inside the frame, above the text, lands in the field.
        const LPARAM nearTheTop = MAKELPARAM(field.left + Scaled(5), field.top + Scaled(3));
        EXPECT_EQ(::SendMessageW(edit, WM_NCHITTEST, 0, nearTheTop), HTCLIENT);
    }
}

TEST_F(Form1Test, RunsAtTheDensityTheScreenIsSetTo) {
    const char* expected = std::getenv("LANWAKE_EXPECTED_DPI");
    EXPECT_EQ(::GetDpiForWindow(Window()), expected != nullptr ? std::stoul(expected) : 96u);
}

TEST_F(Form1Test, MovedToAScreenOfAnotherDensityItScalesToThatOne) {
    // Windows tells a window that its screen's density changed, with the frame it suggests
    // for it; Wine never does.
    const UINT dpi = ::GetDpiForWindow(Window()) == 192 ? 96 : 192;
    const auto scaled = [dpi](int designPixels) {
        return ::MulDiv(designPixels, dpi, 96);
    };
    RECT frame{0, 0, scaled(366), scaled(92)};
    ::AdjustWindowRectExForDpi(&frame, ::GetWindowLongW(Window(), GWL_STYLE), FALSE, 0, dpi);
    ::OffsetRect(&frame, 40 - frame.left, 40 - frame.top);
    ::SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));

    EXPECT_EQ(Bounds(Edit1()), (Edges{scaled(8), scaled(8), scaled(209), scaled(29)}));
    EXPECT_EQ(Bounds(Button1()), (Edges{scaled(224), scaled(8), scaled(313), scaled(73)}));
    EXPECT_EQ(Bounds(CheckBox1()), (Edges{scaled(8), scaled(48), scaled(97), scaled(73)}));
    EXPECT_EQ(Bounds(Edit2()), (Edges{scaled(120), scaled(48), scaled(209), scaled(69)}));
    for (const HWND control : {Edit1(), Button1(), CheckBox1(), Edit2()}) {
        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)),
                     sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -scaled(11)) << ClassOf(control);
    }
}

TEST_F(Form1Test, EscapeInTheWindowClosesNothingAndChangesNothing) {
    // Escape comes to a window whose keys work as a dialog's as a Cancel command.
    Click(CheckBox1());
    for (const HWND control : {Edit1(), Button1(), CheckBox1(), Edit2()}) {
        ::SetFocus(control);
        PressKey(VK_ESCAPE);
        testing_support::ProcessMessagesFor(50ms);
        ASSERT_TRUE(::IsWindow(Window())) << "Escape on " << ui::Utf8Text(ui::WindowText(control));
        EXPECT_EQ(State(), kRepeatStopped);
        EXPECT_EQ(::GetFocus(), control);
    }
}

// Windows' timer calls, passed on to Windows and noted; or refused.
class TRecordingTimers final : public ui::TTimerApi {
public:
    struct Started {
        UINT elapse;
        ULONG tolerance;
    };
    std::vector<Started> started;
    int killed = 0;
    bool refuse = false;

    bool SetCoalescableTimer(HWND window, UINT_PTR id, UINT elapse, ULONG tolerance) override {
        started.push_back({elapse, tolerance});
        return !refuse && ui::SystemTimers().SetCoalescableTimer(window, id, elapse, tolerance);
    }
    void KillTimer(HWND window, UINT_PTR id) override {
        ++killed;
        ui::SystemTimers().KillTimer(window, id);
    }
};

struct TRecordedTimers {
    TRecordingTimers timers_;
};

class Form1TimerTest : protected TRecordedTimers, public Form1Test {
protected:
    Form1TimerTest()
        : Form1Test(Form1::kRepeatPeriod, wake::SystemSockets(), timers_) {}
};

TEST_F(Form1TimerTest, StartAsksForTicksASecondApartThatWindowsMayNotShift) {
    Click(CheckBox1());
    Click(Button1());
    ASSERT_EQ(timers_.started.size(), 1u);
    EXPECT_EQ(timers_.started[0].elapse, 1000u);
    EXPECT_EQ(timers_.started[0].tolerance, static_cast<ULONG>(TIMERV_NO_COALESCING));
    Click(Button1());
    EXPECT_EQ(timers_.killed, 1);
    EXPECT_EQ(State(), kRepeatStopped);
}

TEST_F(Form1TimerTest, RefusedTimerReportsNotEnoughTimersAndTheNextClickStops) {
    TMessageBoxWatcher boxes;
    timers_.refuse = true;
    Click(CheckBox1());
    Click(Button1());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Not enough timers available.");
    EXPECT_TRUE(boxes.Boxes()[0].errorIcon);
    EXPECT_EQ(State(), kRepeatRunning) << "the caption reads Stop and the timer counts as on";

    Click(Button1());
    EXPECT_EQ(State(), kRepeatStopped);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(timers_.started.size(), 1u);
}

struct TransitionCase {
    const char* name;
    friend void PrintTo(const TransitionCase& row, std::ostream* out) { *out << row.name; }
    std::string clicks; // 'c': CheckBox1, 'b': Button1
    WindowState expected;
};

class Form1TransitionTest : public Form1Test, public testing::WithParamInterface<TransitionCase> {};

TEST_P(Form1TransitionTest, ClicksLeadToTheState) {
    for (const char click : GetParam().clicks) {
        Click(click == 'c' ? CheckBox1() : Button1());
    }
    EXPECT_EQ(State(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    StateTable, Form1TransitionTest,
    testing::Values(TransitionCase{"CheckGoesToRepeatStopped", "c", kRepeatStopped},
                    TransitionCase{"CheckAndUncheckIsLikeStartUp", "cc", kSingle},
                    TransitionCase{"StartRuns", "cb", kRepeatRunning},
                    TransitionCase{"StopStops", "cbb", kRepeatStopped},
                    TransitionCase{"UncheckWhileRunningGoesToSingle", "cbc", kSingle},
                    TransitionCase{"CheckAfterThatIsStopped", "cbcc", kRepeatStopped}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return info.param.name; });

struct KeyCase {
    const char* name;
    friend void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }
    UINT key;
    bool extended;
};

class Form1Button1KeyTest : public Form1Test, public testing::WithParamInterface<KeyCase> {};

TEST_P(Form1Button1KeyTest, KeyOnTheFocusedButtonDoesWhatAClickDoes) {
    Click(CheckBox1());
    ::SetFocus(Edit1());
    PressKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), Button1());

    PressKey(GetParam().key, GetParam().extended);
    EXPECT_EQ(State(), kRepeatRunning);
    PressKey(GetParam().key, GetParam().extended);
    EXPECT_EQ(State(), kRepeatStopped);
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1Button1KeyTest,
                         testing::Values(KeyCase{"Return", VK_RETURN, false},
                                         KeyCase{"KeypadEnter", VK_RETURN, true},
                                         KeyCase{"Space", VK_SPACE, false}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return info.param.name;
                         });

TEST_F(Form1Test, SpaceOnTheCheckBoxTicksIt) {
    ::SetFocus(CheckBox1());
    PressKey(VK_SPACE);
    EXPECT_EQ(State(), kRepeatStopped);
}

TEST_F(Form1Test, ButtonHelpFollowsWhatTheButtonDoesNow) {
    const auto help = [this] {
        TTTOOLINFOW tool{};
        wchar_t text[256] = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = Window();
        tool.uId = reinterpret_cast<UINT_PTR>(Button1());
        tool.lpszText = text;
        const HWND tips = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
        for (HWND tip = tips; tip != nullptr;
             tip = ::FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
            if (::GetWindow(tip, GW_OWNER) == Window()) {
                ::SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
            }
        }
        return std::wstring(text);
    };
    EXPECT_EQ(help(), L"Send one packet now to wake the computer");
    Click(CheckBox1());
    EXPECT_EQ(help(), L"Start sending one packet every second");
    Click(Button1());
    EXPECT_EQ(help(), L"") << "Stop says it all";
    Click(CheckBox1());
    EXPECT_EQ(help(), L"Send one packet now to wake the computer");
}

TEST_F(Form1Test, WindowHasTheProgramsIconAtBothSizes) {
    EXPECT_NE(::SendMessageW(Window(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(::SendMessageW(Window(), WM_GETICON, ICON_SMALL, 0), 0);
}

struct HintCase {
    const char* name;
    friend void PrintTo(const HintCase& row, std::ostream* out) { *out << row.name; }
    std::wstring text;
    std::wstring hint; // none when empty
};

class Form1AddressHintTest : public Form1Test, public testing::WithParamInterface<HintCase> {};

TEST_P(Form1AddressHintTest, WarningSignShowsForTextThatIsNotAWellFormedAddress) {
    TypeIntoEdit1(GetParam().text);
    EXPECT_EQ(::IsWindowVisible(AddressWarning()) != FALSE, !GetParam().hint.empty());
    EXPECT_EQ(ui::WindowText(AddressWarning()), GetParam().hint)
        << "what a screen reader reads of the sign";
    // The field's text stays clear of the sign.
    const DWORD margins = static_cast<DWORD>(::SendMessageW(Edit1(), EM_GETMARGINS, 0, 0));
    EXPECT_EQ(HIWORD(margins) > 0, !GetParam().hint.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Form1AddressHintTest,
    testing::Values(
        HintCase{"WellFormed", L"00-11-22-33-44-55", L""},
        HintCase{"Latin1Separator", L"00\u00e911-22-33-44-55", L""},
        HintCase{"Short", L"00-11-22-33-44-5",
                 L"Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent"},
        HintCase{"BadPair", L"00-11-22-33-44-5x",
                 L"Not a well-formed address: a packet for 00-11-22-33-44-00 would be sent"},
        HintCase{"Empty", L"",
                 L"Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent"}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

struct TToolTipSearch {
    const std::wstring& text;
    HWND found = nullptr;
};

BOOL CALLBACK NoteShownToolTip(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<TToolTipSearch*>(lParam);
    if (ClassOf(window) == TOOLTIPS_CLASSW && ::IsWindowVisible(window) &&
        ui::WindowText(window) == search.text) {
        search.found = window;
    }
    return TRUE;
}

// The visible tool tip of this thread's whose text is text, if any.
HWND ShownToolTip(const std::wstring& text) {
    TToolTipSearch search{text};
    ::EnumThreadWindows(::GetCurrentThreadId(), NoteShownToolTip,
                        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(Form1Test, WarningTextShowsBelowTheControlsWhileTheAddressFieldHasTheKeys) {
    // Someone who reaches the field with the keyboard reads the warning without hovering.
    const std::wstring hint =
        L"Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent";
    TypeIntoEdit1(L"00-1b");
    ASSERT_TRUE(WaitUntil([&] { return ShownToolTip(hint) != nullptr; }, 5s));
    RECT note{};
    ::GetWindowRect(ShownToolTip(hint), &note);
    for (const HWND control : {Button1(), CheckBox1(), Edit2()}) {
        RECT bounds{}, overlap{};
        ::GetWindowRect(control, &bounds);
        EXPECT_FALSE(::IntersectRect(&overlap, &note, &bounds))
            << ui::Utf8Text(ui::WindowText(control)) << " under the note";
    }

    TypeIntoEdit1(L"00-11-22-33-44-55");
    EXPECT_TRUE(WaitUntil([&] { return ShownToolTip(hint) == nullptr; }, 5s))
        << "gone with the warning";
    TypeIntoEdit1(L"");
    ASSERT_TRUE(WaitUntil([&] { return ShownToolTip(hint) != nullptr; }, 5s));
    ::SetFocus(Button1());
    EXPECT_TRUE(WaitUntil([&] { return ShownToolTip(hint) == nullptr; }, 5s))
        << "gone with the focus";
    ::SetFocus(Edit1());
    EXPECT_TRUE(WaitUntil([&] { return ShownToolTip(hint) != nullptr; }, 5s))
        << "back with the focus";
}

TEST_F(Form1Test, SpokenHintIsToldOnceTheTypingPausesAndOnlyWhenItChanged) {
    testing_support::TWinEventRecorder descriptionChanges(EVENT_OBJECT_DESCRIPTIONCHANGE);
    const auto toldOfEdit1 = [&] {
        std::size_t told = 0;
        for (const HWND source : descriptionChanges.Sources()) {
            told += source == Edit1() ? 1 : 0;
        }
        return told;
    };
    ::SetFocus(Edit1());
    ::SendMessageW(Edit1(), EM_SETSEL, 17, 17);
    PressKey(VK_BACK);
    PressKey(VK_BACK);
    testing_support::ProcessMessagesFor(100ms);
    EXPECT_EQ(toldOfEdit1(), 0u) << "nothing before the pause";
    testing_support::ProcessMessagesFor(ui::TForm1Behaviour::kSpokenHintDelay + 400ms);
    EXPECT_EQ(toldOfEdit1(), 1u) << "once, for both keys";

    ::SendMessageW(Edit1(), WM_CHAR, L'x', 1); // the same hint: nothing to tell
    testing_support::ProcessMessagesFor(ui::TForm1Behaviour::kSpokenHintDelay + 400ms);
    EXPECT_EQ(toldOfEdit1(), 1u);
    ::SetWindowTextW(Edit1(), L"00-1b-21-3a-4f-5c");
    testing_support::ProcessMessagesFor(ui::TForm1Behaviour::kSpokenHintDelay + 400ms);
    EXPECT_EQ(toldOfEdit1(), 2u) << "well formed again";
}

// What Wine's Microsoft Active Accessibility shows of the controls. Windows shows more:
// the roles of buttons and check boxes, and the names and descriptions the window gives
// through dynamic annotation, which Wine does not keep.
TEST_F(Form1Test, ScreenReadersReadTheControlsByTheirTextOrTheirLabel) {
    const auto edit1 = testing_support::ReadAccessible(Edit1());
    EXPECT_EQ(edit1.name, L"Hardware address");
    EXPECT_EQ(edit1.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(edit1.value, L"00-1b-21-3a-4f-5c");
    const auto edit2 = testing_support::ReadAccessible(Edit2());
    EXPECT_EQ(edit2.name, L"Unused setting");
    EXPECT_EQ(edit2.role, ROLE_SYSTEM_TEXT);
    EXPECT_NE(edit2.state & STATE_SYSTEM_UNAVAILABLE, 0) << "disabled until repeat mode";
    EXPECT_EQ(testing_support::ReadAccessible(Button1()).name, L"Send");
    EXPECT_EQ(testing_support::ReadAccessible(CheckBox1()).name.substr(0, 9), L"CheckBox1");
    TypeIntoEdit1(L"00-11");
    EXPECT_EQ(testing_support::ReadAccessible(AddressWarning()).name,
              L"Not a well-formed address: a packet for 00-00-00-00-00-00 would be sent");
}

// The tests below send, so they run only inside the private test network. Their window
// repeats at a short period: what they check does not depend on its length.
class Form1NetworkTest : public Form1Test {
protected:
    static constexpr std::chrono::milliseconds kShortPeriod{100};

    explicit Form1NetworkTest(std::chrono::milliseconds repeatPeriod = kShortPeriod,
                              wake::TSocketApi& sockets = wake::SystemSockets())
        : Form1Test(repeatPeriod, sockets) {}

    void SetUp() override {
        if (testing_support::SkipUnlessPrivateNetwork()) {
            return;
        }
        Form1Test::SetUp();
        receiver_.emplace();
    }

    // Every datagram that has arrived so far.
    const std::vector<testing_support::Datagram>& Received() {
        for (auto& datagram : receiver_->Drain()) {
            received_.push_back(std::move(datagram));
        }
        return received_;
    }
    bool WaitForDatagrams(std::size_t count, std::chrono::milliseconds timeout) {
        return WaitUntil([&] { return Received().size() >= count; }, timeout);
    }

    std::optional<testing_support::TUdpReceiver> receiver_;
    std::vector<testing_support::Datagram> received_;
    TMessageBoxWatcher boxes_;
};

struct SendCase {
    const char* name;
    friend void PrintTo(const SendCase& row, std::ostream* out) { *out << row.name; }
    std::wstring text;
    const testing_support::Datagram& packet;
};

class Form1SendTest : public Form1NetworkTest, public testing::WithParamInterface<SendCase> {};

TEST_P(Form1SendTest, SendBroadcastsOnePacketForEdit1AndShowsNoBox) {
    ::SetWindowTextW(Edit1(), GetParam().text.c_str());
    Click(Button1());

    ASSERT_TRUE(WaitForDatagrams(1, 5s));
    testing_support::ProcessMessagesFor(200ms);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0], GetParam().packet);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(State(), kSingle);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Form1SendTest,
    testing::Values(
        SendCase{"Default", L"00-1b-21-3a-4f-5c", testing_support::PacketFor001b213a4f5c()},
        SendCase{"Empty", L"", testing_support::PacketForTheZeroAddress()},
        SendCase{"BadPair", L"0g-11-22-33-44-55", testing_support::PacketFor001122334455()},
        // One byte per character: a Latin-1 or wider separator keeps the text 17 long.
        SendCase{"Latin1Separator", L"00\u00e911-22-33-44-55",
                 testing_support::PacketFor001122334455()},
        SendCase{"EmojiSeparator",
                 L"00\U0001F600"
                 L"11-22-33-44-55",
                 testing_support::PacketFor001122334455()}),
    [](const testing::TestParamInfo<SendCase>& info) { return info.param.name; });

TEST_F(Form1NetworkTest, ReturnSendsFromTheFocusedButtonButNotFromTheAddressField) {
    ::SetFocus(Edit1());
    PressKey(VK_RETURN);
    PressKey(VK_RETURN, true);
    testing_support::ProcessMessagesFor(300ms);
    EXPECT_EQ(Received().size(), 0u) << "Enter in Edit1";

    PressKey(VK_TAB);
    PressKey(VK_RETURN);
    PressKey(VK_RETURN, true);
    ASSERT_TRUE(WaitForDatagrams(2, 5s));
    EXPECT_EQ(Received()[1], testing_support::PacketFor001b213a4f5c());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(Form1NetworkTest, RepeatSendsEveryPeriodEachTimeWithAPBoxAboveTheWindow) {
    Click(CheckBox1());
    Click(Button1());
    ASSERT_TRUE(WaitForDatagrams(3, 5s));
    ASSERT_TRUE(WaitUntil([&] { return boxes_.Boxes().size() >= 3; }, 2s));

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(Window(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const POINT screenCentre{(monitor.rcWork.left + monitor.rcWork.right) / 2,
                             (monitor.rcWork.top + monitor.rcWork.bottom) / 2};
    for (const auto& box : boxes_.Boxes()) {
        EXPECT_EQ(box.text, L"p");
        EXPECT_EQ(box.title, ui::ApplicationTitle());
        EXPECT_FALSE(box.hasIcon);
        EXPECT_EQ(box.owner, Window());
        EXPECT_LE(std::abs(box.centre.x - screenCentre.x) + std::abs(box.centre.y - screenCentre.y),
                  4);
    }
    for (const auto& datagram : Received()) {
        EXPECT_EQ(datagram, testing_support::PacketFor001b213a4f5c());
    }
    EXPECT_EQ(State(), kRepeatRunning);
}

TEST_F(Form1NetworkTest, StopAndUncheckBothEndTheSendsAtOnce) {
    for (const bool byUnchecking : {false, true}) {
        Click(CheckBox1());
        Click(Button1());
        ASSERT_TRUE(WaitForDatagrams(Received().size() + 1, 5s));
        if (byUnchecking) {
            Click(CheckBox1());
        } else {
            Click(Button1());
            Click(CheckBox1());
        }
        const std::size_t sent = Received().size();
        testing_support::ProcessMessagesFor(5 * kShortPeriod);
        EXPECT_EQ(Received().size(), sent) << (byUnchecking ? "unchecked" : "stopped");
        EXPECT_EQ(State(), kSingle);
    }
}

TEST_F(Form1NetworkTest, PBoxLeftOpenDoesNotStopTheTicksNorPileUpBoxes) {
    boxes_.KeepOpenUntil([&] { return Received().size() >= 4; });
    Click(CheckBox1());
    Click(Button1());
    ASSERT_TRUE(WaitForDatagrams(4, 10s));
    EXPECT_EQ(boxes_.SeenWhileKeptOpen(), 1u);
    EXPECT_EQ(boxes_.MostOpenAtOnce(), 1u);
}

TEST_F(Form1NetworkTest, ClosedBoxGivesTheKeysBackToTheControlThatHadThem) {
    std::vector<HWND> focusUnderTheBox;
    boxes_.OnEachBox([&](HWND) { focusUnderTheBox.push_back(::GetFocus()); });
    Click(CheckBox1());
    ::SetFocus(Button1());
    PressKey(VK_SPACE); // Start
    ASSERT_TRUE(WaitUntil([&] { return boxes_.Boxes().size() >= 1; }, 5s));
    // Under Wine the window becomes active again once the window manager has given it the
    // X focus back, some time after the box has gone: on a busy machine, a while after.
    EXPECT_TRUE(WaitUntil(
        [this] { return TMessageBoxWatcher::OpenBoxes().empty() && ::GetFocus() == Button1(); },
        5s))
        << "the keys back on Button1";
    EXPECT_NE(focusUnderTheBox.at(0), Button1()) << "the box has the keys while it is open";
    // The key is handled before the next tick: Windows makes a timer's message only when
    // no other waits.
    PressKey(VK_SPACE); // Stop
    EXPECT_EQ(State(), kRepeatStopped);
}

class Form1BoxKeyTest : public Form1NetworkTest, public testing::WithParamInterface<UINT> {};

TEST_P(Form1BoxKeyTest, KeyClosesThePBox) {
    boxes_.CloseWithKey(GetParam());
    Click(CheckBox1());
    Click(Button1());
    ASSERT_TRUE(WaitUntil([&] { return boxes_.Boxes().size() >= 2; }, 5s));
    Click(CheckBox1());
    ASSERT_TRUE(WaitUntil([] { return TMessageBoxWatcher::OpenBoxes().empty(); }, 5s));
    EXPECT_EQ(boxes_.NotClosedByKey(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1BoxKeyTest, testing::Values(VK_RETURN, VK_ESCAPE),
                         [](const testing::TestParamInfo<UINT>& info) {
                             return info.param == VK_RETURN ? "Return" : "Escape";
                         });

// While a box is open, the window takes no input, its close included; in the time
// between two boxes, a close is taken, and no tick follows it.
TEST_F(Form1NetworkTest, CloseUnderAnOpenBoxIsIgnoredAndWorksOnceTheBoxIsClosed) {
    std::optional<bool> windowTookInputUnderTheBox;
    boxes_.OnEachBox([&](HWND) {
        if (windowTookInputUnderTheBox) {
            return;
        }
        ::SendMessageW(Window(), WM_CLOSE, 0, 0);
        windowTookInputUnderTheBox = ::IsWindowEnabled(Window()) != FALSE;
        EXPECT_NE(Window(), nullptr) << "closed under the box";
    });
    Click(CheckBox1());
    Click(Button1());
    ASSERT_TRUE(WaitUntil([&] { return windowTookInputUnderTheBox.has_value(); }, 5s));
    EXPECT_FALSE(*windowTookInputUnderTheBox);
    ASSERT_NE(Window(), nullptr);

    ASSERT_TRUE(WaitUntil([] { return TMessageBoxWatcher::OpenBoxes().empty(); }, 5s));
    ::SendMessageW(Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Window(), nullptr);
    const std::size_t sent = Received().size();
    testing_support::ProcessMessagesFor(5 * kShortPeriod);
    EXPECT_EQ(Received().size(), sent) << "a tick after the close";
}

// A socket that refuses every send as an unrouted network does, made before the window.
struct TRefusingSockets {
    TRefusingSockets() {
        sockets_.failing = testing_support::SocketCall::SendTo;
        sockets_.failingError = WSAENETUNREACH;
    }
    testing_support::TRecordingSockets sockets_;
};

class Form1FailingSendTest : protected TRefusingSockets, public Form1NetworkTest {
protected:
    Form1FailingSendTest()
        : Form1NetworkTest(kShortPeriod, sockets_) {}

    std::size_t Sends() const {
        return static_cast<std::size_t>(std::count(sockets_.calls.begin(), sockets_.calls.end(),
                                                   testing_support::SocketCall::SendTo));
    }
};

TEST_F(Form1FailingSendTest, FailingSendShowsTheSocketErrorAndLeavesTheStateAlone) {
    Click(Button1());
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    const auto& box = boxes_.Boxes()[0];
    EXPECT_EQ(box.text, kNetworkUnreachable);
    EXPECT_EQ(box.title, ui::ApplicationTitle());
    EXPECT_TRUE(box.errorIcon);
    EXPECT_EQ(box.owner, Window());
    EXPECT_EQ(State(), kSingle);
}

TEST_F(Form1FailingSendTest, FailureUnderAnOpenPBoxOpensOneErrorBoxAboveIt) {
    sockets_.failing.reset();
    boxes_.KeepOpenUntil([&] { return Sends() >= 5; });
    boxes_.OnEachBox([&](HWND) { sockets_.failing = testing_support::SocketCall::SendTo; });
    Click(CheckBox1());
    Click(Button1());
    ASSERT_TRUE(WaitUntil([&] { return Sends() >= 5; }, 10s));
    Click(CheckBox1());

    ASSERT_EQ(boxes_.SeenWhileKeptOpen(), 2u);
    EXPECT_EQ(boxes_.Boxes()[0].text, L"p");
    EXPECT_EQ(boxes_.Boxes()[1].text, kNetworkUnreachable);
    const std::vector<HWND> owners{boxes_.Boxes()[0].owner, boxes_.Boxes()[1].owner};
    EXPECT_EQ(owners[0], Window());
    EXPECT_NE(owners[1], Window()) << "the error box belongs to the p box under it";
}

TEST_F(Form1FailingSendTest, FailingTickShowsOneErrorBoxInPlaceOfThePBoxAndKeepsRunning) {
    boxes_.KeepOpenUntil([&] { return Sends() >= 4; });
    Click(CheckBox1());
    Click(Button1());
    ASSERT_TRUE(WaitUntil([&] { return Sends() >= 4; }, 10s));
    ASSERT_EQ(boxes_.SeenWhileKeptOpen(), 1u) << "one error box for the failures while it is open";
    EXPECT_EQ(boxes_.Boxes()[0].text, kNetworkUnreachable);
    EXPECT_EQ(State(), kRepeatRunning);
}

} // namespace
