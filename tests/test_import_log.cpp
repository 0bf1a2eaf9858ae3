/*
 * Drives the import log through real files, a FIFO, a device and a pipe, with a fixed clock so
 * that whole lines can be compared. A log opened by path appends to what is there and reports an
 * open failure through its state, while a write that fails later throws FileError. The reporter
 * sits on top of the log and turns that exception into a single message to its callback, so its
 * callers see no exception. The pipe tests write once before closing the reader, which ties the
 * later failure to the closing.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "common/errors.h"
#include "fixtures/pipe_file.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "log/import_log.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/fs.h"

namespace qb {
namespace {

using fixtures::ReadAll;
using fixtures::TempDir;

// The fixed clock's time as the log prints it, with milliseconds last; it has to agree with
// fixtures::FixedNow().
const std::string kStamp = "12/22/2026 14:05:30:250";

TEST(ImportLog, CreatesTheFileWithAHeaderBlockAndAppendsEntries) {
  TempDir tmp;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  const std::string path = tmp / "importlog.txt";
  fixtures::WriteFileText(path, "old line\r\n");
  ImportLog log(kLogMask, path, clock);
  ASSERT_TRUE(log.IsOpen());
  EXPECT_FALSE(log.Failed());
  log.WriteLine(LogLevel::Session, log_section::kStartUp, "Starting Up ");
  log.WriteLine(LogLevel::Detail, log_section::kWalkFoundChildren, "");
  // The level is tested as a bit against the mask, 255 in the expected header: 8 & 255 is 8, so
  // this line is written, while 512 & 255 is 0 and the next is dropped.
  log.WriteLine(static_cast<LogLevel>(8), "S", "eight passes the mask");
  log.WriteLine(static_cast<LogLevel>(512), "S", "512 does not");
  // A Raw entry is written as the bare message and line end, so its section appears nowhere in the
  // expected text.
  log.WriteLine(LogLevel::Raw, "ignored", "bare message");
  log.WriteLine(LogLevel::Detail, log_section::kItemRead, "a\r\nb");
  const std::string hashes(82, '#');
  // Levels are padded to three characters, as in "  4" and " 32". An empty message still leaves
  // the comma after its section, and a line break inside a message passes through unchanged.
  const std::string expected =
      "old line\r\n" + kStamp + ",,," + hashes + "\r\n" + kStamp +
      ",,,## Log Session Started.  Data Converter Ver:0.1.0,  LogLevel:255\r\n" + kStamp +
      ",,,## Log File In: " + path + "\r\n" + kStamp + ",,," + hashes + "\r\n" + kStamp +
      ",  4,  TfrmMain.FormCreate,Starting Up \r\n" + kStamp +
      ", 32,  Recursive LoadDirectory Call Found Children!,\r\n" + kStamp +
      ",  8,  S,eight passes the mask\r\n" + "bare message\r\n" + kStamp +
      ", 32,  TClipData.LoadFromStream,a\r\nb\r\n";
  // Each line is in the file as soon as it is written, while the log stays open.
  EXPECT_EQ(ReadAll(path), expected);
}

TEST(ImportLog, AFileThatCannotBeOpenedLeavesTheLogClosedAndSaysWhy) {
  TempDir tmp;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  ImportLog log(kLogMask, tmp / "no/such/folder/importlog.txt", clock);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_TRUE(log.Failed());
  EXPECT_FALSE(log.FailureReason().empty());
  EXPECT_NO_THROW(log.WriteLine(LogLevel::Session, "S", "nothing happens"));
}

#ifndef _WIN32
// A FIFO is refused at once, with or without a reader, and never waited on; so is a device.
TEST(ImportLog, AFifoOrADeviceIsRefusedWithoutWaiting) {
  TempDir tmp;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  const std::string fifo = tmp / "log.fifo";
  // Opening a FIFO for writing normally blocks until a reader appears, so a log that waited would
  // hang this test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/null")}) {
    ImportLog log(kLogMask, path, clock);
    EXPECT_FALSE(log.IsOpen()) << path;
    EXPECT_EQ(log.FailureReason(), platform::kNotRegularFile) << path;
  }
}
#endif

TEST(ImportLog, AWriteFailureAfterOpeningReachesTheCaller) {
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  fixtures::PipeFile pipe;
  ImportLog log(kLogMask, "importlog.txt", clock, ImportLog::File{pipe.TakeWriter()});
  ASSERT_TRUE(log.IsOpen());
  EXPECT_FALSE(log.Failed());
  EXPECT_NO_THROW(log.WriteLine(LogLevel::Session, "S", "written"));
  pipe.CloseReader();
  EXPECT_THROW(log.WriteLine(LogLevel::Session, "S", "m"), FileError);
}

// A log write that fails never reaches the reader or the run: the reporter says so once and goes
// on.
TEST(ImportLogReporter, AFailedWriteIsToldOnceAndNeverRaised) {
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  fixtures::PipeFile pipe;
  ImportLog log(kLogMask, "logdir/importlog.txt", clock, ImportLog::File{pipe.TakeWriter()});
  std::vector<std::string> told;
  ImportLogReporter reporter(&log, [&](const std::string& t) { told.push_back(t); });
  reporter.Report(LogLevel::Detail, log_section::kItemRead, "written");
  EXPECT_FALSE(reporter.Failed());
  pipe.CloseReader();
  EXPECT_NO_THROW(reporter.Report(LogLevel::Failure, log_section::kItemRead, "lost"));
  // This second failure must add nothing to told, which is checked below to hold one message.
  EXPECT_NO_THROW(reporter.Report(LogLevel::Failure, log_section::kItemRead, "lost too"));
  EXPECT_TRUE(reporter.Failed());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind(kImportLogFailed, 0), 0u) << told[0];
  EXPECT_NE(told[0].find("logdir/importlog.txt"), std::string::npos) << told[0];  // names the file
  // Without a log nothing is written and nothing fails.
  ImportLogReporter none(nullptr, [&](const std::string& t) { told.push_back(t); });
  none.Report(LogLevel::Failure, log_section::kItemRead, "nowhere");
  EXPECT_FALSE(none.Failed());
}

}  // namespace
}  // namespace qb
