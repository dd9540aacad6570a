#pragma once

#include <array>
#include <string_view>

// The window's fixed layout, its controls and their texts, described once for the window
// of every desktop. Sizes and positions are in pixels at 96 dots per inch, for a text
// height of 13 pixels; each window scales them with the screen's density.
namespace ui::form1_layout {

struct TRect {
    int left;
    int top;
    int width;
    int height;
};

struct TControl {
    std::string_view name;
    TRect bounds;
    std::string_view text;
    // What a tool tip shows over the control; none when empty.
    std::string_view toolTip;
    // What screen readers call the control, where its text does not say it; and what they
    // say after its name and role.
    std::string_view accessibleName;
    std::string_view accessibleDescription;
};

inline constexpr std::string_view kCaption = "Form1";
// The client area's size, which is also its smallest: the user may make the window larger,
// never so small that a control is cut off. Larger or maximised, the controls keep their
// places, as the layout is fixed.
inline constexpr int kClientWidth = 366;
inline constexpr int kClientHeight = 92;
inline constexpr std::string_view kFontName = "MS Sans Serif";
inline constexpr int kFontPixelHeight = 11;
inline constexpr int kDesignDotsPerInch = 96;

// The default address, of one machine, as the wake library reads it.
inline constexpr TControl kEdit1{
    "Edit1",
    {8, 8, 201, 21},
    "00-1b-21-3a-4f-5c",
    "Hardware (MAC) address of the computer to wake, in the form 00-11-22-33-44-55, with "
    "any one character between the pairs",
    "Hardware address",
    {}, // the spoken hint, which follows the text
};
inline constexpr TControl kButton1{
    "Button1", {224, 8, 89, 65}, "Send", {}, {}, {}, // help follows the caption
};
inline constexpr TControl kCheckBox1{
    "CheckBox1",
    {8, 48, 89, 25},
    "CheckBox1",
    "Repeat: send one packet every second until stopped",
    "CheckBox1, repeat every second",
    "Send one packet every second until stopped",
};
// Disabled until repeat mode; nothing reads it.
inline constexpr TControl kEdit2{
    "Edit2",          {120, 48, 89, 21},
    "3000",           "Not used: the repeat period is always one second",
    "Unused setting", "Not used, the repeat period is always one second",
};

// Where the address warning's text shows while the address field has the keyboard focus,
// for those who reach the field without the mouse: its top left corner, below every
// control, so that it covers none while they type.
inline constexpr int kAddressNoteLeft = 8;
inline constexpr int kAddressNoteTop = 77;

// In the order Tab goes through them.
inline constexpr std::array<const TControl*, 4> kTabOrder{&kEdit1, &kButton1, &kCheckBox1, &kEdit2};

} // namespace ui::form1_layout
