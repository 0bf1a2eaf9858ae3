// What the window program is asked on its command line before a window opens: its help or its
// version, told on standard output (in a message box on Windows), or the window itself, with the
// folder argument of path_input.h.
#pragma once
#include <string>
#include <vector>

namespace qb::window {

enum class ProgramRequest { Window, Help, Version };

// arguments[0] is the program's name; -h, --help, -V and --version as the first argument ask for
// the help and the version (a folder of such a name goes after "--").
ProgramRequest RequestOf(const std::vector<std::string>& arguments);

// The help of qb5to7-gui, within 80 columns.
std::string ProgramHelpText();
// "qb5to7-gui 1.0.0.1".
std::string ProgramVersionText(const std::string& version);

}  // namespace qb::window
