// Prints what is on the Windows desktop, for a test that drives lanwake.exe from outside
// with real keys: every visible top-level window with its class, title and owner, the
// controls in it with their texts and states, and the control that has the keyboard.
// One line each, tab-separated:
//   window HANDLE CLASS TITLE OWNER ENABLED
//   control HANDLE CLASS ID TEXT VISIBLE ENABLED CHECKED
//   focus HANDLE
// Line breaks in a text are written as \r and \n. A window that goes while it is read is
// left out whole.
#include "ui/win32/platform/wide_text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Field(const std::wstring& text) {
    std::string field;
    for (const char byte : ui::Utf8Text(text)) {
        if (byte == '\r') {
            field += "\\r";
        } else if (byte == '\n') {
            field += "\\n";
        } else if (byte == '\t') {
            field += "\\t";
        } else {
            field += byte;
        }
    }
    return field;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// The text of a window of another process, asked of that process.
std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    ::SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                          SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

std::string Line(const char* format, auto... values) {
    char line[4096];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

BOOL CALLBACK AddControl(HWND control, LPARAM lines) {
    const bool checkBox = ClassOf(control) == L"Button" &&
                          (::GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    *reinterpret_cast<std::string*>(lines) += Line(
        "control\t%p\t%s\t%d\t%s\t%d\t%d\t%d\n", static_cast<void*>(control),
        Field(ClassOf(control)).c_str(), ::GetDlgCtrlID(control), Field(TextOf(control)).c_str(),
        ::IsWindowVisible(control) ? 1 : 0, ::IsWindowEnabled(control) ? 1 : 0,
        checkBox && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    if (!::IsWindowVisible(window)) {
        return TRUE;
    }
    std::string lines =
        Line("window\t%p\t%s\t%s\t%p\t%d\n", static_cast<void*>(window),
             Field(ClassOf(window)).c_str(), Field(TextOf(window)).c_str(),
             static_cast<void*>(::GetWindow(window, GW_OWNER)), ::IsWindowEnabled(window) ? 1 : 0);
    ::EnumChildWindows(window, AddControl, reinterpret_cast<LPARAM>(&lines));
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &thread) &&
        thread.hwndFocus != nullptr && ::IsChild(window, thread.hwndFocus)) {
        lines += Line("focus\t%p\n", static_cast<void*>(thread.hwndFocus));
    }
    if (::IsWindow(window)) {
        std::fputs(lines.c_str(), stdout);
    }
    return TRUE;
}

} // namespace

int main() {
    ::EnumWindows(PrintWindow, 0);
    return 0;
}
