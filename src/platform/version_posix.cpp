#include "platform/version.h"

namespace qb::platform {

std::optional<FileVersion> ExecutableFileVersion() {
  return FileVersion{QB_VERSION_MAJOR, QB_VERSION_MINOR, QB_VERSION_PATCH, QB_VERSION_TWEAK};
}

}  // namespace qb::platform
