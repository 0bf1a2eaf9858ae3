// The errno value for the last Windows error, so that callers word failures as on other systems.
#pragma once

namespace qb::platform {

// Sets errno from GetLastError() and returns it.
int SetErrnoFromLastError();

}  // namespace qb::platform
