// Windows only: the DPI of the monitor a window is on, and the user-interface font at that DPI.
// The calls that know a window's own DPI are looked up at run time, so the program also starts on
// systems older than those that have them (there the system's DPI is used).
#pragma once
#include <windows.h>

namespace qb::winapp {

// The DPI of the window's monitor (96 at 100 %).
int WindowDpi(HWND window);

// The system's message font at the DPI; pixelHeight > 0 gives that height (of the 96-DPI
// design) instead of the system's. The caller deletes it (DeleteObject).
HFONT MakeUiFont(int dpi, int pixelHeight = 0, bool underline = false);

// The outer size of a window of that style whose client area has the size, at the DPI.
SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle, int dpi);

}  // namespace qb::winapp
