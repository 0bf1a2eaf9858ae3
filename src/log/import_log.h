// The import log: an append-only diagnostic text file, one per program, opened once at start-up
// and handed to whoever writes into it (the run and the readers reach it through a LogReporter).
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "common/clock.h"
#include "log/log_level.h"
#include "platform/output_folder.h"

namespace qb {

// What a program says when its import log cannot be opened; start-up goes on without it.
inline constexpr const char* kCannotOpenLog = "Cannot open log file";

// Where the log lies against a store, found through the folder and the file as they were opened:
// its folder is the store's or lies below it, its file has more than one name on the store's disk
// (it may be one of the store's files), or that cannot be found (why: the system's reason).
enum class LogPlace { Outside, InStore, SecondName, Unknown };
struct LogPlaceAnswer {
  LogPlace place = LogPlace::Outside;
  std::string why{};
};
// A file handed in without its folder (a pipe) lies in no folder; only the file is looked at.
LogPlaceAnswer PlaceOf(const platform::OutputFolder* folder, std::FILE* file,
                       const platform::StoreFolder& store);

class ImportLog {
 public:
  // The log's file as it was opened: none, with the system's reason, when it could not be, or
  // with where it lies when it was kept out of a store.
  struct File {
    std::FILE* file = nullptr;  // taken over by the log
    std::string whyNot{};
    // The folder it was opened in (none for a file handed in as it is).
    std::shared_ptr<const platform::OutputFolder> folder{};
    LogPlaceAnswer refused{};  // not Outside: where it lies in the store, so it was not opened
  };
  // Opens (or creates) the file at the path for appending, never waiting on a FIFO and refusing
  // anything but a regular file: its links followed, its folder opened, the file opened in that
  // folder. When a store is given, a log that lies in it is neither created nor kept open.
  static File Open(const std::string& path, const platform::StoreFolder* store = nullptr);

  // Opens the log file at the path (Open) and writes the header block. Whether it opened is
  // IsOpen(); a failure to open or to write the header is Failed(), with the system's reason.
  ImportLog(std::int32_t levelMask, const std::string& logFileName, Clock& clock)
      : ImportLog(levelMask, logFileName, clock, Open(logFileName)) {}
  // The same over a file already opened.
  ImportLog(std::int32_t levelMask, std::string logFileName, Clock& clock, File file);
  ~ImportLog();
  ImportLog(const ImportLog&) = delete;
  ImportLog& operator=(const ImportLog&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  bool Failed() const { return failed_; }
  // Why the file could not be opened or its header written; empty when the system gave none.
  const std::string& FailureReason() const { return failureReason_; }
  const std::string& LogFileName() const { return logFileName_; }
  // Where the open log lies against the store (Outside when it is not open): by the folder and
  // the file it was opened with, so a path or link changed since changes nothing.
  LogPlaceAnswer PlaceAgainst(const platform::StoreFolder& store) const {
    return file_ != nullptr ? PlaceOf(folder_.get(), file_, store) : LogPlaceAnswer{};
  }

  // Writes one line and flushes it, so a crash keeps what was written; raises FileError when it
  // cannot be written. Nothing when the log is not open.
  void WriteLine(LogLevel level, const std::string& section, const std::string& message);

 private:
  void WriteHeader();
  std::string Timestamp();
  void AppendText(const std::string& text);

  std::string logFileName_;
  std::int32_t levelMask_;
  Clock& clock_;
  std::FILE* file_ = nullptr;
  std::shared_ptr<const platform::OutputFolder> folder_;
  bool failed_ = false;
  std::string failureReason_;
};

inline constexpr const char* kLogFileName = "importlog.txt";

}  // namespace qb
