/*
 * Returns the version constants compiled into the program, so never empty.
 */
#include "common/version.h"
#include "platform/version.h"

namespace qb::platform {

std::optional<FileVersion> ExecutableFileVersion() {
  return FileVersion{kVersionMajor, kVersionMinor, kVersionPatch, kVersionTweak};
}

}  // namespace qb::platform
