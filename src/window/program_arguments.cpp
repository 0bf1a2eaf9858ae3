/*
 * Chooses between help, version and the window by the first argument after the program's name
 * alone, and supplies the two texts; an option placed later has no effect on the choice.
 */
#include "window/program_arguments.h"

namespace qb::window {

ProgramRequest RequestOf(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return ProgramRequest::Window;
  const std::string& first = arguments[1];
  if (first == "-h" || first == "--help") return ProgramRequest::Help;
  if (first == "-V" || first == "--version") return ProgramRequest::Version;
  // A folder, a "--" and an unknown option all lead to the window; FolderArgument reads the same
  // list for the folder.
  return ProgramRequest::Window;
}

std::string ProgramHelpText() {
  return R"(Usage: qb5to7-gui [DATA_DIR]
       qb5to7-gui -- DATA_DIR

Opens the window that converts a version-5 data directory into one XML export
file for version 7.1 or later.  DATA_DIR, when given, is the data directory
the window starts with; a folder whose name begins with - goes after --.

  -h, --help     tell these options, and open no window
  -V, --version  tell the version, and open no window

The same conversion without a window: qb5to7 (see qb5to7 --help).
)";
}

std::string ProgramVersionText(const std::string& version) { return "qb5to7-gui " + version; }

}  // namespace qb::window
