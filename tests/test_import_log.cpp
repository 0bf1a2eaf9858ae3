#include <gtest/gtest.h>

#include "common/errors.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "log/import_log.h"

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
  log.WriteLine(4, "TfrmMain.FormCreate", "Starting Up ");
  log.WriteLine(32, "Recursive LoadDirectory Call Found Children!", "");
  log.WriteLine(8, "S", "eight passes the mask");
  log.WriteLine(512, "S", "512 does not");
  log.WriteLine(256, "ignored", "bare message");
  log.WriteLine(32, "TClipData.LoadFromStream", "a\r\nb");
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
  EXPECT_NO_THROW(log.WriteLine(4, "S", "nothing happens"));
}

TEST(ImportLog, AWriteFailureAfterOpeningReachesTheCaller) {
  TempDir tmp;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  const std::string dir = tmp / "logdir";
  std::filesystem::create_directories(dir);
  ImportLog log(kLogMask, dir + "/importlog.txt", clock, nullptr);
  ASSERT_TRUE(log.IsOpen());
  std::filesystem::remove_all(dir);
  EXPECT_THROW(log.WriteLine(4, "S", "m"), FileError);
}

TEST(ImportLog, WriteLogDoesNothingBeforeTheLogIsInstalled) {
  InstallAppLog(nullptr);
  EXPECT_NO_THROW(WriteLog(4, "S", "m"));
  EXPECT_EQ(AppLog(), nullptr);
}

}  // namespace
}  // namespace qb
