#include "log/import_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/errors.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace qb {

namespace {
const std::string kHashRow(82, '#');
constexpr const char* kConverterVersion = "0.1.0";

std::unique_ptr<ImportLog>& TheLog() {
  static std::unique_ptr<ImportLog> log;  // the program's one import log
  return log;
}
}  // namespace

ImportLog::ImportLog(std::int32_t levelMask, std::string logFileName, Clock& clock,
                 const std::function<void(const std::string&)>& onFailure)
    : logFileName_(std::move(logFileName)), levelMask_(levelMask), clock_(clock) {
  try {
    if (!OpenLog()) {
      if (onFailure) onFailure("Cannot open log file");
      return;
    }
    const std::string lead = ",,,";
    AppendText(Timestamp() + lead + kHashRow + "\r\n" + Timestamp() + lead +
               "## Log Session Started.  Data Converter Ver:" + kConverterVersion +
               ",  LogLevel:" + std::to_string(levelMask_) + "\r\n" + Timestamp() + lead +
               "## Log File In: " + platform::PathToAnsi(logFileName_) + "\r\n" + Timestamp() + lead + kHashRow + "\r\n");
  } catch (const std::exception&) {
    if (onFailure) onFailure("Cannot open log file");
  }
}

bool ImportLog::OpenLog() {
  std::FILE* f = platform::OpenForAppending(logFileName_);
  if (f == nullptr) return false;
  std::fclose(f);
  logOpen_ = true;
  return true;
}

std::string ImportLog::Timestamp() {
  const CivilTime t = clock_.Now();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d:%03d", t.month, t.day, t.year, t.hour,
                t.minute, t.second, t.millisecond);
  return buf;
}

void ImportLog::AppendText(const std::string& text) {
  std::FILE* f = platform::OpenForAppending(logFileName_);
  if (f == nullptr) {
    throw FileError("Cannot open log file \"" + logFileName_ + "\". " + std::strerror(errno));
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) {
    throw FileError("Cannot write log file \"" + logFileName_ + "\". " + std::strerror(err));
  }
}

void ImportLog::WriteLine(LogLevel level, const std::string& section, const std::string& message) {
  if (!logOpen_) return;
  const auto bits = static_cast<std::int32_t>(level);
  if ((bits & levelMask_) == 0 && level != LogLevel::Raw) return;
  if (level == LogLevel::Raw) {
    AppendText(message + "\r\n");
    return;
  }
  char lvl[16];
  std::snprintf(lvl, sizeof lvl, "%3d", bits);
  AppendText(Timestamp() + "," + lvl + ",  " + section + "," + message + "\r\n");
}

void InstallAppLog(std::unique_ptr<ImportLog> log) { TheLog() = std::move(log); }

ImportLog* AppLog() { return TheLog().get(); }

void WriteLog(LogLevel level, const std::string& section, const std::string& message) {
  ImportLog* log = TheLog().get();
  if (log == nullptr || !log->IsOpen()) return;
  log->WriteLine(level, section, message);
}

}  // namespace qb
