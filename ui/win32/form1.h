#pragma once

#include "ui/form1_behaviour.h"
#include "ui/win32/platform/timer_api.h"
#include "ui/win32/platform/window_accessibility.h"

#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>

namespace ui {

// The program's one window on Windows, of Win32's standard controls: it draws what
// TForm1Behaviour tells it and reports its events there. It follows the dots per inch of
// the screen it is on, as a program that says so in its manifest is told them. Its keys
// work as a dialog box's once its messages go through DispatchWindowMessage.
class TForm1 final : private TForm1Frontend {
public:
    static constexpr std::chrono::milliseconds kRepeatPeriod = TForm1Behaviour::kRepeatPeriod;

    // The controls' identifiers, from 100: Enter and Escape come to a window as commands
    // IDOK (1) and IDCANCEL (2), which must be no control of it.
    enum ControlId : int { kEdit1 = 100, kButton1, kCheckBox1, kEdit2, kAddressWarning };

    // Throws std::system_error when Windows does not make the window.
    explicit TForm1(std::chrono::milliseconds repeatPeriod = kRepeatPeriod,
                    wake::TSocketApi& sockets = wake::SystemSockets(),
                    TTimerApi& timers = SystemTimers());
    ~TForm1() override;

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Null once the window is closed.
    HWND Handle() const { return window_; }

private:
    struct TDeleteFont {
        void operator()(HFONT font) const { ::DeleteObject(font); }
    };
    using TFont = std::unique_ptr<std::remove_pointer_t<HFONT>, TDeleteFont>;

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND Control(ControlId id) const { return ::GetDlgItem(window_, id); }
    HWND Edit1() const { return Control(kEdit1); }
    HWND Button1() const { return Control(kButton1); }
    HWND CheckBox1() const { return Control(kCheckBox1); }
    HWND Edit2() const { return Control(kEdit2); }
    void HandleCommand(int control, int notification);
    TFont CreateWindowFont() const;
    void CreateControls();
    void CreateToolTips();
    void Annotate();
    std::wstring ToolTipText(HWND control) const;
    RECT AddressWarningBounds() const;
    void SetWindowIcons() const;
    // Font, sizes, positions and icons for the window's new dots per inch.
    void ScaleToDpi();
    int Scaled(int designPixels) const;
    void DrawAddressWarning(const DRAWITEMSTRUCT& item) const;
    void KeepEdit1TextClearOfTheWarning() const;
    // The warning's text in a tip below the controls, while Edit1 has the focus.
    void ShowAddressNote() const;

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

    const std::chrono::milliseconds repeatPeriod_;
    TTimerApi& timers_;
    HWND window_ = nullptr;
    HWND addressWarning_ = nullptr;
    HWND toolTips_ = nullptr;
    HWND addressNote_ = nullptr;
    HWND focusedControl_ = nullptr; // while the window is inactive
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    TFont font_;
    std::wstring button1Help_;
    std::wstring toolTipText_; // of the tip showing now
    bool created_ = false;     // the controls' notifications count from then on
    std::wstring spokenAddressHint_;
    std::optional<TAccessibleAnnotations> annotations_;
    TForm1Behaviour behaviour_;
};

} // namespace ui
