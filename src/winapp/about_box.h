// The Windows about box: a small fixed dialog with the program's icon, name and version, the
// maker's notice and the link to the maker's web page.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "platform/version.h"

namespace qb::winapp {

// The about box's controls, for the tests.
enum AboutControl : int {
  kAboutIconId = 200,
  kAboutProductId,
  kAboutVersionId,  // set each time the box is shown
  kAboutCopyrightId,
  kAboutMemoId,
  kAboutLinkId,
};

struct AboutBoxSettings {
  platform::FileVersion version;
  std::function<void(const std::string& address)> openUrl;  // the link was clicked
  std::function<void(HWND box)> onShown;                    // once its controls are set (tests)
};

// Shows the box modally over the owner and returns when it is closed.
void ShowAboutBox(HWND owner, const AboutBoxSettings& settings);

}  // namespace qb::winapp
