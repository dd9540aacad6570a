#pragma once

#include <windows.h>

namespace ui {

// Keeps a single-line edit control's text in the middle of its height, as in Windows' own
// dialogs, whose fields are as high as their text needs: the space the text leaves is
// shared above and below it, at every font and size, and still takes clicks and the
// field's background. For the life of the control.
void CentreTextVertically(HWND edit);

} // namespace ui
