#include "run/import_log_path.h"

#include "log/import_log.h"
#include "platform/fs.h"

namespace qb {

std::string DefaultImportLogPath() {
  std::string dir = platform::ExecutableDir();
  if (!platform::IsWritableDir(dir)) {
    dir = platform::UserStateDir();
    platform::MakeDirectories(dir);
  }
  if (!platform::EndsWithSeparator(dir)) dir += platform::kPathSeparator;
  return dir + kLogFileName;
}

}  // namespace qb
