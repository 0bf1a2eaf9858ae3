/*
 * Runs whole conversions on stores written into temporary folders and checks four results: the
 * export file, what the shell was told, the import log and the RunState. The fixture writes one
 * sample collection, and Go hands its shell, clock, ids, log and state to RunConversion. Clock,
 * zone and ids are fixed, so the export can be compared byte for byte. Hooks in the shell change
 * the state or the disk in mid-run, which is how cancel, abort and late failures are brought
 * about. Two tests step outside the fixture: one calls StartProgram for the start-up log, the
 * other calls XmlProgress alone.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mount.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "common/errors.h"
#include "fixtures/pipe_file.h"
#include "fixtures/recording_shell.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "log/import_log.h"
#include "log/log_reporter.h"
#include "platform/fs.h"
#include "run/program_start.h"
#include "run/run.h"

namespace qb {
namespace {

using fixtures::ReadAll;
using fixtures::TempDir;

// A shell that can act while the store is read, as a user clicking during the walk would.
class ActingShell : public fixtures::RecordingShell {
 public:
  // Called at every Reading progress event, not once per run, so a hook must bear being repeated.
  // Those used here set a flag or call create_directories, which does nothing the second time.
  std::function<void()> onWalk;
  std::function<void(const std::string&)> onLine;
  void Progress(const ProgressValues& values) override {
    // The hook runs before the event is recorded, so what it changes is in place when Progress
    // returns to the walk.
    if (values.phase == RunPhase::Reading && onWalk) onWalk();
    RecordingShell::Progress(values);
  }
  void AppendLine(const std::string& line) override {
    // A hook that throws here keeps the line out of the recorded lines, because the base call is
    // not reached.
    if (onLine) onLine(line);
    RecordingShell::AppendLine(line);
  }
};

// Input half of a pair with kSampleExport: a value changed here must be changed there too. The
// values are picked so that the encoding of each field shows in the export, for instance the & of
// the title as %26 and the & of the creator as &amp;.
fixtures::CollSpec SampleCollection() {
  fixtures::CollSpec coll;
  coll.title = "Notes & Links";
  fixtures::ClipSpec greeting;
  greeting.title = "Greeting";
  greeting.sourceUrl = "a/b?c=1";
  fixtures::ItemSpec text;
  // The explicit length of 17 (12 characters, the NUL, then 4) keeps the embedded NUL and the tail
  // in the payload. The export holds just "Hello%2C world", so text is expected to end at the
  // first NUL.
  text.payload = std::string("Hello, world\0tail", 17);
  fixtures::ItemSpec rtf;
  rtf.formatName = "Rich Text Format";
  rtf.format = 49300;
  // Again an explicit length, because the first byte is a NUL. As this is not a text item it is
  // expected in base64: 00 41 FF splits into the 6-bit values 0, 4, 7 and 63, which gives "AEH/".
  rtf.payload = std::string("\x00\x41\xFF", 3);
  greeting.items = {text, rtf};
  fixtures::ClipSpec second;
  second.title = "";
  second.itemNumber = 2;
  // \xE9 is é in the fixture's WINDOWS-1252 code page and must come out as the UTF-8 pair C3 A9.
  second.creator = "Tom & Jerry \xE9";
  second.locale = -1;
  fixtures::ItemSpec named;
  // Has no payload. The export still lists the item, as PNG with an empty DATA element, and the
  // run does not count it as a loss.
  named.formatName = "BITMAP";
  named.format = 8;
  second.items = {named};
  coll.clips = {greeting, second};
  return coll;
}

// Expected bytes for SampleCollection, CRLF line ends included. The ids 1, 2 and 3 are handed out
// in writing order, the collection first and then its two clips, from a source that starts at 1.
// The modified attribute comes from the fixed clock and zone. An empty value is written as a
// self-closed element, as in the second clip's TITLE.
const char* kSampleExport =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<Quillbox_XML ver=\"1.00.00\" source=\"OFFICE.V5IMPORT\" "
    "modified=\"2026-12-22T14:05:30.250+01:00\" "
    "comment=\"Imported via Quillbox5-7 Import Utility.\">\r\n"
    "  <Collection>\r\n"
    "    <TITLE>Notes %26 Links</TITLE>\r\n"
    "    <ID>{00000001-0000-0000-0000-000000000000}</ID>\r\n"
    "    <PARENT>{00000000-0000-0000-0000-000000000000}</PARENT>\r\n"
    "    <LMTYPE>1</LMTYPE>\r\n"
    "    <LISTTYPE>0</LISTTYPE>\r\n"
    "    <ILINDEX>8</ILINDEX>\r\n"
    "    <RETENTIONLIMIT>500</RETENTIONLIMIT>\r\n"
    "    <NEWCLIPSGO>1</NEWCLIPSGO>\r\n"
    "    <ACCEPTNEWCLIPS>1</ACCEPTNEWCLIPS>\r\n"
    "    <ACCEPTDUPLICATES>0</ACCEPTDUPLICATES>\r\n"
    "    <SORTCOLUMN>2</SORTCOLUMN>\r\n"
    "    <SORTASCENDING>1</SORTASCENDING>\r\n"
    "    <SORTKEY>1010</SORTKEY>\r\n"
    "    <FAVORITE>0</FAVORITE>\r\n"
    "  </Collection>\r\n"
    "  <Clip>\r\n"
    "    <TITLE>Greeting</TITLE>\r\n"
    "    <ID>{00000002-0000-0000-0000-000000000000}</ID>\r\n"
    "    <COLLID>{00000001-0000-0000-0000-000000000000}</COLLID>\r\n"
    "    <CREATOR>Notepad</CREATOR>\r\n"
    "    <TIMESTAMP>2023-03-15T12:00:00.000+01:00</TIMESTAMP>\r\n"
    "    <SOURCEURL>a%2Fb%3Fc%3D1</SOURCEURL>\r\n"
    "    <LOCALE>1033</LOCALE>\r\n"
    "    <ICONS>0</ICONS>\r\n"
    "    <ClipData>\r\n"
    "      <FORMATNAME>CF_TEXT</FORMATNAME>\r\n"
    "      <DATA>Hello%2C world</DATA>\r\n"
    "    </ClipData>\r\n"
    "    <ClipData>\r\n"
    "      <FORMATNAME>Rich Text Format</FORMATNAME>\r\n"
    "      <DATA>AEH/</DATA>\r\n"
    "    </ClipData>\r\n"
    "  </Clip>\r\n"
    "  <Clip>\r\n"
    "    <TITLE/>\r\n"
    "    <ID>{00000003-0000-0000-0000-000000000000}</ID>\r\n"
    "    <COLLID>{00000001-0000-0000-0000-000000000000}</COLLID>\r\n"
    "    <CREATOR>Tom &amp; Jerry \xC3\xA9</CREATOR>\r\n"
    "    <TIMESTAMP>2023-03-15T12:00:00.000+01:00</TIMESTAMP>\r\n"
    "    <SOURCEURL/>\r\n"
    "    <LOCALE>-1</LOCALE>\r\n"
    "    <ICONS>0</ICONS>\r\n"
    "    <ClipData>\r\n"
    "      <FORMATNAME>PNG</FORMATNAME>\r\n"
    "      <DATA/>\r\n"
    "    </ClipData>\r\n"
    "  </Clip>\r\n"
    "</Quillbox_XML>\r\n";

// gtest builds a new fixture object for each test, so ids, state, shell and folders start fresh.
// Within one test they are shared by every call of Go.
class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is opened here and not in Go, so a test can put another one in its place before it
    // starts the run.
    importLog = std::make_unique<ImportLog>(kLogMask, logDir / "importlog.txt", clock);
    fixtures::WriteCollection(data / "Short/", SampleCollection());
  }

  RunOutcome Go(const std::string& dataDir, const std::string& exportFile) {
    // importLog.get() is taken at each call and lends the log without giving it away: the fixture
    // keeps ownership, and a replacement must be in place before Go is called.
    RunServices services{shell, clock, guids, codePage, formats, "OFFICE", 1, importLog.get()};
    return RunConversion(services, state, RunPaths{ChosenDataDirectory(dataDir), exportFile});
  }
  // Reads the file while importLog still has it open, so the tests that use this also rely on each
  // entry reaching the file without waiting for the log to close.
  std::string LogText() const { return ReadAll(logDir / "importlog.txt"); }

  // Members are destroyed in reverse order, so importLog goes before the clock it was built with
  // and before the folder that holds its file. Keep it declared after both.
  TempDir data, out, logDir;
  ActingShell shell;
  FixedClock clock{fixtures::FixedNow(), fixtures::FixedZone()};
  std::unique_ptr<ImportLog> importLog;
  // Starting at 1 is what gives the ids in kSampleExport. Another start value breaks each byte
  // comparison.
  SequenceGuidSource guids{1};
  platform::AnsiCodePage codePage{"WINDOWS-1252"};
  platform::ClipboardFormats formats;
  // Used in both directions: hooks set cancelled or abortRequested while the run goes on, and
  // tests read counts, totals and losses from it afterwards.
  RunState state;
};

TEST_F(Run, WritesTheExportFileByteForByteWithItsLogLines) {
  ASSERT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Written);
  EXPECT_EQ(ReadAll(out / "export.xml"), kSampleExport);
  // Compares the whole list, so an added, missing or reordered line fails.
  // ASecondRunStartsItsCountsAgainAndReplacesTheFile depends on the same order, with the
  // "Results:" line at index 7.
  EXPECT_EQ(shell.lines,
            (std::vector<std::string>{
                "Loading collection [Short]", "Importing _COLL.QB4",
                "Collection [Notes & Links] has 2 clips", "Saving COLL [Notes & Links] to XML",
                " Saving CLIP [Greeting] to XML", " Saving CLIP [] to XML", "  Loaded [2] clips",
                "Results: [2] clips loaded successfully, [0] clips skipped due to errors.",
                "End of Import at 12/22/2026 14:05:30", "42 Clips Processed", "Writing output file",
                "0 XML Nodes Remaining", "Operation Completed"}));
  // 42 is the number of elements below the root in kSampleExport: 15 for the collection (itself
  // and 14 fields), 15 for the first clip (itself, 8 fields and two ClipData of 3 each) and 12 for
  // the second, which has one ClipData. A field added to the export moves this count and the
  // "Clips Processed" line with it.
  EXPECT_EQ(state.progressCount, 42 + 4);
  EXPECT_EQ(shell.ends, 1);
  EXPECT_EQ(shell.outcome, RunOutcome::Written);
  EXPECT_TRUE(shell.finished);
  EXPECT_EQ(shell.positions.back(), 100);
  const std::string log = LogText();
  // The blank before the line end is part of the entry.
  EXPECT_NE(log.find(",  4,  TfrmMain.cmdGoClick,User Click \r\n"), std::string::npos);
  EXPECT_NE(log.find(",  4,  TfrmMain.cmdGoClick,Operation Completed\r\n"), std::string::npos);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(out.Dir())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary left beside it
}

TEST_F(Run, AnImportLogThatCannotBeWrittenChangesNothingOfTheExport) {
  // The sample's image item is missing, so its clip makes a log entry while it is read: a failing
  // log must not turn that into a skipped clip.
  fixtures::PipeFile pipe;
  importLog = std::make_unique<ImportLog>(kLogMask, logDir / "importlog.txt", clock,
                                          ImportLog::File{pipe.TakeWriter()});
  // Closed once the log holds the writing end, so writes from here on fail while the log itself
  // was opened without trouble.
  pipe.CloseReader();
  ASSERT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Written);
  EXPECT_EQ(ReadAll(out / "export.xml"), kSampleExport);
  ASSERT_EQ(shell.importLogFailures.size(), 1u);  // said once, not per entry
  // rfind with position 0 can match at the very start alone, so comparing with 0 means "starts
  // with". The same idiom is used for the other messages whose end varies.
  EXPECT_EQ(shell.importLogFailures[0].rfind(kImportLogFailed, 0), 0u)
      << shell.importLogFailures[0];
  EXPECT_NE(std::find(shell.lines.begin(), shell.lines.end(),
                      "Results: [2] clips loaded successfully, [0] clips skipped due to errors."),
            shell.lines.end());
}

TEST_F(Run, ADataDirectoryWithoutItsTrailingSeparatorIsWalkedAllTheSame) {
  std::string dir = data.Dir();
  // Dir() ends with a separator, and this takes it off.
  dir.pop_back();
  ASSERT_EQ(Go(dir, out / "export.xml"), RunOutcome::Written);
  EXPECT_EQ(ReadAll(out / "export.xml"), kSampleExport);
}

TEST_F(Run, AMissingExportFolderIsOnlyAWarning) {
  EXPECT_EQ(Go(data.Dir(), out / "gone/export.xml"), RunOutcome::ExportFolderMissing);
  // The / binds tighter than the +, so each path is joined first and then set into the message.
  EXPECT_EQ(shell.warnings,
            (std::vector<std::string>{"The export folder \"" + out / "gone" +
                                      "\" does not exist.  Select another path, then try again."}));
  // The export folder is checked before the click is logged, whereas a missing data directory is
  // reported after it. AMissingDataDirectoryIsAWarningAfterTheUserClick checks the other side of
  // this order.
  EXPECT_EQ(LogText().find("User Click"), std::string::npos);
  EXPECT_TRUE(shell.lines.empty());
}

#ifndef _WIN32
// A folder that takes no new file: read-only mounted where that can be done (the superuser, whom
// permissions do not stop), else without the write permission; none where neither holds.
class LockedFolder {
 public:
  explicit LockedFolder(const std::string& path) : path_(path) {
    std::filesystem::create_directory(path);
    // Read and execute let the folder be listed and entered but not written to. This is what locks
    // it for an ordinary user, whose mount call below fails.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Binds the folder onto itself, so that it becomes a mount of its own that can be made
    // read-only without touching the file system around it.
    mounted_ = ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0;
    // Linux does not apply the read-only flag in the call that makes a bind mount, hence the
    // second call that remounts it. Its result is not kept: mounted_ tells that there is something
    // to unmount, and TakesNoFile tells whether the lock holds.
    if (mounted_)
      ::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
  }
  ~LockedFolder() {
    // Must come before the permissions are given back: on a read-only mount they could not be
    // changed. With write permission restored, the temporary folder around it can be cleared.
    if (mounted_) ::umount(path_.c_str());
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  // A copy would unmount the same path a second time.
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

  // Tries the lock instead of trusting the calls above, since which of them works depends on the
  // user and the system. A probe that could be made is removed again, so the folder stays empty.
  bool TakesNoFile() const {
    const std::string probe = path_ + "/probe";
    std::FILE* f = std::fopen(probe.c_str(), "w");
    if (f == nullptr) return true;
    std::fclose(f);
    std::filesystem::remove(probe);
    return false;
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

// The export's temporary is made before the store is read: a folder that takes no file ends the
// run at once with the system's reason, nothing of the store read and no end told.
TEST_F(Run, AnExportFolderThatTakesNoFileIsToldBeforeTheStoreIsRead) {
  // Lives inside the test body, so it is unlocked before the fixture's out folder is destroyed.
  const LockedFolder locked(out / "locked");
  if (!locked.TakesNoFile()) GTEST_SKIP() << "no folder that takes no file can be had here";
  const std::string exportFile = out / "locked/export.xml";
  // A try block instead of EXPECT_THROW, because the message is checked as well. ADD_FAILURE
  // covers a run that returns without throwing.
  try {
    Go(data.Dir(), exportFile);
    ADD_FAILURE() << "the run went on";
  } catch (const FileError& e) {
    // Compares just the start of the message: what follows is the system's own reason and differs
    // between systems.
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + exportFile + "\". ", 0), 0u)
        << e.what();
  }
  EXPECT_TRUE(shell.lines.empty());  // not a collection loaded
  EXPECT_TRUE(shell.progress.empty());
  EXPECT_EQ(shell.ends, 0);
}
#endif

TEST_F(Run, AMissingDataDirectoryIsAWarningAfterTheUserClick) {
  EXPECT_EQ(Go(data / "nothing/", out / "export.xml"), RunOutcome::DataDirMissing);
  EXPECT_EQ(shell.warnings,
            (std::vector<std::string>{"The data directory \"" + data / "nothing/" +
                                      "\" does not exist.  Select another path, then try again."}));
  EXPECT_NE(LogText().find("User Click "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out / "export.xml"));
  // The outcome still reaches the shell although the run did not finish. A run that ends by an
  // exception before saving leaves shell.ends at 0 instead, as the abort test shows.
  EXPECT_EQ(shell.outcome, RunOutcome::DataDirMissing);
  EXPECT_FALSE(shell.finished);
}

TEST_F(Run, CancelDuringTheWalkWritesNoFileButFinishes) {
  // Set at the first Reading event, so the walk has begun but no node has been written.
  shell.onWalk = [&] { state.cancelled = true; };
  EXPECT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(out / "export.xml"));
  // The middle line is the one that would have become "0 XML Nodes Remaining". XmlProgress
  // overwrites the last line in place, and as a cancelled run writes no nodes it stays empty.
  const std::vector<std::string> tail(shell.lines.end() - 3, shell.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Writing output file", "", "Operation Completed"}));
  EXPECT_EQ(shell.outcome, RunOutcome::Cancelled);
  EXPECT_TRUE(shell.finished);
  EXPECT_NE(LogText().find("Operation Completed"), std::string::npos);
}

TEST_F(Run, AnAbortStopsTheRunAndLeavesNoFile) {
  // An earlier export is put there first, so the test shows that an abort leaves an existing file
  // untouched, which is more than making no new one.
  fixtures::WriteFileText(out / "export.xml", "earlier");
  // Unlike cancelled, which lets the run finish with an outcome, abortRequested ends it with a
  // RunAborted exception.
  shell.onWalk = [&] { state.abortRequested = true; };
  EXPECT_THROW(Go(data.Dir(), out / "export.xml"), RunAborted);
  EXPECT_EQ(ReadAll(out / "export.xml"), "earlier");
  EXPECT_EQ(shell.ends, 0);  // a stopped run ends with nothing but its stop
}

TEST_F(Run, AFailedSaveGoesOutWithoutCompletion) {
  // A folder put where the export goes while the store is read: the rename at the end fails.
  const std::string exportFile = out / "export.xml";
  // The folder has to appear after the start. Had it been there before, the run would have refused
  // the path with OutputRefused and the save would not have been reached.
  shell.onWalk = [&] { std::filesystem::create_directories(exportFile); };
  EXPECT_THROW(Go(data.Dir(), exportFile), FileError);
  ASSERT_FALSE(shell.lines.empty());
  // Exactly one such line means the failed save was not begun again on the way out.
  EXPECT_EQ(std::count(shell.lines.begin(), shell.lines.end(), "Writing output file"), 1);
  EXPECT_NE(shell.lines.back(), "Operation Completed");
  EXPECT_EQ(shell.ends, 0);
  EXPECT_EQ(LogText().find("Operation Completed"), std::string::npos);
}

TEST_F(Run, AnErrorThatLeavesTheWalkSavesWhatWasReadThenGoesOut) {
  // The walk's summary line is written after every collection was read, outside the walk's
  // per-collection catch: an error there leaves the walk.
  shell.onLine = [](const std::string& line) {
    // Thrown once the collections have been read, so the export made afterwards must equal the
    // full sample.
    if (line.rfind("Results: ", 0) == 0) throw std::runtime_error("the shell failed");
  };
  EXPECT_THROW(Go(data.Dir(), out / "export.xml"), std::runtime_error);
  EXPECT_EQ(ReadAll(out / "export.xml"), kSampleExport);  // saved with everything that was read
  EXPECT_EQ(shell.lines.back(), "Operation Completed");
  EXPECT_EQ(shell.outcome, RunOutcome::Written);  // then the error goes on out
}

TEST_F(Run, PathsThatWouldWriteIntoTheStoreOrAreNoFileAreRefusedBeforeAnythingIsRead) {
  std::filesystem::create_directories(out / "folder.xml");
  // Each warning is a fragment that tells which rule refused the path: the first is about what
  // stands at the path, the other two about where it lies.
  const struct {
    const char* name;
    std::string exportFile;
    const char* warning;
  } cases[] = {
      {"a folder as export", out / "folder.xml", "is not a regular file"},
      {"the collection file as export", data / "Short/_COLL.QB4", "lies inside the data directory"},
      {"a new file in the store", data / "export.xml", "lies inside the data directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the run, to show afterwards that the refused path was not opened for writing.
    const std::string collection = ReadAll(data / "Short/_COLL.QB4");
    // The shell is shared by all cases, so the recordings of the case before are dropped.
    shell.warnings.clear();
    shell.lines.clear();
    EXPECT_EQ(Go(data.Dir(), c.exportFile), RunOutcome::OutputRefused);
    ASSERT_EQ(shell.warnings.size(), 1u);
    EXPECT_NE(shell.warnings[0].find(c.warning), std::string::npos) << shell.warnings[0];
    EXPECT_TRUE(shell.lines.empty());
    // The log is the same file throughout the loop, so an entry left by an earlier case would fail
    // here too.
    EXPECT_EQ(LogText().find("User Click"), std::string::npos);  // nothing else happened
    EXPECT_EQ(ReadAll(data / "Short/_COLL.QB4"), collection);
  }
  EXPECT_FALSE(std::filesystem::exists(data / "export.xml"));
}

#ifndef _WIN32
// The window opens its log before a data directory is chosen: the run looks at the log it was
// handed by the folder and file opened, and writes no line into one that lies in the store.
TEST_F(Run, AnImportLogThatLiesInTheStoreIsRefusedWhenTheRunStarts) {
  namespace fs = std::filesystem;
  const std::string collection = data / "Short/_COLL.QB4";
  // A second name for the collection file in a folder outside the store: the path shows nothing of
  // the store, so the refusal rests on the file itself having more than one name.
  fs::create_hard_link(collection, logDir / "hard.txt");
  fs::create_directory_symlink(data / "Short", logDir / "into");
  fs::create_directory(logDir / "v");
  // A bind mount needs privileges that a test run often lacks. Without it the last case is
  // skipped, and the rest still run.
  const bool bound =
      ::mount(data.Dir().c_str(), (logDir / "v").c_str(), nullptr, MS_BIND, nullptr) == 0;
  if (!bound) std::cout << "no bind mount here (" << std::strerror(errno) << "): case left out\n";
  const struct {
    const char* name;
    std::string log;
    const char* warning;
  } cases[] = {
      {"a new log in the store's folder", data / "Short/importlog.txt", "\" lies inside"},
      {"a hard link of the collection file", logDir / "hard.txt",
       "\" is a file of more than one name on the disk of the data directory"},
      {"a log through a folder link into the store", logDir / "into/new.txt", "\" lies inside"},
      {"the collection file in a bind mount of the store", logDir / "v/Short/_COLL.QB4",
       "\" lies inside"},
  };
  for (const auto& c : cases) {
    // Every path through the mount contains /v/, which marks the one case that cannot be tried
    // without it.
    if (!bound && c.log.find("/v/") != std::string::npos) continue;
    SCOPED_TRACE(c.name);
    importLog = std::make_unique<ImportLog>(kLogMask, c.log, clock);
    ASSERT_TRUE(importLog->IsOpen());
    // Read after opening, because opening the log can itself write a header into the file. What is
    // compared is what the run adds.
    const std::string opened = ReadAll(c.log);
    shell.warnings.clear();
    EXPECT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::OutputRefused);
    ASSERT_EQ(shell.warnings.size(), 1u);
    EXPECT_NE(shell.warnings[0].find("The import log \"" + c.log + c.warning), std::string::npos)
        << shell.warnings[0];
    EXPECT_EQ(ReadAll(c.log), opened);  // no line of the run
    EXPECT_FALSE(fs::exists(out / "export.xml"));
  }
  // The last case may have left a log open inside the mount, so it is closed before the unmount.
  importLog.reset();
  if (bound) ::umount2((logDir / "v").c_str(), MNT_DETACH);
}

// The log is written through the file it opened: a link at its path or at its folder's path swapped
// into the store after the start sends no line there.
TEST_F(Run, ALogLinkSwappedAfterTheStartChangesNothing) {
  namespace fs = std::filesystem;
  const std::string collection = data / "Short/_COLL.QB4";
  const std::string original = ReadAll(collection);
  fs::create_directory(out / "logs");
  // In the first case the log is opened through link.txt, which leads to out/real.txt and is then
  // turned to the collection file. In the second the folder link logs is turned from out/logs to
  // data/Short, so the unchanged path logs/_COLL.QB4 then names the store's own file. In both, the
  // lines must be found in real.
  const struct {
    const char* name;
    std::string link;      // swapped
    std::string pointsAt;  // before the swap
    std::string swappedTo;
    std::string log;   // the path the log is opened at
    std::string real;  // where its lines go
  } cases[] = {
      {"the log's link", logDir / "link.txt", out / "real.txt", collection, logDir / "link.txt",
       out / "real.txt"},
      {"its folder's link", logDir / "logs", out / "logs", data / "Short",
       logDir / "logs/_COLL.QB4", out / "logs/_COLL.QB4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The target of the first link does not exist yet, so opening the log through the link is what
    // creates it.
    fs::create_symlink(c.pointsAt, c.link);
    importLog = std::make_unique<ImportLog>(kLogMask, c.log, clock);
    ASSERT_TRUE(importLog->IsOpen());
    // Removes the link and not what it points at, so the file the log has open stays.
    fs::remove(c.link);
    fs::create_symlink(c.swappedTo, c.link);
    ASSERT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Written);
    // Closes the log before its lines are read, and frees the paths for the next case.
    importLog.reset();
    EXPECT_EQ(ReadAll(collection), original);
    // One entry means that just the collection file is there: no log was made beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "Short"), fs::directory_iterator()), 1);
    const std::string lines = ReadAll(c.real);
    EXPECT_NE(lines.find(",  4,  TfrmMain.cmdGoClick,User Click \r\n"), std::string::npos);
    EXPECT_NE(lines.find(",  4,  TfrmMain.cmdGoClick,Operation Completed\r\n"), std::string::npos);
  }
}

#endif

// The command line knows the store before its log is opened: a log in it is neither made nor
// written, not even its header.
TEST(ProgramStart, AnImportLogInTheStoreNamedBeforeItOpensIsNeitherMadeNorWritten) {
  namespace fs = std::filesystem;
  TempDir data, logDir;
  fixtures::WriteFileText(data / "_COLL.QB4", "collection");
  fs::create_hard_link(data / "_COLL.QB4", logDir / "hard.txt");
  // Opened once and lent to every case by address, so it has to outlive the StartProgram calls.
  const auto store = platform::StoreFolder::Open(data.Dir());
  ASSERT_TRUE(store.has_value());
  FixedClock clock{fixtures::FixedNow(), fixtures::FixedZone()};
  platform::ClipboardFormats formats;
  // The refusal doubles as the switch: a null one marks the case in which the log must open, which
  // shows that the other two are refused for their place or their names and not in general.
  const struct {
    std::string log;
    const char* refusal;  // nullptr: opened
  } cases[] = {{data / "importlog.txt", "lies inside the data directory"},
               {logDir / "hard.txt", "is a file of more than one name"},
               {logDir / "importlog.txt", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    const ProgramStart start = StartProgram(StartUpSteps{clock,
                                                         formats,
                                                         "OFFICE",
                                                         "",
                                                         c.log,
                                                         [&](const ExportDefaults&) {
                                                           return BeforeLog{true, &*store};
                                                         },
                                                         {},
                                                         {}});
    ASSERT_EQ(start.logRefusal.has_value(), c.refusal != nullptr);
    if (c.refusal == nullptr) {
      ASSERT_NE(start.log, nullptr);
      EXPECT_NE(ReadAll(c.log).find("Starting Up "), std::string::npos);
      continue;
    }
    EXPECT_NE(start.logRefusal->find("The import log \"" + c.log + "\""), std::string::npos);
    EXPECT_NE(start.logRefusal->find(c.refusal), std::string::npos) << *start.logRefusal;
    EXPECT_EQ(start.log, nullptr);
  }
  // A header written through hard.txt would show up here, since both names lead to the same file.
  EXPECT_EQ(ReadAll(data / "_COLL.QB4"), "collection");
  EXPECT_FALSE(fs::exists(data / "importlog.txt"));
}

TEST_F(Run, ASecondRunStartsItsCountsAgainAndReplacesTheFile) {
  ASSERT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Written);
  const std::size_t firstLines = shell.lines.size();
  ASSERT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Written);
  // The first run's lines are still in the list, so the second run's start at firstLines. The
  // "Results:" line is the eighth of a run, hence the 7.
  EXPECT_EQ(shell.lines[firstLines + 7],
            "Results: [2] clips loaded successfully, [0] clips skipped due to errors.");
  // 46 again, and not 92, so the count was set back at the start of the run.
  EXPECT_EQ(state.progressCount, 46);
}

TEST_F(Run, AWalkThatFindsNoCollectionFileWritesNoExportAndNamesTheFolderMeant) {
  // data/Short holds the collection: data is the data directory.
  fixtures::WriteFileText(data / "Short/notes.txt", "a file beside the collection");
  std::filesystem::create_directories(data / "Other/Deeper");
  // The unrelated folder lies in a folder of its own, so that its parent, which is searched too,
  // is not the system's temporary folder, where other tests' stores come and go.
  TempDir unrelatedParent;
  // Kept without a trailing separator, while some of the other cases have one. The warning must
  // repeat the path just as it was given.
  const std::string unrelated = unrelatedParent / "plain";
  std::filesystem::create_directories(unrelated + "/docs/one");
  fixtures::WriteFileText(unrelated + "/docs/one/readme", "nothing of a store");
  const std::string sep(1, platform::kPathSeparator);
  TempDir above;  // the data directory two levels below
  fixtures::WriteCollection(above / "Quillbox5/Data/Short/", SampleCollection());
  const std::string tail = ", so no export file was written.";
  // The folder named in a suggestion has no trailing separator, so it is taken off here, as it is
  // from data.Dir() in the cases below.
  const std::string aboveDir = above.Dir().substr(0, above.Dir().size() - 1);
  // In the first case the collection file lies directly in the chosen folder, which does not
  // count, and the parent is suggested. The second finds the parent through the sibling Short. The
  // third searches downwards, from above to Quillbox5/Data. The last has nothing near and must get
  // no suggestion.
  const struct {
    const char* name;
    std::string dataDir;
    std::string meant;  // empty: no folder near holds collections
  } cases[] = {
      {"one level too low", data / "Short/", data.Dir().substr(0, data.Dir().size() - 1)},
      {"a plain folder beside the collections", data / "Other",
       data.Dir().substr(0, data.Dir().size() - 1)},
      {"levels too high", above.Dir(),
       aboveDir + sep + "Quillbox5" + sep + "Data"},  // joined the system's way
      {"an unrelated folder", unrelated, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell.warnings.clear();
    // Written anew for each case, so that the check for "earlier" shows this run left the file
    // alone.
    fixtures::WriteFileText(out / "export.xml", "earlier");
    EXPECT_EQ(Go(c.dataDir, out / "export.xml"), RunOutcome::NoCollections);
    ASSERT_EQ(shell.warnings.size(), 1u);
    const std::string& w = shell.warnings[0];
    EXPECT_EQ(
        w.rfind(
            "No collection files (_COLL.QB4) were found in the folders of the data directory \"" +
                c.dataDir + "\"" + tail,
            0),
        0u)
        << w;
    if (c.meant.empty()) {
      EXPECT_EQ(w.find("Did you mean"), std::string::npos) << w;
    } else {
      // The suggestion has to close the message, so nothing may follow the question mark.
      EXPECT_TRUE(w.ends_with("  Did you mean \"" + c.meant + "\"?")) << w;
    }
    EXPECT_EQ(ReadAll(out / "export.xml"), "earlier");  // nothing written, nothing replaced
    EXPECT_EQ(shell.outcome, RunOutcome::NoCollections);
    EXPECT_FALSE(shell.finished);
    EXPECT_EQ(shell.lines.back().rfind("End of Import at ", 0), 0u);  // the walk's lines, no more
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(out.Dir())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary left beside it
}

TEST_F(Run, ADataDirectoryThatIsAFileNamesTheFolderMeant) {
  // The path names the collection file itself. The folder meant is two levels up, the one that
  // holds the folder Short.
  const std::string file = data / "Short/_COLL.QB4";
  EXPECT_EQ(Go(file, out / "export.xml"), RunOutcome::DataDirMissing);
  std::string store = data.Dir();
  store.pop_back();
  EXPECT_EQ(shell.warnings,
            (std::vector<std::string>{"The data directory \"" + file +
                                      "\" is not a folder.  Did you mean \"" + store +
                                      "\"?  Select another path, then try again."}));
  EXPECT_FALSE(std::filesystem::exists(out / "export.xml"));
}

TEST_F(Run, ASavedDataDirectoryThatIsMissingSaysWhereItWasSaved) {
  platform::DataDirectorySetting saved;
  saved.path = data / "gone/";
  saved.source = platform::SettingSource::SettingsFile;
  saved.place = "/home/me/.config/qb5to7/settings.reg";
  // The order counts: the warning for the case with nothing saved lists these places as they stand
  // here.
  saved.lookedIn = {"/home/me/.wine/user.reg", saved.place};
  // Built by hand and not through Go, which wraps the path in ChosenDataDirectory and so cannot
  // carry where a setting was saved. The import log is left to its default.
  RunServices services{shell, clock, guids, codePage, formats, "OFFICE", 1};
  EXPECT_EQ(RunConversion(services, state, RunPaths{SavedDataDirectory(saved), out / "export.xml"}),
            RunOutcome::DataDirMissing);
  // Has no path, just the places looked in, which selects the second wording.
  platform::DataDirectorySetting none;
  none.lookedIn = saved.lookedIn;
  EXPECT_EQ(RunConversion(services, state, RunPaths{SavedDataDirectory(none), out / "export.xml"}),
            RunOutcome::DataDirMissing);
  // Both runs used the same shell, so their warnings stand one after the other.
  EXPECT_EQ(shell.warnings, (std::vector<std::string>{
                                "The data directory \"" + saved.path +
                                    "\", the one saved in our settings file "
                                    "(/home/me/.config/qb5to7/settings.reg), does not exist.  "
                                    "Select another path, then try again.",
                                "No data directory was given, and none is saved (looked in "
                                "\"/home/me/.wine/user.reg\" and "
                                "\"/home/me/.config/qb5to7/settings.reg\").  Select the folder "
                                "that holds one folder per collection, "
                                "then try again."}));
}

TEST_F(Run, ProgressTellsTheShareOfTheStoreReadThenTheNodesAndIsCompleteOnlyWithTheFileInPlace) {
  // Pairs each event with whether the export was in place at that moment, which cannot be found
  // out once the run is over.
  struct Seen {
    ProgressValues values;
    bool fileThere;
  };
  class ProgressShell : public fixtures::RecordingShell {
   public:
    std::string file;
    std::vector<Seen> seen;
    void Progress(const ProgressValues& v) override {
      seen.push_back({v, std::filesystem::exists(file)});
      RecordingShell::Progress(v);
    }
  } progressShell;
  // Has to be set before the run, since Progress looks at this path at every event.
  progressShell.file = out / "export.xml";
  // A second collection gives the reading phase more than one store folder to move through.
  fixtures::WriteCollection(data / "Zeta/", SampleCollection());
  RunServices services{progressShell, clock, guids, codePage, formats, "OFFICE", 1};
  ASSERT_EQ(
      RunConversion(services, state, RunPaths{ChosenDataDirectory(data.Dir()), out / "export.xml"}),
      RunOutcome::Written);
  const auto& seen = progressShell.seen;
  ASSERT_GE(seen.size(), 5u);
  // Splits the events in two: up to here Reading, from here on Writing and at last Done. The
  // assertions that follow make sure both parts have events, so stepping back one from
  // firstWriting is valid.
  const auto firstWriting = std::find_if(
      seen.begin(), seen.end(), [](const Seen& x) { return x.values.phase != RunPhase::Reading; });
  ASSERT_NE(firstWriting, seen.begin());
  ASSERT_NE(firstWriting, seen.end());
  // Reading: from nothing of a known total, rising, never complete.
  const std::int64_t total = seen.front().values.total;
  EXPECT_GT(total, 0);
  EXPECT_EQ(seen.front().values.done, 0);
  EXPECT_EQ(seen.front().values.percent, 0);
  for (auto it = seen.begin(); it != firstWriting; ++it) {
    // The total is fixed before reading starts. Were it to grow on the way, the percentage could
    // fall.
    EXPECT_EQ(it->values.total, total);
    EXPECT_EQ(it->values.percent, ReadingPercent(it->values.done, total));
    EXPECT_LE(it->values.percent, kLastPercentBeforeDone);
    if (it != seen.begin()) {
      EXPECT_GE(it->values.done, (it - 1)->values.done);
    }
  }
  EXPECT_GT((firstWriting - 1)->values.percent,
            50);  // most of the store was read by the end of the walk
  // Writing: from 0 of the nodes, up to 99 at most while the file is not in place.
  EXPECT_EQ(firstWriting->values.phase, RunPhase::Writing);
  EXPECT_EQ(firstWriting->values.done, 0);
  EXPECT_EQ(firstWriting->values.total, state.totalNodes);
  // Leaves out the last event, which is the Done one and is checked separately.
  for (auto it = firstWriting; it + 1 != seen.end(); ++it) {
    EXPECT_EQ(it->values.phase, RunPhase::Writing);
    EXPECT_LE(it->values.percent, kLastPercentBeforeDone);
    EXPECT_FALSE(it->fileThere);
  }
  // All nodes are written by the last Writing event, yet its percentage stays below 100: that is
  // kept for the file being in place.
  EXPECT_EQ((seen.end() - 2)->values.done, state.totalNodes);
  // Done: once, last, with the file in place.
  EXPECT_EQ(seen.back().values.phase, RunPhase::Done);
  EXPECT_EQ(seen.back().values.percent, 100);
  EXPECT_TRUE(seen.back().fileThere);
  const auto& positions = progressShell.positions;
  EXPECT_EQ(std::count(positions.begin(), positions.end(), 100), 1);
  // The bytes: of the store while it is read, of the export file while it is written.
  EXPECT_EQ((firstWriting - 1)->values.bytes, (firstWriting - 1)->values.done);
  EXPECT_EQ(seen.back().values.bytes,
            static_cast<std::int64_t>(std::filesystem::file_size(out / "export.xml")));
  EXPECT_EQ(progressShell.ends, 1);  // then the end, after the file is in place
}

TEST_F(Run, TheTotalsTellWhatWasExportedAndLost) {
  ASSERT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Written);
  EXPECT_EQ(state.totals.clipsExported, 2);
  EXPECT_EQ(state.totals.collectionsExported, 1);
  EXPECT_FALSE(SomethingLost(state.totals));
  EXPECT_EQ(state.totals.exportFile, out / "export.xml");
  EXPECT_EQ(state.totals.importLog, logDir / "importlog.txt");

  // The first clip keeps its text and RTF and loses the added image, which counts as one skipped
  // item. The second has nothing but the missing image, so the whole clip is skipped. With the two
  // clips of Short that leaves 2 + 1 = 3 exported, and the totals start afresh instead of adding
  // to the first run's.
  fixtures::CollSpec lossy = SampleCollection();
  fixtures::ItemSpec missingImage;
  missingImage.storageType = 1;
  lossy.clips[0].items.push_back(missingImage);
  lossy.clips[1].items = {missingImage};
  fixtures::WriteCollection(data / "Lossy/", lossy);
  ASSERT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Written);
  EXPECT_EQ(state.totals.clipsExported, 3);
  EXPECT_EQ(state.totals.collectionsExported, 2);
  EXPECT_EQ(state.totals.clipsSkipped, 1);
  EXPECT_EQ(state.totals.itemsSkipped, 1);
  EXPECT_TRUE(SomethingLost(state.totals));
}

// Each store loses one thing the reader meets in its own place; the report names the lost clip
// by its title with its collection, the format of a lost item, the file and why.
TEST_F(Run, TheLossReportNamesEachLostClipByItsTitleAndWhy) {
  struct Case {
    const char* what;
    // Changes a fresh copy of the sample, so the damage of one case does not reach the next.
    std::function<void(fixtures::CollSpec&)> damage;
    // Item where the clip is still exported without it or with a part of it, Clip where nothing of
    // the clip is left, CollectionFile where the clips that follow cannot be read and so have no
    // title to give.
    LostEntry::Kind kind;
    const char* clip;
    // Empty when a whole clip is lost. The reason may then name the format, as in "BITMAP: its
    // image file I401.bmp is missing".
    const char* format;
    const char* file;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a damaged item beside a good one",
       [](fixtures::CollSpec& c) {
         fixtures::ItemSpec bad = fixtures::NamedItem("HTML Format", 49400, "x");
         bad.storageType = 7;
         c.clips[0].items.push_back(bad);
       },
       LostEntry::Kind::Item, "Greeting", "HTML Format", "_COLL.QB4",
       "_COLL.QB4 holds its record with an unknown kind of storage (7)"},
      {"a missing image file",
       [](fixtures::CollSpec& c) {
         c.clips[1].title = "Screenshot";
         // The image file is looked for under the clip's number, so 401 gives I401.bmp. In the
         // same way 5 gives D5.DAT in the cases below.
         c.clips[1].itemNumber = 401;
         c.clips[1].items = {fixtures::ImageItem(1)};
       },
       LostEntry::Kind::Clip, "Screenshot", "", "I401.bmp",
       "BITMAP: its image file I401.bmp is missing"},
      {"a collection file cut after 1 of 3 clips",
       [](fixtures::CollSpec& c) {
         // One clip is left in the file while its header announces three, which gives "after 1 of
         // 3 clips".
         c.clips.pop_back();
         c.clipCount = 3;
       },
       LostEntry::Kind::CollectionFile, "", "", "_COLL.QB4",
       "the collection file ends after 1 of 3 clips"},
      {"a clip data file that ends early",
       [](fixtures::CollSpec& c) {
         c.clips[1].title = "Letter";
         c.clips[1].itemNumber = 5;
         c.clips[1].hasDataFile = 1;
         fixtures::ItemSpec cut = fixtures::TextItem("Dear");
         // "Dear" is stored with its closing NUL as 5 bytes and the record announces 305, so the
         // file ends 300 bytes early. The 5 bytes that are there are kept, which makes this a lost
         // item and not a lost clip.
         cut.length = static_cast<std::int32_t>(cut.payload.size()) + 300;
         c.clips[1].items = {cut};
       },
       LostEntry::Kind::Item, "Letter", "CF_TEXT", "D5.DAT",
       "D5.DAT ends 300 bytes early; the item keeps the 5 bytes there"},
      {"a clip data file that ends before its item",
       [](fixtures::CollSpec& c) {
         c.clips[1].title = "Letter";
         c.clips[1].itemNumber = 5;
         c.clips[1].hasDataFile = 1;
         c.clips[1].items = {};
         // The record announces one item but none is written. With the count left alone this would
         // be the next case, a clip that announces no items.
         c.clips[1].clipDataCount = 1;
       },
       LostEntry::Kind::Clip, "Letter", "", "D5.DAT", "D5.DAT ends before the clip's item"},
      {"a clip whose record announces no items",
       [](fixtures::CollSpec& c) {
         c.clips[0].title = "Empty";
         c.clips[0].items = {};
       },
       LostEntry::Kind::Clip, "Empty", "", "_COLL.QB4", "its record announces no items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store for each case, so that exactly one loss can be expected. The state is shared, so
    // this also shows that the losses of the run before are dropped.
    TempDir store;
    fixtures::WriteCollection(store / "Short/", SampleCollection());
    fixtures::CollSpec lossy = SampleCollection();
    lossy.title = "Lossy \xE9";
    c.damage(lossy);
    // Lies inside the folder of a collection that is whole, so the report must give the folder's
    // path from the data directory, "Short/Lossy", and not its name alone.
    fixtures::WriteCollection(store / "Short/Lossy/", lossy);
    ASSERT_EQ(Go(store.Dir(), out / "export.xml"), RunOutcome::Written);
    ASSERT_EQ(state.losses.Entries().size(), 1u);
    const LostEntry& e = state.losses.Entries()[0];
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.collection, "Lossy \xC3\xA9");  // the store's code page turned into UTF-8
    EXPECT_EQ(e.folder, "Short/Lossy");
    EXPECT_EQ(e.clip, c.clip);
    EXPECT_EQ(e.format, c.format);
    EXPECT_EQ(e.file, c.file);
    EXPECT_EQ(e.reason, c.reason);
    EXPECT_EQ(shell.lossesAtEnd, 1);
  }
  // A store that loses nothing has nothing to report.
  ASSERT_EQ(Go(data.Dir(), out / "export.xml"), RunOutcome::Written);
  EXPECT_TRUE(state.losses.Empty());
}

TEST(XmlProgress, RoundsHalvesToEvenAndStopsShortOfOneHundred) {
  fixtures::RecordingShell shell;
  FixedClock clock(fixtures::FixedNow(), std::nullopt);
  SequenceGuidSource guids;
  platform::AnsiCodePage cp{"WINDOWS-1252"};
  platform::ClipboardFormats formats;
  RunServices s{shell, clock, guids, cp, formats, "", 1};
  RunState state;
  state.totalNodes = 8;
  // No time has passed since the last update, so the time rule alone would not refresh the line.
  state.lastProgressTime = clock.Now();
  // XmlProgress overwrites the last line and does not add one, so a line must be there.
  shell.lines.emplace_back();
  for (int i = 0; i < 10; ++i) XmlProgress(s, state, 0, {});
  // Of 8 nodes, 1 is 12.5 percent and goes to 12, 3 is 37.5 and goes to 38, 5 is 62.5 and goes to
  // 62, 7 is 87.5 and goes to 88. The eighth call would be 100 and is held at 99, as are the two
  // calls past the total.
  EXPECT_EQ(shell.positions,
            (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 99, 99, 99}));  // 100 only once in place
  // The clock does not move, so only the last events (100 percent of the nodes) update the line.
  EXPECT_EQ(shell.replacements, 3);
  EXPECT_EQ(shell.lines.back(), "0 XML Nodes Remaining");
  // The fixed time is 14:05:30.250, so this is 750 ms later.
  clock.Set(CivilTime{2026, 12, 22, 14, 5, 31, 0});
  // The call below raises the count to 1, and 8 - 1 leaves 7.
  state.progressCount = 0;
  XmlProgress(s, state, 0, {});
  EXPECT_EQ(shell.lines.back(), "7 XML Nodes Remaining");  // more than 500 ms later
}

}  // namespace
}  // namespace qb
