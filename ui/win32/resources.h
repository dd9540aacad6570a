#pragma once

// Resources of the window, compiled into every program that shows it (form1.rc).
#define LANWAKE_ICON 1
