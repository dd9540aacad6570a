// The small platform layer under the Win32 window: the title of its boxes, and where each
// box goes.
#include "tests/win32/support/message_box_watcher.h"
#include "tests/win32/support/window_messages.h"
#include "ui/win32/platform/application_title.h"
#include "ui/win32/platform/message_boxes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;

struct TitleCase {
    const char* name;
    friend void PrintTo(const TitleCase& row, std::ostream* out) { *out << row.name; }
    std::wstring executablePath;
    std::wstring title;
};

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, FileNameUpToTheFirstDotWithTheRestLowerCased) {
    EXPECT_EQ(ui::ApplicationTitle(GetParam().executablePath), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ApplicationTitleTest,
    testing::Values(TitleCase{"Plain", L"C:\\Program Files\\lanwake\\lanwake.exe", L"lanwake"},
                    TitleCase{"FirstLetterKeepsItsCase", L"C:\\Tools\\LanWake.exe", L"Lanwake"},
                    TitleCase{"AllUpperCase", L"D:\\LANWAKE.EXE", L"Lanwake"},
                    TitleCase{"UpToTheFirstDot", L"C:\\Temp\\Wake.On.Lan.exe", L"Wake"},
                    TitleCase{"DotInTheFolderDoesNotCount", L"C:\\a.b\\lanwake.exe", L"lanwake"},
                    TitleCase{"ForwardSlashes", L"C:/Tools/LanWake.exe", L"Lanwake"},
                    TitleCase{"LeadingDot", L"C:\\Temp\\.hidden", L""},
                    TitleCase{"NonAscii", L"C:\\Temp\\\u00c9VEIL.exe", L"\u00c9veil"}),
    [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

TEST(ApplicationTitleTest, OfTheRunningProgramComesFromItsExecutable) {
    EXPECT_EQ(ui::ApplicationTitle(), L"win32_ui_tests");
}

TEST(MessageBoxTest, BoxOpenedOverABoxBelongsToItAndBothCloseInTurn) {
    const HWND window = ::CreateWindowExW(0, L"Static", L"Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                          0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    testing_support::TMessageBoxWatcher boxes;
    bool openedAbove = false;
    boxes.KeepOpenUntil([&] { return openedAbove; });
    boxes.OnEachBox([&](HWND) {
        if (!openedAbove) {
            openedAbove = true;
            ui::ShowErrorBox(window, L"above");
        }
    });
    ui::ShowMessage(window, L"p");
    ::DestroyWindow(window);

    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].owner, window);
    EXPECT_FALSE(boxes.Boxes()[0].hasIcon);
    EXPECT_EQ(boxes.Boxes()[1].text, L"above");
    EXPECT_TRUE(boxes.Boxes()[1].errorIcon);
    EXPECT_NE(boxes.Boxes()[1].owner, window) << "the box above belongs to the box under it";
    EXPECT_NE(boxes.Boxes()[1].owner, nullptr);
    EXPECT_TRUE(testing_support::WaitUntil(
        [] { return testing_support::TMessageBoxWatcher::OpenBoxes().empty(); }, 5s));
}

} // namespace
