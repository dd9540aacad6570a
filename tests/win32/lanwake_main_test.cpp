// The program as a whole on Windows: it ends with 0 when its window is closed, and with 1,
// after saying why, when its window cannot be made.
#include "app/win32/lanwake_main.h"
#include "tests/win32/support/message_box_watcher.h"
#include "tests/win32/support/refused_buttons.h"
#include "ui/win32/platform/application_title.h"
#include "ui/win32/platform/wide_text.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Closes lanwake's window as the user does, once it is up.
void CALLBACK CloseForm1(HWND, UINT, UINT_PTR timer, DWORD) {
    if (const HWND form1 = ::FindWindowW(L"TForm1", nullptr); ::IsWindowVisible(form1)) {
        ::KillTimer(nullptr, timer);
        ::PostMessageW(form1, WM_CLOSE, 0, 0);
    }
}

TEST(LanwakeMainTest, EndsWithZeroWhenTheWindowIsClosed) {
    const testing_support::TMessageBoxWatcher boxes;
    const UINT_PTR closer = ::SetTimer(nullptr, 0, 50, CloseForm1);
    EXPECT_EQ(app::LanwakeMain(SW_SHOWNORMAL), 0);
    ::KillTimer(nullptr, closer);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(::FindWindowW(L"TForm1", nullptr), nullptr);
}

TEST(LanwakeMainTest, WindowThatCannotBeMadeIsReportedAndEndsWithOne) {
    const testing_support::TMessageBoxWatcher boxes;
    int status = 0;
    {
        const testing_support::TForm1ButtonsRefused refused;
        status = app::LanwakeMain(SW_SHOWNORMAL);
    }
    EXPECT_EQ(status, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].errorIcon);
    EXPECT_EQ(boxes.Boxes()[0].title, ui::ApplicationTitle());
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"CreateWindowExW", 0), 0u)
        << ui::Utf8Text(boxes.Boxes()[0].text);
    EXPECT_EQ(::FindWindowW(L"TForm1", nullptr), nullptr);
}

} // namespace
