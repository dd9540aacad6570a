#pragma once

#include "ui/platform/repeat_timer.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

class QAction;

// Laid out in form1.ui, whose generated header only form1.cpp includes: moc reads this
// header while uic may still be writing that one, and what moc writes, so the program,
// would then differ with which of the two came first.
namespace Ui {
class TForm1;
}

namespace ui {

// The program's one window. Its mode is the check state of CheckBox1 and whether it
// repeats is the enabled flag of Timer1; Button1's caption follows the two.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kRepeatPeriod{1000};
    // How long the typing in the address field pauses before screen readers hear what
    // the field now holds.
    static constexpr std::chrono::milliseconds kSpokenHintDelay{500};

    explicit TForm1(std::chrono::milliseconds repeatPeriod = kRepeatPeriod,
                    QWidget* parent = nullptr);
    ~TForm1() override;

    void CheckBox1Click();
    void Button1Click();
    void Timer1Timer();

protected:
    // The timer goes with the window: no tick follows the close, not even one queued.
    // While a box is open, the window takes no input, its close included.
    void closeEvent(QCloseEvent* event) override;

private:
    void SendWakePacketForEdit1() const;
    // Sets the caption with the help that says what the button does under it.
    void SetButton1Caption(const QString& caption);
    void ShowAddressWarning();
    void SpeakAddressHint();

    const std::unique_ptr<Ui::TForm1> ui_;
    TRepeatTimer Timer1;
    QAction* addressWarning_ = nullptr;
    QTimer spokenHintDelay_;
};

} // namespace ui
