// The Windows dialog of What was lost: the line that says where the report was written, the whole
// report read-only in a fixed-width font (scrolled both ways, each entry on its line), Open
// Folder and Close.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace qb::winapp {

// The dialog's controls, for the tests (Close is IDOK).
enum LossReportControl : int {
  kLossIntroId = 300,
  kLossTextId,
  kLossOpenFolderId,
};

struct LossReportBoxSettings {
  std::string intro;
  std::string report;                        // lines ended by '\n'
  std::function<void(HWND box)> openFolder;  // Open Folder was clicked (messages over the box)
  std::function<void(HWND box)> onShown;     // once its controls are set (tests)
};

// Shows the dialog modally over the owner and returns when it is closed.
void ShowLossReportBox(HWND owner, const LossReportBoxSettings& settings);

}  // namespace qb::winapp
