// The files the process removes when a signal ends it before it could remove them itself (the
// named temporary of a save that is being written).
#pragma once
#include <string>

namespace qb::platform {

// The file is removed if the process is ended by the interrupt watcher's deadline.
void RemoveAtAbruptEnd(const std::string& path);
// The file is the program's own business again (renamed or removed).
void ForgetAtAbruptEnd(const std::string& path);
// Removes every file still named; called once, just before the process ends abruptly.
void RemoveFilesLeftBehind();

}  // namespace qb::platform
