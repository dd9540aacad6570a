// The floor for start-up time and memory on Windows: the window that lanwake shows, with
// its caption, size, font and four standard controls in their places, built as lanwake
// is, and nothing behind it.
#include <windows.h>

#include <commctrl.h>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TForm1";
    ::RegisterClassExW(&windowClass);

    const UINT dpi = ::GetDpiForSystem();
    const auto scaled = [dpi](int value) {
        return ::MulDiv(value, static_cast<int>(dpi), 96);
    };
    RECT frame{0, 0, scaled(366), scaled(92)};
    ::AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
    const HWND form1 = ::CreateWindowExW(
        0, L"TForm1", L"Form1", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    const HFONT font = ::CreateFontW(-scaled(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    const struct {
        const wchar_t* className;
        const wchar_t* text;
        DWORD style;
        DWORD extendedStyle;
        int left, top, width, height;
    } controlsOfTheWindow[] = {
        {WC_EDITW, L"00-1b-21-3a-4f-5c", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8, 8, 201,
         21},
        {WC_BUTTONW, L"Send", WS_TABSTOP | BS_PUSHBUTTON, 0, 224, 8, 89, 65},
        {WC_BUTTONW, L"CheckBox1", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 8, 48, 89, 25},
        {WC_EDITW, L"3000", WS_TABSTOP | ES_AUTOHSCROLL | WS_DISABLED, WS_EX_CLIENTEDGE, 120, 48,
         89, 21},
    };
    for (const auto& control : controlsOfTheWindow) {
        const HWND handle = ::CreateWindowExW(
            control.extendedStyle, control.className, control.text,
            WS_CHILD | WS_VISIBLE | control.style, scaled(control.left), scaled(control.top),
            scaled(control.width), scaled(control.height), form1, nullptr, instance, nullptr);
        ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    ::ShowWindow(form1, showCommand);

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(form1, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    ::DeleteObject(font);
    return 0;
}
