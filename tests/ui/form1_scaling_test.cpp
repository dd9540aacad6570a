// On a denser screen, or at a larger scale, the whole window grows with its text, and the
// window and both boxes show every text whole. ctest runs this once for each setting
// (QT_SCALE_FACTOR, or Xft.dpi on X11), with LANWAKE_EXPECTED_SCALE the device pixel
// ratio the setting should give.
#include "tests/support/gui_observers.h"
#include "ui/qt/form1.h"
#include "ui/qt/platform/message_boxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

double ExpectedScale() {
    return qEnvironmentVariable("LANWAKE_EXPECTED_SCALE").toDouble();
}

QSize Scaled(QSize size) {
    return {qRound(size.width() * ExpectedScale()), qRound(size.height() * ExpectedScale())};
}

// The size a control needs to show its whole text, as its style works it out.
QSize NeededForText(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Frame, Qt's fixed margin of 2 on each side, and the text itself.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const int textWidth = edit->fontMetrics().horizontalAdvance(edit->text());
        return {textWidth + 2 * (frame + 2), edit->fontMetrics().height() + 2 * frame};
    }
    if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && label->wordWrap()) {
        return {0, label->heightForWidth(label->width())};
    }
    return control->sizeHint();
}

void ExpectEveryTextWhole(QWidget& window) {
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool hasText = qobject_cast<QLineEdit*>(control) != nullptr ||
                             qobject_cast<QAbstractButton*>(control) != nullptr ||
                             (qobject_cast<QLabel*>(control) != nullptr &&
                              !qobject_cast<QLabel*>(control)->text().isEmpty());
        if (!hasText || !control->isVisible()) {
            continue;
        }
        const QSize needed = NeededForText(control);
        const std::string name = window.windowTitle().toStdString() + "/" +
                                 control->metaObject()->className() + " " +
                                 control->objectName().toStdString();
        EXPECT_GE(control->width(), needed.width()) << name;
        EXPECT_GE(control->height(), needed.height()) << name;
    }
}

TEST(Form1ScalingTest, TheWindowGrowsAsAWholeAndShowsEveryTextWhole) {
    ASSERT_GT(ExpectedScale(), 1.0) << "LANWAKE_EXPECTED_SCALE is not set";
    ui::TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_DOUBLE_EQ(form.devicePixelRatio(), ExpectedScale());
    EXPECT_EQ(form.grab().size(), Scaled({366, 92}));
    EXPECT_EQ(form.findChild<QWidget*>("Button1")->grab().size(), Scaled({89, 65}));
    ExpectEveryTextWhole(form);
}

TEST(Form1ScalingTest, BothBoxesShowTheirTextWhole) {
    testing_support::TModalBoxWatcher boxes;
    std::size_t checked = 0;
    boxes.OnEachBox([&](QMessageBox& box) {
        EXPECT_DOUBLE_EQ(box.devicePixelRatio(), ExpectedScale());
        ExpectEveryTextWhole(box);
        ++checked;
    });
    ui::ShowMessage(nullptr, QStringLiteral("p"));
    ui::ShowErrorBox(nullptr, "Socket Error # 101\r\nNetwork is unreachable.");
    EXPECT_EQ(checked, 2u);
}

} // namespace
