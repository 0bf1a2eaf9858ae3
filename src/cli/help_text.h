// The text of --help: usage, options, examples and exit statuses, within 80 columns whatever the
// user's folders (defaults are written as ~/... or %LOCALAPPDATA%\..., never expanded).
#pragma once
#include <string>

namespace qb::cli {

// forWindows: the text of the Windows program (its folders, paths and exit statuses); else that
// of the Linux one.
std::string HelpText(bool forWindows);

}  // namespace qb::cli
