// The data directory as the user gives it outside the folder picker: typed or pasted into the
// Import Path box, dropped onto the window, or named on the command line.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qb::window {

// The typed text with its line breaks taken out and, where the whole text stands in double
// quotes (as a copied path often does), without them. Blanks are kept: a name may end with one.
std::string CleanTypedPath(const std::string& text);

// The first dropped path that names a folder, with a trailing separator added where it has none
// (as the folder picker's choice gets one); nothing when none of them is a folder.
std::optional<std::string> DroppedFolder(const std::vector<std::string>& paths);

// The folder the program was started with: the first argument after the program's name, or the
// one after a "--"; empty when there is none.
std::string FolderArgument(const std::vector<std::string>& arguments);

}  // namespace qb::window
