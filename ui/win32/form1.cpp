#include "ui/win32/form1.h"

#include "ui/form1_layout.h"
#include "ui/latin1_text.h"
#include "ui/win32/platform/centred_edit.h"
#include "ui/win32/platform/message_boxes.h"
#include "ui/win32/platform/wide_text.h"
#include "ui/win32/resources.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <system_error>

namespace ui {
namespace {

namespace layout = form1_layout;

constexpr wchar_t kClassName[] = L"TForm1";
// A window whose frame the user may size, with its system menu and the buttons to
// minimise and maximise it.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

enum TimerId : UINT_PTR { kTimer1 = 1, kSpokenHintDelay, kCompleteCreation };

// Each control of the layout as Win32 makes it.
struct TControlClass {
    const layout::TControl* layout;
    TForm1::ControlId id;
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

constexpr std::array<TControlClass, 4> kControls{{
    {&layout::kEdit1, TForm1::kEdit1, WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    {&layout::kButton1, TForm1::kButton1, WC_BUTTONW, BS_PUSHBUTTON, 0},
    {&layout::kCheckBox1, TForm1::kCheckBox1, WC_BUTTONW, BS_AUTOCHECKBOX, 0},
    {&layout::kEdit2, TForm1::kEdit2, WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
}};

const TControlClass& ClassOf(const layout::TControl* control) {
    return *std::find_if(kControls.begin(), kControls.end(),
                         [control](const TControlClass& entry) { return entry.layout == control; });
}

// The warning sign, in pixels at the design density, and its space from the field's edge.
constexpr int kWarningSize = 16;
constexpr int kWarningMargin = 2;

void RegisterWindowClass(WNDPROC procedure) {
    static const ATOM windowClass = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    if (windowClass == 0) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "RegisterClassExW");
    }
}

RECT ScaledRect(const layout::TRect& rect, UINT dpi) {
    const auto scaled = [dpi](int value) {
        return ::MulDiv(value, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    };
    return {scaled(rect.left), scaled(rect.top), scaled(rect.left + rect.width),
            scaled(rect.top + rect.height)};
}

// The window's whole size for its client area at dpi.
SIZE FrameSize(UINT dpi) {
    RECT frame = ScaledRect({0, 0, layout::kClientWidth, layout::kClientHeight}, dpi);
    ::AdjustWindowRectExForDpi(&frame, kStyle, FALSE, 0, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The one tool of the address note's tip.
TTTOOLINFOW AddressNoteTool(HWND window) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = 1;
    return tool;
}

void MoveTo(HWND control, const RECT& bounds) {
    ::SetWindowPos(control, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TForm1::TForm1(std::chrono::milliseconds repeatPeriod, wake::TSocketApi& sockets, TTimerApi& timers)
    : repeatPeriod_(repeatPeriod)
    , timers_(timers)
    , behaviour_(*this, sockets) {
    RegisterWindowClass(WindowProcedure);
    dpi_ = ::GetDpiForSystem();
    const SIZE frame = FrameSize(dpi_);
    // WM_NCCREATE, the window's first message, ties it to this object.
    if (::CreateWindowExW(0, kClassName, WideText(layout::kCaption).c_str(), kStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr,
                          ::GetModuleHandleW(nullptr), this) == nullptr) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateWindowExW");
    }
    // A window made only in part goes with the failure: it would keep the address of this
    // object, which the failure ends, and call it on its next message.
    try {
        // Placed on a screen of another density than the system's, it scales to that one.
        if (const UINT dpi = ::GetDpiForWindow(window_); dpi != dpi_) {
            dpi_ = dpi;
            const SIZE scaled = FrameSize(dpi_);
            ::SetWindowPos(window_, nullptr, 0, 0, scaled.cx, scaled.cy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        font_ = CreateWindowFont();
        CreateControls();
        behaviour_.FormCreate();
    } catch (...) {
        ::DestroyWindow(window_);
        throw;
    }
    created_ = true;
    // What nobody sees or hears before the window is on the screen comes once it is, and
    // takes nothing from the time the window takes to come up: its icons, its tool tips,
    // what screen readers are told beyond the controls' own texts. A timer's tick comes
    // after the window's first paint.
    ::SetTimer(window_, kCompleteCreation, 0, nullptr);
}

TForm1::~TForm1() {
    if (window_ != nullptr) {
        ::DestroyWindow(window_);
    }
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY && form != nullptr) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        form = nullptr;
    }
    if (form == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        HandleCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kTimer1) {
            behaviour_.Timer1Timer();
        } else if (wParam == kSpokenHintDelay) {
            ::KillTimer(window_, kSpokenHintDelay);
            behaviour_.SpokenHintDelayOver();
        } else if (wParam == kCompleteCreation) {
            ::KillTimer(window_, kCompleteCreation);
            SetWindowIcons();
            CreateToolTips();
            Annotate();
        }
        return 0;
    case DM_GETDEFID:
        // Enter presses the button that has the focus, as in a dialog box; elsewhere it
        // presses nothing.
        if (::GetFocus() == Button1()) {
            return MAKELRESULT(kButton1, DC_HASDEFID);
        }
        return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOW) {
            auto& tip = *reinterpret_cast<NMTTDISPINFOW*>(lParam);
            toolTipText_ = ToolTipText(reinterpret_cast<HWND>(tip.hdr.idFrom));
            tip.lpszText = toolTipText_.data();
            return 0;
        }
        break;
    case WM_DRAWITEM:
        if (wParam == kAddressWarning) {
            DrawAddressWarning(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wParam);
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        MoveTo(window_, suggested);
        ScaleToDpi();
        return 0;
    }
    case WM_GETMINMAXINFO: {
        const SIZE smallest = FrameSize(dpi_);
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {smallest.cx, smallest.cy};
        return 0;
    }
    case WM_MOVE:
        ShowAddressNote();
        break;
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back to the same control, as in a
        // dialog box: after a box closes, a key goes where it went before.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus != nullptr && ::IsChild(window_, focus)) {
                focusedControl_ = focus;
            }
        }
        break;
    case WM_SETFOCUS:
        ::SetFocus(::IsWindow(focusedControl_) ? focusedControl_ : Edit1());
        return 0;
    case WM_CLOSE:
        if (behaviour_.FormClose()) {
            ::DestroyWindow(window_);
        }
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

void TForm1::HandleCommand(int control, int notification) {
    if (!created_) {
        return;
    }
    if (control == kButton1 && notification == BN_CLICKED) {
        behaviour_.Button1Click();
    } else if (control == kCheckBox1 && notification == BN_CLICKED) {
        // An automatic check box shows its new state before it reports the click, whether
        // the click came from the mouse, the keyboard or a screen reader's default action.
        behaviour_.CheckBox1Click();
    } else if (control == kEdit1 && notification == EN_CHANGE) {
        behaviour_.Edit1Change();
    } else if (control == kEdit1 && (notification == EN_SETFOCUS || notification == EN_KILLFOCUS)) {
        ShowAddressNote();
    }
}

void TForm1::CreateControls() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const auto create = [&](const wchar_t* className, std::string_view text, DWORD style,
                            DWORD extendedStyle, const RECT& bounds, int id) {
        const HWND handle = ::CreateWindowExW(
            extendedStyle, className, WideText(text).c_str(), WS_CHILD | WS_CLIPSIBLINGS | style,
            bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (handle == nullptr) {
            throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                    "CreateWindowExW");
        }
        ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        return handle;
    };
    // In the order Tab goes through them, which is the order of their making. Screen
    // readers name a text field by the label just before it among the window's controls;
    // these labels are not shown, as the layout has none.
    for (const layout::TControl* layoutControl : layout::kTabOrder) {
        const TControlClass& control = ClassOf(layoutControl);
        const bool textField = control.className == std::wstring_view(WC_EDITW);
        if (textField) {
            create(WC_STATICW, layoutControl->accessibleName, SS_LEFT | SS_NOPREFIX, 0, {}, -1);
        }
        const HWND handle =
            create(control.className, layoutControl->text, WS_VISIBLE | WS_TABSTOP | control.style,
                   control.extendedStyle, ScaledRect(layoutControl->bounds, dpi_), control.id);
        if (textField) {
            CentreTextVertically(handle);
        }
    }
    // Inside the address field's right end, drawn above it; shown for a malformed address.
    addressWarning_ = create(WC_STATICW, "", SS_OWNERDRAW | SS_NOTIFY, 0, AddressWarningBounds(),
                             kAddressWarning);
    ::SetWindowPos(addressWarning_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TForm1::Annotate() {
    annotations_.emplace();
    annotations_->SetName(CheckBox1(), WideText(layout::kCheckBox1.accessibleName));
    annotations_->SetDescription(CheckBox1(), WideText(layout::kCheckBox1.accessibleDescription));
    annotations_->SetDescription(Edit2(), WideText(layout::kEdit2.accessibleDescription));
    annotations_->SetDescription(Button1(), button1Help_);
    annotations_->SetDescription(Edit1(), spokenAddressHint_);
}

void TForm1::CreateToolTips() {
    toolTips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(toolTips_, TTM_SETMAXTIPWIDTH, 0, Scaled(320));
    for (const HWND control : {Edit1(), Button1(), CheckBox1(), Edit2(), addressWarning_}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = LPSTR_TEXTCALLBACKW; // asked for each time it shows (ToolTipText)
        ::SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    // A tip of its own, placed and shown by the window rather than by the mouse.
    addressNote_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
    TTTOOLINFOW note = AddressNoteTool(window_);
    note.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ::SendMessageW(addressNote_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&note));
    ShowAddressNote();
}

void TForm1::ShowAddressNote() const {
    if (addressNote_ == nullptr) {
        return;
    }
    TTTOOLINFOW note = AddressNoteTool(window_);
    const bool shown = ::GetFocus() == Edit1() && ::IsWindowVisible(addressWarning_);
    if (shown) {
        std::wstring text = WindowText(addressWarning_);
        note.lpszText = text.data();
        ::SendMessageW(addressNote_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&note));
        POINT at{Scaled(layout::kAddressNoteLeft), Scaled(layout::kAddressNoteTop)};
        ::ClientToScreen(window_, &at);
        ::SendMessageW(addressNote_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    }
    ::SendMessageW(addressNote_, TTM_TRACKACTIVATE, shown ? TRUE : FALSE,
                   reinterpret_cast<LPARAM>(&note));
}

std::wstring TForm1::ToolTipText(HWND control) const {
    if (control == Button1()) {
        return button1Help_;
    }
    if (control == addressWarning_) {
        return WindowText(addressWarning_);
    }
    const int id = ::GetDlgCtrlID(control);
    const auto entry = std::find_if(kControls.begin(), kControls.end(),
                                    [id](const TControlClass& entry) { return entry.id == id; });
    return entry == kControls.end() ? std::wstring() : WideText(entry->layout->toolTip);
}

int TForm1::Scaled(int designPixels) const {
    return ::MulDiv(designPixels, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
}

TForm1::TFont TForm1::CreateWindowFont() const {
    // The design's text height is 13 pixels, its font 11 pixels high without its leading:
    // both scale with the density, and every size and position with them.
    return TFont(::CreateFontW(-Scaled(layout::kFontPixelHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                               FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                               WideText(layout::kFontName).c_str()));
}

RECT TForm1::AddressWarningBounds() const {
    const RECT field = ScaledRect(layout::kEdit1.bounds, dpi_);
    const int size = Scaled(kWarningSize);
    const int left =
        field.right - ::GetSystemMetricsForDpi(SM_CXEDGE, dpi_) - Scaled(kWarningMargin) - size;
    const int top = field.top + (field.bottom - field.top - size) / 2;
    return {left, top, left + size, top + size};
}

void TForm1::SetWindowIcons() const {
    const auto icon = [this](int metric) {
        const int size = ::GetSystemMetricsForDpi(metric, dpi_);
        return reinterpret_cast<LPARAM>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                     MAKEINTRESOURCEW(LANWAKE_ICON), IMAGE_ICON,
                                                     size, size, LR_SHARED));
    };
    ::SendMessageW(window_, WM_SETICON, ICON_BIG, icon(SM_CXICON));
    ::SendMessageW(window_, WM_SETICON, ICON_SMALL, icon(SM_CXSMICON));
}

void TForm1::ScaleToDpi() {
    TFont font = CreateWindowFont();
    for (HWND control = ::GetWindow(window_, GW_CHILD); control != nullptr;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    font_ = std::move(font);
    for (const TControlClass& control : kControls) {
        MoveTo(Control(control.id), ScaledRect(control.layout->bounds, dpi_));
    }
    MoveTo(addressWarning_, AddressWarningBounds());
    KeepEdit1TextClearOfTheWarning();
    ::SendMessageW(toolTips_, TTM_SETMAXTIPWIDTH, 0, Scaled(320));
    ShowAddressNote();
    SetWindowIcons();
}

void TForm1::DrawAddressWarning(const DRAWITEMSTRUCT& item) const {
    const RECT& bounds = item.rcItem;
    ::FillRect(item.hDC, &bounds, ::GetSysColorBrush(COLOR_WINDOW));
    const int size = bounds.right - bounds.left;
    const auto warning =
        static_cast<HICON>(::LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, size, size, LR_SHARED));
    ::DrawIconEx(item.hDC, bounds.left, bounds.top, warning, size, size, 0, nullptr, DI_NORMAL);
}

std::string TForm1::Edit1Text() const {
    return Latin1Bytes(Utf16View(WindowText(Edit1())));
}

bool TForm1::CheckBox1Checked() const {
    return ::SendMessageW(CheckBox1(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::SetEdit2Enabled(bool enabled) {
    ::EnableWindow(Edit2(), enabled ? TRUE : FALSE);
}

void TForm1::SetButton1Caption(std::string_view caption, std::string_view help) {
    ::SetWindowTextW(Button1(), WideText(caption).c_str());
    button1Help_ = WideText(help);
    if (annotations_) {
        annotations_->SetDescription(Button1(), button1Help_);
    }
}

bool TForm1::StartTimer1() {
    // Windows may let a timer's ticks drift to save power; a wake-up every second should
    // be a second apart.
    return timers_.SetCoalescableTimer(window_, kTimer1, static_cast<UINT>(repeatPeriod_.count()),
                                       TIMERV_NO_COALESCING);
}

void TForm1::StopTimer1() noexcept {
    timers_.KillTimer(window_, kTimer1);
}

void TForm1::StartSpokenHintDelay(std::chrono::milliseconds delay) {
    ::SetTimer(window_, kSpokenHintDelay, static_cast<UINT>(delay.count()), nullptr);
}

void TForm1::ShowAddressWarning(std::string_view hint) {
    const std::wstring text = WideText(hint);
    // The text is what a screen reader says of the warning sign; the tip, what it shows.
    ::SetWindowTextW(addressWarning_, text.c_str());
    ::ShowWindow(addressWarning_, hint.empty() ? SW_HIDE : SW_SHOWNA);
    KeepEdit1TextClearOfTheWarning();
    ShowAddressNote();
}

void TForm1::KeepEdit1TextClearOfTheWarning() const {
    const int margin =
        ::IsWindowVisible(addressWarning_) ? Scaled(kWarningSize + kWarningMargin) : 0;
    ::SendMessageW(Edit1(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, margin));
}

void TForm1::SetSpokenAddressHint(std::string_view spoken) {
    spokenAddressHint_ = WideText(spoken);
    if (annotations_) {
        annotations_->SetDescription(Edit1(), spokenAddressHint_);
    }
    SpeakChangeOfFocusedControl(Edit1(), spokenAddressHint_);
}

void TForm1::ShowMessage(std::string_view text) {
    ui::ShowMessage(window_, WideText(text));
}

void TForm1::ShowErrorBox(std::string_view text) {
    ui::ShowErrorBox(window_, WideText(text));
}

} // namespace ui
