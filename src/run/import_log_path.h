// Where the import log is kept.
#pragma once
#include <string>

namespace qb {

// The folder of the import log: the program's folder where the system keeps a program's files
// beside it (besideProgram) and that folder can be written, else the user's state folder.
std::string ImportLogFolder(bool besideProgram, const std::string& programDir,
                            bool programDirWritable, const std::string& stateDir);

// "importlog.txt" in that folder for this system: on Windows beside the program when its folder
// can be written, else in %LOCALAPPDATA%\qb5to7\; elsewhere always in the state folder
// ($XDG_STATE_HOME/qb5to7/, else ~/.local/state/qb5to7/). Nothing is made.
std::string ImportLogPlace();
// The same, its folder made when missing (at start-up, before the log is opened).
std::string DefaultImportLogPath();

}  // namespace qb
