/*
 * Settles where the import log is kept. ImportLogFolder chooses from its arguments alone,
 * ImportLogPlace supplies them for the running system and adds the file name, and
 * DefaultImportLogPath also makes the folder.
 */
#include "run/import_log_path.h"

#include "log/import_log.h"
#include "platform/fs.h"

namespace qb {

std::string ImportLogFolder(bool besideProgram, const std::string& programDir,
                            bool programDirWritable, const std::string& stateDir) {
  std::string dir = besideProgram && programDirWritable ? programDir : stateDir;
  // The folder must end in a separator because ImportLogPlace appends the bare file name to it.
  if (!platform::EndsWithSeparator(dir)) dir += platform::kPathSeparator;
  return dir;
}

std::string ImportLogPlace() {
  const std::string programDir = platform::ExecutableDir();
  const bool writable = platform::kFilesBesideProgram && platform::IsWritableDir(programDir);
  return ImportLogFolder(platform::kFilesBesideProgram, programDir, writable,
                         platform::UserStateDir()) +
         kLogFileName;
}

std::string DefaultImportLogPath() {
  std::string path = ImportLogPlace();
  platform::MakeDirectories(platform::FolderOf(path));
  return path;
}

}  // namespace qb
