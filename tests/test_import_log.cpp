#include <gtest/gtest.h>

#include "common/errors.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "log/import_log.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"

namespace qb {
namespace {

using fixtures::ReadAll;
using fixtures::TempDir;

const std::string kStamp = "12/22/2026 14:05:30:250";

TEST(ImportLog, CreatesTheFileWithAHeaderBlockAndAppendsEntries) {
  TempDir tmp;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  const std::string path = tmp / "importlog.txt";
  fixtures::WriteFileText(path, "old line\r\n");
  ImportLog log(kLogMask, path, clock, nullptr);
  ASSERT_TRUE(log.IsOpen());
  log.WriteLine(LogLevel::Session, log_section::kStartUp, "Starting Up ");
  log.WriteLine(LogLevel::Detail, log_section::kWalkFoundChildren, "");
  log.WriteLine(static_cast<LogLevel>(8), "S", "eight passes the mask");
  log.WriteLine(static_cast<LogLevel>(512), "S", "512 does not");
  log.WriteLine(LogLevel::Raw, "ignored", "bare message");
  log.WriteLine(LogLevel::Detail, log_section::kItemRead, "a\r\nb");
  const std::string hashes(82, '#');
  const std::string expected = "old line\r\n" + kStamp + ",,," + hashes + "\r\n" + kStamp +
                               ",,,## Log Session Started.  Data Converter Ver:0.1.0,  LogLevel:255\r\n" + kStamp +
                               ",,,## Log File In: " + path + "\r\n" + kStamp + ",,," + hashes + "\r\n" + kStamp +
                               ",  4,  TfrmMain.FormCreate,Starting Up \r\n" + kStamp +
                               ", 32,  Recursive LoadDirectory Call Found Children!,\r\n" + kStamp +
                               ",  8,  S,eight passes the mask\r\n" + "bare message\r\n" + kStamp +
                               ", 32,  TClipData.LoadFromStream,a\r\nb\r\n";
  EXPECT_EQ(ReadAll(path), expected);
}

TEST(ImportLog, AFileThatCannotBeOpenedLeavesTheLogClosedAndSaysSo) {
  TempDir tmp;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  std::string shown;
  ImportLog log(kLogMask, tmp / "no/such/folder/importlog.txt", clock, [&](const std::string& t) { shown = t; });
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(shown, "Cannot open log file");
  EXPECT_NO_THROW(log.WriteLine(LogLevel::Session, "S", "nothing happens"));
}

TEST(ImportLog, AWriteFailureAfterOpeningReachesTheCaller) {
  TempDir tmp;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  const std::string dir = tmp / "logdir";
  std::filesystem::create_directories(dir);
  ImportLog log(kLogMask, dir + "/importlog.txt", clock, nullptr);
  ASSERT_TRUE(log.IsOpen());
  std::filesystem::remove_all(dir);
  EXPECT_THROW(log.WriteLine(LogLevel::Session, "S", "m"), FileError);
}

TEST(ImportLog, WriteLogDoesNothingBeforeTheLogIsInstalled) {
  InstallAppLog(nullptr);
  EXPECT_NO_THROW(WriteLog(LogLevel::Session, "S", "m"));
  EXPECT_EQ(AppLog(), nullptr);
}

// A log write that fails never reaches the reader or the run: the reporter says so once and goes on.
TEST(ImportLogReporter, AFailedWriteIsToldOnceAndNeverRaised) {
  TempDir tmp;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  const std::string dir = tmp / "logdir";
  std::filesystem::create_directories(dir);
  InstallAppLog(std::make_unique<ImportLog>(kLogMask, dir + "/importlog.txt", clock, nullptr));
  std::vector<std::string> told;
  ImportLogReporter reporter([&](const std::string& t) { told.push_back(t); });
  reporter.Report(LogLevel::Detail, log_section::kItemRead, "written");
  EXPECT_FALSE(reporter.Failed());
  std::filesystem::remove_all(dir);
  EXPECT_NO_THROW(reporter.Report(LogLevel::Failure, log_section::kItemRead, "lost"));
  EXPECT_NO_THROW(reporter.Report(LogLevel::Failure, log_section::kItemRead, "lost too"));
  EXPECT_TRUE(reporter.Failed());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind(kImportLogFailed, 0), 0u) << told[0];
  EXPECT_NE(told[0].find(dir), std::string::npos) << told[0];  // the message names the file
  InstallAppLog(nullptr);
}

}  // namespace
}  // namespace qb
