#include "log/log_reporter.h"

#include <exception>

#include "log/import_log.h"

namespace qb {

void ImportLogReporter::Report(LogLevel level, std::string_view section,
                               std::string_view message) noexcept {
  try {
    if (log_ != nullptr) log_->WriteLine(level, std::string(section), std::string(message));
  } catch (const std::exception& e) {
    if (failed_) return;
    failed_ = true;
    try {
      if (onFirstFailure_) onFirstFailure_(kImportLogFailed + std::string(e.what()));
    } catch (...) {
      // Telling the user failed as well; the run goes on all the same.
    }
  }
}

}  // namespace qb
