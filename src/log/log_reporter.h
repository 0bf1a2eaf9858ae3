// Where the readers and the run send what goes into the import log. Reading and exporting never
// depend on whether an entry could be written: a reporter never throws.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "log/log_level.h"

namespace qb {

class LogReporter {
 public:
  virtual ~LogReporter() = default;
  virtual void Report(LogLevel level, std::string_view section,
                      std::string_view message) noexcept = 0;
};

class ImportLog;

// Writes into an import log (none, or one not open: nothing is written). The first entry that
// cannot be written is told to onFirstFailure, once, with a text that names the cause; later
// entries are still tried.
class ImportLogReporter final : public LogReporter {
 public:
  explicit ImportLogReporter(ImportLog* log,
                             std::function<void(const std::string&)> onFirstFailure = {})
      : log_(log), onFirstFailure_(std::move(onFirstFailure)) {}

  void Report(LogLevel level, std::string_view section, std::string_view message) noexcept override;
  bool Failed() const { return failed_; }

 private:
  ImportLog* log_;
  std::function<void(const std::string&)> onFirstFailure_;
  bool failed_ = false;
};

inline constexpr const char* kImportLogFailed = "The import log could not be written: ";

}  // namespace qb
