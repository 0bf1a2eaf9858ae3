#include "run/output_paths.h"

#include <cerrno>
#include <cstring>

#include "platform/fs.h"
#include "platform/output_folder.h"

namespace qb {

namespace {

std::string Again() { return ".  Select another path, then try again."; }

std::string InsideWarning(const char* what, const std::string& path,
                          const std::string& dataDirectory) {
  return std::string(what) + " \"" + path + "\" lies inside the data directory \"" + dataDirectory +
         "\", which is never written" + Again();
}

std::string UnknownWarning(const char* what, const std::string& path,
                           const std::string& dataDirectory, const std::string& why) {
  // `what` begins with "The ".
  return "Whether the " + std::string(what).substr(4) + " \"" + path +
         "\" lies inside the data directory \"" + dataDirectory + "\" cannot be found (" + why +
         "), and the data directory is never written" + Again();
}

std::string SecondNameWarning(const char* what, const std::string& path,
                              const std::string& dataDirectory) {
  return std::string(what) + " \"" + path +
         "\" is a file of more than one name on the disk of the data directory \"" + dataDirectory +
         "\", so it may be one of its files, which are never written" + Again();
}

// What the export at the path would write into, checked against the store; the refusal, if
// any. The target, its folder opened, is kept in `target`; none is kept where its folder does
// not open (the write then fails with the system's reason).
std::optional<std::string> CheckOutput(const char* what, const std::string& path,
                                       const std::string& dataDirectory,
                                       const platform::StoreFolder* store,
                                       std::optional<ExportTarget>* target,
                                       bool* liesInside = nullptr) {
  const auto resolved = platform::ResolveForWriting(path);
  if (!resolved) {
    if (store == nullptr) return std::nullopt;  // left to the write, which fails the same way
    return UnknownWarning(what, path, dataDirectory, std::strerror(errno));
  }
  std::string why;
  auto folder = platform::OutputFolder::Open(resolved->folder, &why);
  if (!folder) {
    // Nothing can be written where no folder opens; the write itself says so.
    return std::nullopt;
  }
  if (store != nullptr) {
    const platform::WithinAnswer within = store->Holds(*folder);
    if (within.within == platform::Within::Inside) {
      if (liesInside != nullptr) *liesInside = true;
      return InsideWarning(what, path, dataDirectory);
    }
    if (within.within == platform::Within::Unknown)
      return UnknownWarning(what, path, dataDirectory, within.why);
    // A name the folder cannot hold names nothing there, as a missing one does.
    const auto entry = folder->Look(resolved->name);
    if (!entry && errno != ENOENT && errno != ENAMETOOLONG)
      return UnknownWarning(what, path, dataDirectory, std::strerror(errno));
    if (entry && store->MayBeOneOfItsFiles(*entry))
      return SecondNameWarning(what, path, dataDirectory);
  }
  *target = ExportTarget{path, std::make_shared<const platform::OutputFolder>(std::move(*folder)),
                         resolved->name};
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ImportLogRefusal(const LogPlaceAnswer& place, const std::string& logPath,
                                            const std::string& dataDirectory) {
  const char* what = "The import log";
  switch (place.place) {
    case LogPlace::Outside:
      return std::nullopt;
    case LogPlace::InStore:
      return InsideWarning(what, logPath, dataDirectory);
    case LogPlace::SecondName:
      return SecondNameWarning(what, logPath, dataDirectory);
    case LogPlace::Unknown:
      break;
  }
  return UnknownWarning(what, logPath, dataDirectory, place.why);
}

std::optional<std::string> ImportLogRefusal(const ImportLog& log, const OutputDecision& outputs,
                                            const std::string& dataDirectory) {
  if (outputs.store == nullptr) return std::nullopt;
  return ImportLogRefusal(log.PlaceAgainst(*outputs.store), log.LogFileName(), dataDirectory);
}

OutputDecision DecideOutputs(const std::string& dataDirectory, const std::string& exportFile,
                             const std::string& lossReport) {
  OutputDecision d;
  const platform::PathKind kind = platform::KindOf(exportFile);
  if (kind != platform::PathKind::Missing && kind != platform::PathKind::RegularFile) {
    d.refusal = "The export file \"" + exportFile + "\" is not a regular file" + Again();
    return d;
  }
  if (!dataDirectory.empty() && platform::DirectoryExists(dataDirectory)) {
    std::string why;
    auto store = platform::StoreFolder::Open(dataDirectory, &why);
    if (store) d.store = std::make_shared<const platform::StoreFolder>(std::move(*store));
    if (!d.store) {
      d.refusal = "The data directory \"" + dataDirectory + "\" cannot be opened (" + why +
                  "), so whether the export file or the import log would lie inside it cannot be "
                  "found" +
                  Again();
      return d;
    }
  }
  const platform::StoreFolder* guard = d.store.get();
  d.exportFolderMissing = !platform::DirectoryExists(platform::FolderOf(exportFile));
  if (!d.exportFolderMissing) {
    d.refusal = CheckOutput("The export file", exportFile, dataDirectory, guard, &d.exportTarget);
    if (d.refusal) return d;
  }
  if (!lossReport.empty()) {
    bool inside = false;
    const auto refusal = CheckOutput("The loss report", lossReport, dataDirectory, guard,
                                     &d.lossReportTarget, &inside);
    // The report lies beside the import log: a folder in the store is the log's own refusal, told
    // when the log is opened (and no report is written then).
    if (refusal && !inside) {
      d.refusal = refusal;
      return d;
    }
  }
  return d;
}

}  // namespace qb
