// On a screen of another density the whole window scales with its text.
#include "tests/support/qt_test_environment.h"
#include "ui/form1.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Form1ScalingTest, OneAndAHalfTimesTheDensityGivesOneAndAHalfTimesTheWindow) {
    ui::TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_DOUBLE_EQ(form.devicePixelRatio(), 1.5);
    EXPECT_EQ(form.grab().size(), QSize(549, 138));
    EXPECT_EQ(form.findChild<QWidget*>("Button1")->grab().size(), QSize(134, 98));
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "1.5");
    testing_support::PrepareQtTestProcess();
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
