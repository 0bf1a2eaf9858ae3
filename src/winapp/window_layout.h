// Where the Windows main window's controls stand for a client size and a monitor's DPI: at the
// design size where the old window had them (and the Qt window has them), the log box taking the
// room when the window is resized. Pure arithmetic, so it is tested without a window.
#pragma once
#include "window/placement.h"

namespace qb::winapp {

// The controls' rectangles in the client area, in physical pixels.
struct ControlRects {
  window::Rect dataDirLabel, dataDirBox, browseDataDir, findStores, storeNote;
  window::Rect exportLabel, exportBox, browseExport;
  window::Rect logLabel, logBox, checkExport, whatWasLost, progressBar, buttonPanel;
  window::Rect go, cancel, done, openExportDir, about;
};

// A length of the 96-DPI design at this DPI, rounded.
int Scaled(int length, int dpi);

// labelWidth: the widest label's text in the window's font, in pixels; a label wider than the
// design's column moves the boxes to the right of it.
ControlRects LayOut(int clientWidth, int clientHeight, int dpi, int labelWidth = 0);

// The least client size at which every control keeps its size and the log box some room.
window::Size LeastClientSize(int dpi);

}  // namespace qb::winapp
