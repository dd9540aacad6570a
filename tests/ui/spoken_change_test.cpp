// What a screen reader says at once when a control's text changes: the new text when the
// control has the focus, and nothing when it has not, as a user on another control would
// expect. Qt 6.4 reports such a change in a form Orca cannot speak, so there the window
// shows screen readers a notification; later Qt reports the text itself, and the window
// shows none.
#include "tests/support/gui_observers.h"
#include "tests/support/qt_test_environment.h"
#include "ui/qt/form1.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Takes what Qt reports to screen readers while it lives, in place of the platform's
// accessibility bridge, and keeps the texts of the notifications that appear: a screen
// reader speaks each as it appears.
class TAnnouncements {
public:
    TAnnouncements() {
        current_ = this;
        previous_ = QAccessible::installUpdateHandler(&Take);
    }
    ~TAnnouncements() {
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }

    TAnnouncements(const TAnnouncements&) = delete;
    TAnnouncements& operator=(const TAnnouncements&) = delete;

    const QStringList& Notifications() const { return notifications_; }
    // The new descriptions of controls, which later Qt reports with their text.
    const QStringList& DescriptionChanges() const { return descriptions_; }
    void Clear() {
        notifications_.clear();
        descriptions_.clear();
    }

private:
    static void Take(QAccessibleEvent* event) {
        QAccessibleInterface* object = event->accessibleInterface();
        if (object == nullptr) {
            return;
        }
        if (event->type() == QAccessible::ObjectShow &&
            object->role() == QAccessible::Notification) {
            current_->notifications_.append(object->text(QAccessible::Name));
        } else if (event->type() == QAccessible::DescriptionChanged) {
            current_->descriptions_.append(object->text(QAccessible::Description));
        }
    }

    static inline TAnnouncements* current_ = nullptr;
    testing_support::TActiveAccessibility screenReaderRunning_;
    QAccessible::UpdateHandler previous_ = nullptr;
    QStringList notifications_;
    QStringList descriptions_;
};

// What the window announces itself: the new text on Qt 6.4, nothing on later Qt, whose
// own report of the change a screen reader speaks.
QStringList AnnouncedByTheWindow(const QStringList& texts) {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    return texts;
#else
    Q_UNUSED(texts);
    return {};
#endif
}

class SpokenChangeTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing_support::ShowActive(form_)); }
    void TearDown() override {
        testing_support::AfterItsLastFrame(form_, [this] { form_.hide(); });
        EXPECT_TRUE(testing_support::WaitUntil([this] { return form_.isHidden(); }, 5s));
    }

    template <typename Widget> Widget* Find(const char* name) {
        auto* widget = form_.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void PressKey(Qt::Key key) { QTest::keyClick(form_.windowHandle(), key); }

    ui::TForm1 form_;
};

TEST_F(SpokenChangeTest, ButtonCaptionIsAnnouncedOnlyWhileTheButtonHasTheFocus) {
    auto* button = Find<QPushButton>("Button1");
    auto* box = Find<QCheckBox>("CheckBox1");
    TAnnouncements announcements;

    // Ticking the box changes the caption to Start under the user's eyes, not their focus.
    box->setFocus();
    PressKey(Qt::Key_Space);
    ASSERT_TRUE(box->isChecked());
    EXPECT_EQ(announcements.Notifications(), QStringList());

    button->setFocus();
    PressKey(Qt::Key_Space);
    ASSERT_EQ(button->text(), "Stop");
    EXPECT_EQ(announcements.Notifications(), AnnouncedByTheWindow({"Stop"}));

    announcements.Clear();
    PressKey(Qt::Key_Space);
    EXPECT_EQ(announcements.Notifications(), AnnouncedByTheWindow({"Start"}));

    // Unticking the box while the button has the focus changes the caption there.
    announcements.Clear();
    box->toggle();
    EXPECT_EQ(button->text(), "Send");
    EXPECT_EQ(announcements.Notifications(), AnnouncedByTheWindow({"Send"}));
}

const QString kWellFormed = "A well formed address of the computer to wake";
const QString kForTheZeroAddress =
    "Not a well formed address, the packet would be for 00 00 00 00 00 00";
const QString kForTheLastByteZero =
    "Not a well formed address, the packet would be for 00 1b 21 3a 4f 00";

// The address field's hint is heard once the typing pauses, and only where it ended up:
// keys pressed one right after the other, as a fast typist's, say nothing on the way.
TEST_F(SpokenChangeTest, AddressHintIsAnnouncedOnceTheTypingPausesWhenItChanged) {
    auto* address = Find<QLineEdit>("Edit1");
    TAnnouncements announcements;
    address->setFocus();
    address->end(false);
    const auto typeThenPause = [&](std::initializer_list<Qt::Key> keys) {
        announcements.Clear();
        for (const Qt::Key key : keys) {
            PressKey(key);
        }
        EXPECT_EQ(announcements.DescriptionChanges(), QStringList()) << "before the pause";
        testing_support::ProcessEventsFor(ui::TForm1::kSpokenHintDelay + 500ms);
    };

    // Too short twice over: one warning. Two letters that are not digits: another.
    typeThenPause({Qt::Key_Backspace, Qt::Key_Backspace});
    EXPECT_EQ(announcements.DescriptionChanges(), QStringList{kForTheZeroAddress});
    EXPECT_EQ(announcements.Notifications(), AnnouncedByTheWindow({kForTheZeroAddress}));
    typeThenPause({Qt::Key_X, Qt::Key_Y});
    EXPECT_EQ(announcements.DescriptionChanges(), QStringList{kForTheLastByteZero});
    EXPECT_EQ(announcements.Notifications(), AnnouncedByTheWindow({kForTheLastByteZero}));

    // Through a warning of another address to a well-formed one: only the last is heard.
    typeThenPause({Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_5, Qt::Key_C});
    EXPECT_EQ(announcements.DescriptionChanges(), QStringList{kWellFormed});
    EXPECT_EQ(announcements.Notifications(), AnnouncedByTheWindow({kWellFormed}));
    // Back to where it was: nothing new to hear.
    typeThenPause({Qt::Key_Backspace, Qt::Key_C});
    EXPECT_EQ(announcements.DescriptionChanges(), QStringList());
    EXPECT_EQ(announcements.Notifications(), QStringList());

    // Changed from elsewhere, as by a program, the field says nothing until it is visited,
    // and then the new hint.
    announcements.Clear();
    Find<QPushButton>("Button1")->setFocus();
    address->setText("00-11-22-33-44-5");
    EXPECT_TRUE(testing_support::WaitUntil(
        [&] { return address->accessibleDescription() == kForTheZeroAddress; }, 5s));
    EXPECT_EQ(announcements.Notifications(), QStringList());
}

} // namespace
