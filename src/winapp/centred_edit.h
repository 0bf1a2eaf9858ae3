// Windows only: a one-line edit box taller than its text, with the text in the middle of its
// height. The system's box draws a single line at its top; the room above and below the line is
// made part of the box's frame instead, painted in the box's background.
#pragma once
#include <windows.h>

namespace qb::winapp {

// From now on the box keeps its line vertically centred, whatever its height and font.
void CentreTextVertically(HWND edit);

}  // namespace qb::winapp
