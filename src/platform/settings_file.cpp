#include <fstream>
#include <sstream>

#include "platform/fs.h"
#include "platform/registry_file.h"
#include "platform/registry_file_edit.h"
#include "platform/settings_remembered.h"

namespace qb::platform {

RememberedFolders ReadRememberedFolders(const std::string& settingsFile) {
  std::ifstream in(settingsFile, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  RememberedFolders folders;
  folders.dataDirectory = FindRegistryString(text.str(), kOwnSettingsKey, kRememberedDataDirectory).value_or("");
  folders.exportFolder = FindRegistryString(text.str(), kOwnSettingsKey, kRememberedExportFolder).value_or("");
  return folders;
}

bool RememberFolders(const std::string& settingsFile, const RememberedFolders& folders) {
  if (settingsFile.empty()) return false;
  std::string text;
  if (std::ifstream in{settingsFile, std::ios::binary}) {
    std::stringstream old;
    old << in.rdbuf();
    text = old.str();
  }
  const std::string folder = FolderOf(settingsFile);
  if (!folder.empty() && !DirectoryExists(folder) && !MakeDirectories(folder)) return false;
  const std::string updated = SetRegistryStrings(text, kOwnSettingsKey,
                                                 {{kRememberedDataDirectory, folders.dataDirectory},
                                                  {kRememberedExportFolder, folders.exportFolder}});
  const std::string part = settingsFile + ".new";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << updated;
    out.flush();
    if (!out) {
      out.close();
      RemoveFileQuietly(part);
      return false;
    }
  }
  if (ReplaceFile(part, settingsFile)) return true;
  RemoveFileQuietly(part);
  return false;
}

}  // namespace qb::platform
