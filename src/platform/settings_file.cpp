#include <fstream>

#include "platform/fs.h"
#include "platform/registry_file.h"
#include "platform/registry_file_edit.h"
#include "platform/settings_remembered.h"
#include "platform/settings_text.h"

namespace qb::platform {

RememberedFolders ReadRememberedFolders(const std::string& settingsFile) {
  const std::optional<std::string> text = ReadSettingsText(settingsFile, nullptr);
  if (!text) return {};
  RememberedFolders folders;
  folders.dataDirectory =
      FindRegistryString(*text, kOwnSettingsKey, kRememberedDataDirectory).value_or("");
  folders.exportFolder =
      FindRegistryString(*text, kOwnSettingsKey, kRememberedExportFolder).value_or("");
  return folders;
}

bool RememberFolders(const std::string& settingsFile, const RememberedFolders& folders) {
  if (settingsFile.empty()) return false;
  std::string whyNot;
  const std::string text = ReadSettingsText(settingsFile, &whyNot).value_or("");
  // A file that is not read (a FIFO, a device, a huge file) is not replaced either.
  if (!whyNot.empty()) return false;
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
