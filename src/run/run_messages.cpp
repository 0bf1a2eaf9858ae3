/*
 * Builds the warning texts from the paths and choices handed in and returns them; the caller does
 * the showing. Sentences are parted by two spaces, so each optional piece (the suggestion, the
 * reasons, the closing advice) brings its own two in front, and one left out leaves no gap.
 */
#include "run/run_messages.h"

#include "platform/fs.h"

namespace qb {

namespace {

constexpr const char* kTryAgain = "  Select another path, then try again.";

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string DidYouMean(const std::optional<std::string>& suggestion) {
  return suggestion ? "  Did you mean " + Quoted(*suggestion) + "?" : std::string();
}

// Separators go in front of each path but the first, " and " before the last: three places give
// "a", "b" and "c", two give "a" and "b", an empty list gives empty text.
std::string Joined(const std::vector<std::string>& places) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0) text += i + 1 == places.size() ? " and " : ", ";
    text += Quoted(places[i]);
  }
  return text;
}

}  // namespace

std::string ExportFolderMissingMessage(const std::string& exportFile) {
  const std::string folder = platform::FolderOf(exportFile);
  return "The export folder " + Quoted(folder.empty() ? exportFile : folder) + " does not exist." +
         kTryAgain;
}

std::string DataDirectoryMessage(const DataDirChoice& dataDir,
                                 const std::optional<std::string>& suggestion) {
  if (dataDir.path.empty()) {
    // With no place to name, the longer text would read "(looked in )", so the short one is used.
    if (dataDir.chosen || dataDir.setting.lookedIn.empty()) {
      return "No data directory was given.  Select the folder that holds one folder per "
             "collection, then try again.";
    }
    std::string notRead;
    for (const std::string& why : dataDir.setting.notRead) notRead += "  " + why;
    return "No data directory was given, and none is saved (looked in " +
           Joined(dataDir.setting.lookedIn) + ")." + notRead +
           "  Select the folder that holds one folder per collection, then try again.";
  }
  const std::string from = dataDir.chosen
                               ? std::string()
                               : ", the one saved in " + SettingPlaceText(dataDir.setting) + ",";
  // Anything that exists here is called no folder, a real folder too: call this only once the
  // directory check has failed.
  const bool isFile = platform::KindOf(dataDir.path) != platform::PathKind::Missing;
  return "The data directory " + Quoted(dataDir.path) + from +
         (isFile ? " is not a folder." : " does not exist.") + DidYouMean(suggestion) + kTryAgain;
}

std::string NoCollectionsMessage(const std::string& dataDirectory,
                                 const std::optional<std::string>& suggestion) {
  return "No collection files (_COLL.QB4) were found in the folders of the data directory " +
         Quoted(dataDirectory) + ", so no export file was written." +
         (suggestion
              ? DidYouMean(suggestion)
              : std::string(
                    "  Select the folder that holds one folder per collection, then try again."));
}

}  // namespace qb
