// The import log: an append-only diagnostic text file, one per program, written through WriteLog
// (the run and the readers reach it through a LogReporter).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/clock.h"
#include "log/log_level.h"

namespace qb {

class ImportLog {
 public:
  // Opens (or creates) the log file at the path and writes the header block. Whether it opened is
  // IsOpen(); a failure to open or to write the header is reported through onFailure with the text
  // "Cannot open log file" (the shell shows it), and start-up goes on.
  ImportLog(std::int32_t levelMask, std::string logFileName, Clock& clock,
          const std::function<void(const std::string&)>& onFailure);

  bool IsOpen() const { return logOpen_; }
  const std::string& LogFileName() const { return logFileName_; }
  std::int32_t LevelMask() const { return levelMask_; }

  // Writes one line; raises FileError when the file cannot be opened, written or flushed.
  void WriteLine(LogLevel level, const std::string& section, const std::string& message);

 private:
  bool OpenLog();
  std::string Timestamp();
  void AppendText(const std::string& text);

  std::string logFileName_;
  std::int32_t levelMask_;
  Clock& clock_;
  bool logOpen_ = false;
};

// The one log of the program. Installed by the shell at start-up; WriteLog does nothing until then.
void InstallAppLog(std::unique_ptr<ImportLog> log);
ImportLog* AppLog();

// Writes one entry into the installed log; nothing while none is installed or open. Raises
// FileError as WriteLine does.
void WriteLog(LogLevel level, const std::string& section, const std::string& message);

inline constexpr const char* kLogFileName = "importlog.txt";

}  // namespace qb
