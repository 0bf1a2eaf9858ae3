/*
 * Opens the log file, keeps it out of a store, and appends stamped lines to it. Open returns a
 * File whose handle the constructor takes over and the destructor closes. Header and entries both
 * go through AppendText, which throws on failure: WriteHeader turns that into failed_, while
 * WriteLine lets it reach the caller.
 */
#include "log/import_log.h"

#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace qb {

namespace {
const std::string kHashRow(82, '#');
constexpr const char* kConverterVersion = "0.1.0";

}  // namespace

// The folder is asked first, and the file only when the folder gave no objection. A null pointer
// skips its test, and an Unknown answer is passed on with its reason, so Outside is returned only
// when no test objected.
LogPlaceAnswer PlaceOf(const platform::OutputFolder* folder, std::FILE* file,
                       const platform::StoreFolder& store) {
  if (folder != nullptr) {
    const platform::WithinAnswer within = store.Holds(*folder);
    if (within.within == platform::Within::Inside) return {LogPlace::InStore, {}};
    if (within.within == platform::Within::Unknown) return {LogPlace::Unknown, within.why};
  }
  if (file == nullptr) return {};
  const platform::WithinAnswer named = store.MayBeOneOfItsFiles(file);
  if (named.within == platform::Within::Inside) return {LogPlace::SecondName, {}};
  if (named.within == platform::Within::Unknown) return {LogPlace::Unknown, named.why};
  return {};
}

ImportLog::File ImportLog::Open(const std::string& path, const platform::StoreFolder* store) {
  File f;
  errno = 0;
  const auto target = platform::ResolveForWriting(path);
  if (!target) {
    f.whyNot = std::strerror(errno);
    return f;
  }
  auto folder = platform::OutputFolder::Open(target->folder, &f.whyNot);
  if (!folder) return f;
  // The folder is looked at before the file is made: a new log is never created in the store.
  if (store != nullptr) {
    f.refused = PlaceOf(&*folder, nullptr, *store);
    if (f.refused.place != LogPlace::Outside) return f;
  }
  std::FILE* file = folder->OpenForAppending(target->name, &f.whyNot);
  if (file == nullptr) return f;
  if (store != nullptr) {
    // The folder test cannot see a second name: a file in an outside folder may still be one of
    // the store's own files. So the opened file is asked too, before anything is written to it.
    f.refused = PlaceOf(nullptr, file, *store);
    if (f.refused.place != LogPlace::Outside) {
      // f.file is still null here, so this is the last chance to close the handle.
      std::fclose(file);
      return f;
    }
  }
  f.file = file;
  f.folder = std::make_shared<const platform::OutputFolder>(std::move(*folder));
  return f;
}

ImportLog::ImportLog(std::int32_t levelMask, std::string logFileName, Clock& clock, File file)
    : logFileName_(std::move(logFileName)),
      levelMask_(levelMask),
      clock_(clock),
      file_(file.file),
      folder_(std::move(file.folder)),
      failureReason_(std::move(file.whyNot)) {
  if (file_ == nullptr) {
    failed_ = true;
    return;
  }
  failureReason_.clear();
  WriteHeader();
}

ImportLog::~ImportLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void ImportLog::WriteHeader() {
  try {
    const std::string lead = ",,,";
    AppendText(Timestamp() + lead + kHashRow + "\r\n" + Timestamp() + lead +
               "## Log Session Started.  Data Converter Ver:" + kConverterVersion +
               ",  LogLevel:" + std::to_string(levelMask_) + "\r\n" + Timestamp() + lead +
               "## Log File In: " + platform::PathToAnsi(logFileName_) + "\r\n" + Timestamp() +
               lead + kHashRow + "\r\n");
  } catch (const std::exception&) {
    // The file stays open: later entries are still tried.
    const int error = errno;
    failed_ = true;
    failureReason_ = error != 0 ? std::strerror(error) : "";
  }
}

std::string ImportLog::Timestamp() {
  const CivilTime t = clock_.Now();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d:%03d", t.month, t.day, t.year,
                t.hour, t.minute, t.second, t.millisecond);
  return buf;
}

void ImportLog::AppendText(const std::string& text) {
  errno = 0;
  const bool ok =
      std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  if (!ok) {
    // The code is saved before other calls can change errno. Clearing the stream's error state
    // lets the next entry be tried afresh.
    const int err = errno;
    std::clearerr(file_);
    throw FileError("Cannot write log file \"" + logFileName_ + "\". " + std::strerror(err));
  }
}

void ImportLog::WriteLine(LogLevel level, const std::string& section, const std::string& message) {
  if (file_ == nullptr) return;
  const auto bits = static_cast<std::int32_t>(level);
  // With a mask of 5, Trace (1) and Session (4) pass, while Failure (2 & 5 = 0) is dropped. Raw
  // passes whatever the mask is.
  if ((bits & levelMask_) == 0 && level != LogLevel::Raw) return;
  if (level == LogLevel::Raw) {
    AppendText(message + "\r\n");
    return;
  }
  char lvl[16];
  // Padding to three places keeps the level column even: 2 becomes "  2" and 32 becomes " 32".
  std::snprintf(lvl, sizeof lvl, "%3d", bits);
  AppendText(Timestamp() + "," + lvl + ",  " + section + "," + message + "\r\n");
}

}  // namespace qb
