/*
 * Keeps the remembered folders and the export check as string values under one key of a
 * registry-text file. The readers parse the text anew on each call, so nothing is cached. The
 * writers go through SetOwnStrings, which reads the whole file, edits the text in memory, writes
 * it beside the original and then swaps it in.
 */
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// The values set under our key, the file's other keys and lines kept; the file is replaced only
// by a complete new text.
bool SetOwnStrings(const std::string& settingsFile,
                   const std::vector<std::pair<std::string, std::string>>& values) {
  if (settingsFile.empty()) return false;
  std::string whyNot;
  // A missing file gives empty text and an empty whyNot, so a first save starts from nothing and
  // still goes on.
  const std::string text = ReadSettingsText(settingsFile, &whyNot).value_or("");
  // A file that is not read (a FIFO, a device, a huge file) is not replaced either.
  if (!whyNot.empty()) return false;
  const std::string folder = FolderOf(settingsFile);
  if (!folder.empty() && !DirectoryExists(folder) && !MakeDirectories(folder)) return false;
  const std::string updated = SetRegistryStrings(text, kOwnSettingsKey, values);
  const std::string part = settingsFile + ".new";
  {
    // The stream lives only in this block, so the file is closed before ReplaceFile takes it.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << updated;
    // Flushed before the test, so that a write error still held back in the buffer, as on a full
    // disk, shows in the stream's state.
    out.flush();
    if (!out) {
      // Some systems refuse to remove a file that is still open.
      out.close();
      RemoveFileQuietly(part);
      return false;
    }
  }
  if (ReplaceFile(part, settingsFile)) return true;
  RemoveFileQuietly(part);
  return false;
}

}  // namespace

bool RememberFolders(const std::string& settingsFile, const RememberedFolders& folders) {
  return SetOwnStrings(settingsFile, {{kRememberedDataDirectory, folders.dataDirectory},
                                      {kRememberedExportFolder, folders.exportFolder}});
}

bool ReadCheckExportOption(const std::string& settingsFile) {
  const std::optional<std::string> text = ReadSettingsText(settingsFile, nullptr);
  return text && FindRegistryString(*text, kOwnSettingsKey, kRememberedCheckExport) == "1";
}

bool RememberCheckExportOption(const std::string& settingsFile, bool on) {
  return SetOwnStrings(settingsFile, {{kRememberedCheckExport, on ? "1" : "0"}});
}

}  // namespace qb::platform
