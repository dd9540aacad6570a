#pragma once

#include "ui/form1_behaviour.h"
#include "ui/qt/platform/repeat_timer.h"

#include <QTimer>
#include <QWidget>

#include <chrono>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ui {

// The program's one window on Qt: it draws what TForm1Behaviour tells it and reports its
// events there.
class TForm1 : public QWidget, private TForm1Frontend {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kRepeatPeriod = TForm1Behaviour::kRepeatPeriod;
    static constexpr std::chrono::milliseconds kSpokenHintDelay = TForm1Behaviour::kSpokenHintDelay;

    explicit TForm1(std::chrono::milliseconds repeatPeriod = kRepeatPeriod,
                    wake::TSocketApi& sockets = wake::SystemSockets(), QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string Edit1Text() const override;
    bool CheckBox1Checked() const override;
    void SetEdit2Enabled(bool enabled) override;
    void SetButton1Caption(std::string_view caption, std::string_view help) override;
    bool StartTimer1() override;
    void StopTimer1() noexcept override;
    void StartSpokenHintDelay(std::chrono::milliseconds delay) override;
    void ShowAddressWarning(std::string_view hint) override;
    void SetSpokenAddressHint(std::string_view spoken) override;
    void ShowMessage(std::string_view text) override;
    void ShowErrorBox(std::string_view text) override;
    // The warning's text as a tool tip below the controls, while Edit1 has the focus.
    void ShowAddressNote();

    QLineEdit* const Edit1;
    QPushButton* const Button1;
    QCheckBox* const CheckBox1;
    QLineEdit* const Edit2;
    TRepeatTimer Timer1;
    QAction* const addressWarning_;
    QTimer spokenHintDelay_;
    TForm1Behaviour behaviour_; // last: the window it acts on exists before it
};

} // namespace ui
