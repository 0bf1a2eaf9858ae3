// Where a run may write: export and log paths inside the store, through links, hard links, bind
// mounts and letter case or not, export paths that are not regular files, and links swapped after
// the start, each built in a fresh folder.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "common/errors.h"
#include "export/file_ops.h"
#include "export/file_sink.h"
#include "fixtures/temp_dir.h"
#include "log/import_log.h"
#include "platform/file_stream.h"
#include "platform/output_folder.h"
#include "platform/whole_file.h"
#include "run/output_paths.h"

namespace qb {
namespace {

using fixtures::TempDir;
namespace fs = std::filesystem;

// One row of the table below. Each row starts from a fresh folder that already holds
// store/C/_COLL.QB4, and build adds what that row needs on top.
struct PathCase {
  const char* name;
  // Rows that need nothing more pass nullptr, which makes an empty function; calling one throws,
  // so the loop tests it first.
  std::function<void(const TempDir&)> build;  // makes what the paths name
  const char* exportFile;                     // below the test folder
  const char* importLog;                      // below the test folder; "" for none
  // The text has a second use: a row that contains "import log" expects the log's path to be
  // quoted in the warning, any other row the export's path.
  const char* refusal;                        // a part of the warning; nullptr when allowed
};

// The store2 row guards against comparing paths as plain text: "store" is a prefix of "store2",
// yet the two are separate folders and the export is allowed.
const PathCase kPathCases[] = {
    {"export and log beside the store", nullptr, "out.xml", "log.txt", nullptr},
    {"a store whose name starts like the export's folder",
     [](const TempDir& t) { fs::create_directory(t / "store2"); }, "store2/out.xml", "", nullptr},
    {"export over the collection file", nullptr, "store/C/_COLL.QB4", "log.txt",
     "lies inside the data directory"},
    {"a new export file in the store", nullptr, "store/out.xml", "", "The export file"},
    {"a new export file deep in the store", nullptr, "store/C/out.xml", "", "lies inside"},
    {"the store reached through a dot-dot",
     [](const TempDir& t) { fs::create_directory(t / "other"); }, "other/../store/out.xml", "",
     "lies inside"},
    {"a link to a store file",
     [](const TempDir& t) { fs::create_symlink(t / "store/C/_COLL.QB4", t / "link.xml"); },
     "link.xml", "", "lies inside"},
    {"a dangling link into the store",
     [](const TempDir& t) { fs::create_symlink(t / "store/new.xml", t / "link.xml"); }, "link.xml",
     "", "lies inside"},
    {"a folder linked into the store",
     [](const TempDir& t) { fs::create_directory_symlink(t / "store/C", t / "into"); },
     "into/out.xml", "", "lies inside"},
    {"a link to a file outside the store",
     [](const TempDir& t) { fs::create_symlink(t / "real.xml", t / "link.xml"); }, "link.xml", "",
     nullptr},
    {"the import log in the store", nullptr, "out.xml", "store/C/_COLL.QB4", "The import log"},
    {"the import log linked into the store",
     [](const TempDir& t) { fs::create_symlink(t / "store/log", t / "log.txt"); }, "out.xml",
     "log.txt", "The import log"},
    {"a hard link of the collection file as export",
     [](const TempDir& t) { fs::create_hard_link(t / "store/C/_COLL.QB4", t / "link.xml"); },
     "link.xml", "", "is a file of more than one name on the disk of the data directory"},
    {"a hard link of the collection file as the import log",
     [](const TempDir& t) { fs::create_hard_link(t / "store/C/_COLL.QB4", t / "log.txt"); },
     "out.xml", "log.txt", "The import log"},
    {"a link to a hard link of the collection file",
     [](const TempDir& t) {
       // The symbolic link leads to hard.xml, which lies beside the store, so following links is
       // not enough here. What gives the file away is its link count of 2.
       fs::create_hard_link(t / "store/C/_COLL.QB4", t / "hard.xml");
       fs::create_symlink(t / "hard.xml", t / "link.xml");
     },
     "link.xml", "", "more than one name"},
    {"an earlier export of one name beside the store",
     [](const TempDir& t) { fixtures::WriteFileText(t / "out.xml", "earlier"); }, "out.xml", "",
     nullptr},
    {"a folder as export", [](const TempDir& t) { fs::create_directory(t / "dir.xml"); }, "dir.xml",
     "", "is not a regular file"},
    {"a FIFO as export",
     [](const TempDir& t) { ASSERT_EQ(::mkfifo((t / "fifo.xml").c_str(), 0600), 0); }, "fifo.xml",
     "", "is not a regular file"},
};

// The refusal a run's start makes: the export decided by its path, then the import log opened
// with the store known, as the command line does it.
std::optional<std::string> Refusal(const std::string& dataDir, const std::string& exportFile,
                                   const std::string& log) {
  // The decision also carries the opened store, which the log's check needs, so the export has to
  // be decided first.
  const OutputDecision d = DecideOutputs(dataDir, exportFile);
  // The log is not opened after a refused export, when none was asked for, or when there is no
  // store to compare it with. In the last two cases the export's answer, here no refusal, is the
  // whole result.
  if (d.refusal || log.empty() || d.store == nullptr) return d.refusal;
  // Open gets a plain pointer to the store; d owns it and lives to the end of this function.
  ImportLog::File opened = ImportLog::Open(log, d.store.get());
  // Only the refusal matters here, so an opened log is closed at once. A refused one may have no
  // file, and fclose must not be given null.
  if (opened.file != nullptr) std::fclose(opened.file);
  return ImportLogRefusal(opened.refused, log, dataDir);
}

TEST(OutputPaths, TheStoreIsNeverAPlaceToWriteAndTheExportIsARegularFile) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop so that links and files of one row cannot change the result of the
    // next.
    TempDir t;
    fs::create_directories(t / "store/C");
    fixtures::WriteFileText(t / "store/C/_COLL.QB4", "collection");
    // Runs after the collection file is written, because a hard link can only be made to a file
    // that exists.
    if (c.build) c.build(t);
    const std::string exportFile = t / c.exportFile;
    const std::string log = *c.importLog != '\0' ? t / c.importLog : std::string();
    const auto refusal = Refusal(t / "store", exportFile, log);
    // Checks both directions, so an allowed row fails if it is refused and the unexpected warning
    // is printed. A failure here ends the whole test, not just the row.
    ASSERT_EQ(refusal.has_value(), c.refusal != nullptr) << refusal.value_or("");
    if (refusal) {
      EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
      // For "The import log" this picks the log's path; for "lies inside" or "more than one name"
      // it picks the export's.
      const std::string named =
          std::string(c.refusal).find("import log") != std::string::npos ? log : exportFile;
      // The warning must quote the path as it was given. For a link into the store that is
      // link.xml, not the store file it leads to.
      EXPECT_NE(refusal->find("\"" + named + "\""), std::string::npos) << *refusal;
    }
    // Nothing was made or written in the store, not even an empty log.
    EXPECT_EQ(fixtures::ReadAll(t / "store/C/_COLL.QB4"), "collection");
    // The two entries are the folder C and _COLL.QB4; the store folder itself is not counted. A
    // log created through the dangling link to store/log would make it 3.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(t / "store"),
                            fs::recursive_directory_iterator()),
              2);
  }
}

// The test folder itself is the data directory and /dev/null lies outside it, so the refusal can
// only come from the kind of file.
TEST(OutputPaths, ADeviceIsNotAnExportFile) {
  TempDir t;
  const auto refusal = DecideOutputs(t.Dir(), "/dev/null").refusal;
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find("\"/dev/null\" is not a regular file"), std::string::npos);
}

// Nothing creates no-store, and the paths are otherwise harmless. No refusal may come back even
// though a log was asked for.
TEST(OutputPaths, AMissingDataDirectoryIsLeftToTheRun) {
  TempDir t;
  EXPECT_FALSE(Refusal(t / "no-store", t / "out.xml", t / "log.txt").has_value());
}

// A file system that names each folder by its path without regard to letter case, as FAT does:
// the walk finds the store by identity whatever case the output's path was typed in.
class CaseBlindWalk final : public platform::UpwardWalk {
 public:
  // Both paths are folded to lower case here, so the keys of folders must be lower case already.
  // The map is kept by reference and must outlive the walk.
  CaseBlindWalk(const std::map<std::string, platform::DirIdentity>& folders, const std::string& at,
                const std::string& failsAt = {})
      : folders_(folders), at_(Folded(at)), failsAt_(Folded(failsAt)) {}
  // A folder missing from the map fails the way a system call does, with errno set and no identity
  // returned.
  std::optional<platform::DirIdentity> Here() override {
    const auto it = folders_.find(at_);
    if (it == folders_.end()) {
      errno = ENOENT;
      return std::nullopt;
    }
    return it->second;
  }
  // At the root it succeeds without moving, as ".." does in a real root folder, so Here then gives
  // the same identity again.
  bool Up() override {
    // Fails on leaving failsAt, not on reaching it: the identity of that folder can still be read.
    if (!failsAt_.empty() && at_ == failsAt_) {
      errno = EACCES;
      return false;
    }
    // "/mnt/fat" has its last slash at 4 and becomes "/mnt". "/mnt" has it at 0, and the minimum
    // length of 1 keeps "/" instead of an empty path.
    if (at_ != "/") at_ = at_.substr(0, std::max<std::size_t>(1, at_.rfind('/')));
    return true;
  }

 private:
  static std::string Folded(std::string path) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char first.
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
  }
  const std::map<std::string, platform::DirIdentity>& folders_;
  std::string at_;
  std::string failsAt_;
};

TEST(InsideTheStore, IsFoundByTheIdentitiesOfTheFoldersAboveWhateverTheLetterCase) {
  // Every folder has a different pair of numbers, so equal identities mean the same folder.
  // "/mnt/fat/gone" is left out on purpose for the row that needs a missing one.
  const std::map<std::string, platform::DirIdentity> folders = {{"/", {1, 2}},
                                                                {"/mnt", {1, 3}},
                                                                {"/mnt/fat", {7, 1}},
                                                                {"/mnt/fat/data", {7, 40}},
                                                                {"/mnt/fat/data/c", {7, 41}},
                                                                {"/mnt/fat/other", {7, 50}}};
  const platform::DirIdentity store = folders.at("/mnt/fat/data");  // opened as /mnt/fat/Data
  const struct {
    const char* folder;
    const char* failsAt;
    platform::Within within;
  } cases[] = {
      {"/mnt/fat/data/c", "", platform::Within::Inside},
      {"/mnt/fat/DATA", "", platform::Within::Inside},
      {"/MNT/Fat/Data/C", "", platform::Within::Inside},
      {"/mnt/fat/other", "", platform::Within::Outside},
      {"/mnt", "", platform::Within::Outside},
      {"/", "", platform::Within::Outside},
      {"/mnt/fat/gone", "", platform::Within::Unknown},           // its identity cannot be had
      {"/mnt/fat/other", "/mnt/fat", platform::Within::Unknown},  // a parent that does not open
      {"/mnt/fat/data/c", "/mnt/fat/data/c", platform::Within::Unknown},
  };
  // From "/mnt/fat/data/c" the walk sees {7, 41}, then {7, 40}, which is the store: Inside. If it
  // may not leave its first folder, it has seen only {7, 41}, and the answer must be Unknown, not
  // Outside.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + ", failing at " + c.failsAt);
    CaseBlindWalk walk(folders, c.folder, c.failsAt);
    const platform::WithinAnswer answer = platform::FindWithin(walk, store);
    EXPECT_EQ(answer.within, c.within);
    // An answer of Unknown has to bring a reason along; for the other two nothing is asked of it.
    if (c.within == platform::Within::Unknown) {
      EXPECT_FALSE(answer.why.empty());
    }
  }
}

// Writes a real export through each kind of link, then checks that the bytes reached the file at
// the end and that link.xml is still a link.
TEST(OutputPaths, TheExportTargetIsTheFileALinkNamesAndStaysALink) {
  const struct {
    const char* name;
    std::function<void(const TempDir&)> build;
    const char* real;  // below the test folder
  } cases[] = {
      {"a link to an earlier export",
       [](const TempDir& t) {
         fixtures::WriteFileText(t / "real/e.xml", "earlier");
         fs::create_symlink(t / "real/e.xml", t / "link.xml");
       },
       "real/e.xml"},
      {"a dangling link whose folder exists",
       [](const TempDir& t) { fs::create_symlink(t / "real/new.xml", t / "link.xml"); },
       "real/new.xml"},
      {"a relative link to a link",
       [](const TempDir& t) {
         // A relative target is read from the folder that holds the link, not from the working
         // directory. The chain runs link.xml, middle.xml, real/e.xml, and the last does not exist
         // until the export makes it.
         fs::create_symlink("real/e.xml", t / "middle.xml");
         fs::create_symlink("middle.xml", t / "link.xml");
       },
       "real/e.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    fs::create_directories(t / "store/C");
    fs::create_directories(t / "real");
    c.build(t);
    const OutputDecision d = DecideOutputs(t / "store", t / "link.xml");
    // The message after the assertion is evaluated only when it fails, so an empty refusal is
    // never read.
    ASSERT_FALSE(d.refusal.has_value()) << *d.refusal;
    ASSERT_TRUE(d.exportTarget.has_value());
    // The target keeps the path as given, although the writing goes to the file behind the link.
    EXPECT_EQ(d.exportTarget->path, t / "link.xml");
    FileSink sink(*d.exportTarget, SystemFileOps());
    sink.Write("the new export");
    sink.Commit();
    // is_symlink looks at the link itself. A rename onto link.xml would have put a regular file in
    // its place, while reading through it would still give the right text.
    EXPECT_TRUE(fs::is_symlink(t / "link.xml"));
    EXPECT_EQ(fixtures::ReadAll(t / c.real), "the new export");
    EXPECT_EQ(fixtures::ReadAll(t / "link.xml"), "the new export");
  }
}

// The system's /dev/stdout is a link; the export goes to what it leads to, never over the link.
TEST(OutputPaths, AnExportAtALinkOfTheSystemNeverReplacesTheLink) {
  const auto target = platform::ResolveForWriting("/dev/stdout");
  ASSERT_TRUE(target.has_value());
  // What standard output leads to depends on how the test is run, so only the forbidden pair is
  // ruled out: folder and name may not both be those of the link.
  EXPECT_FALSE(target->folder == "/dev" && target->name == "stdout");
}

// The system's operations, with a link swapped for one into the store at a known moment: just
// before the temporary is renamed into place.
class SwapBeforeRename final : public FileOps {
 public:
  explicit SwapBeforeRename(std::function<void()> swap) : swap_(std::move(swap)) {}
  // Only this step is overridden; the others run as inherited. The base gets the same folder and
  // names, so the swap changes the disk but not the arguments.
  bool Replace(const platform::OutputFolder& folder, const std::string& from,
               const std::string& to) override {
    swap_();
    return FileOps::Replace(folder, from, to);
  }

 private:
  std::function<void()> swap_;
};

// The link exports leads outside when the export is decided and into the store from then on. The
// export must still land in the folder that was decided on.
TEST(OutputPaths, AFolderLinkSwappedAfterTheStartChangesNothing) {
  TempDir t;
  fs::create_directories(t / "store/C");
  fixtures::WriteFileText(t / "store/C/_COLL.QB4", "collection");
  fs::create_directories(t / "outside");
  fs::create_directory_symlink(t / "outside", t / "exports");
  // The export has the collection file's own name, so following the swapped link would overwrite
  // exactly the file that is checked below.
  const OutputDecision d = DecideOutputs(t / "store", t / "exports/_COLL.QB4");
  ASSERT_FALSE(d.refusal.has_value()) << *d.refusal;
  // remove takes away the link, not the folder it leads to. The swap runs twice, and the second
  // time simply makes the same link again.
  const auto swap = [&t] {
    fs::remove(t / "exports");
    fs::create_directory_symlink(t / "store/C", t / "exports");
  };
  swap();  // after the decision, before the temporary is made
  SwapBeforeRename ops(swap);
  {
    // The sink ends with this block, so the checks below also see anything it would leave behind.
    // It uses ops, which is declared before it and outlives it.
    FileSink sink(*d.exportTarget, ops);
    sink.Write(std::string(100000, 'x'));
    sink.Commit();
  }
  EXPECT_EQ(fixtures::ReadAll(t / "store/C/_COLL.QB4"), "collection");
  // C must hold nothing but the collection file; a temporary made through the swapped link and
  // left there would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(t / "store/C"), fs::directory_iterator()), 1);
  EXPECT_EQ(fs::file_size(t / "outside/_COLL.QB4"), 100000u);
}

// The check the import log's opening makes on the file it opened.
TEST(OutputPaths, AnOpenedFileWithASecondNameOnTheStoresDiskMayBeOneOfItsFiles) {
  TempDir t;
  fs::create_directories(t / "store/C");
  fixtures::WriteFileText(t / "store/C/_COLL.QB4", "collection");
  fs::create_hard_link(t / "store/C/_COLL.QB4", t / "log.txt");
  fixtures::WriteFileText(t / "own.txt", "log");
  const auto store = platform::StoreFolder::Open(t / "store");
  ASSERT_TRUE(store.has_value());
  // log.txt shares its file with the collection, so that file has two names; own.txt is on the
  // same disk but has one. Only the first may be taken for a store file.
  for (const auto& [name, within] : {std::pair{"log.txt", platform::Within::Inside},
                                     std::pair{"own.txt", platform::Within::Outside}}) {
    SCOPED_TRACE(name);
    // Append mode opens without emptying the file. Mode "wb" would wipe the collection through its
    // second name before the check could run.
    std::FILE* f = std::fopen((t / name).c_str(), "ab");
    ASSERT_NE(f, nullptr);
    // The check gets the open file and not its path, so a later change of the name cannot alter
    // what is judged.
    EXPECT_EQ(store->MayBeOneOfItsFiles(f).within, within);
    std::fclose(f);
  }
}

// A bind mount shows the store's folders under another path; their identities are the store's.
TEST(OutputPaths, ABindMountOfTheStoreIsTheStore) {
  TempDir t;
  fs::create_directories(t / "store/C");
  fixtures::WriteFileText(t / "store/C/_COLL.QB4", "collection");
  fs::create_directory(t / "v");
  // Mounting needs rights that an ordinary user often lacks, so a failure skips the test instead
  // of failing it.
  if (::mount((t / "store").c_str(), (t / "v").c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
  // The mount is tried from both sides: the store opened by its own path with outputs under v, and
  // the store opened as v with the export under store.
  const struct {
    const char* dataDir;
    const char* exportFile;
    const char* log;
    const char* refusal;
  } cases[] = {
      {"store", "v/C/e.xml", "", "The export file"},
      {"store", "out.xml", "v/C/_COLL.QB4", "The import log"},
      {"v", "store/e.xml", "", "The export file"},
      {"store", "v/e.xml", "", "The export file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.exportFile) + " " + c.log);
    const auto refusal = Refusal(t / c.dataDir, t / c.exportFile, *c.log ? t / c.log : "");
    ASSERT_TRUE(refusal.has_value());
    // The space and quote after the name make sure it is directly followed by the quoted path.
    EXPECT_NE(refusal->find(std::string(c.refusal) + " \""), std::string::npos) << *refusal;
    EXPECT_NE(refusal->find("lies inside the data directory"), std::string::npos) << *refusal;
  }
  ::umount2((t / "v").c_str(), MNT_DETACH);
  // Both paths show the same files, so a write through v would have changed this one too.
  EXPECT_EQ(fixtures::ReadAll(t / "store/C/_COLL.QB4"), "collection");
}

// What the store may hold instead of a file: each is refused as a file that cannot be opened, and
// the open returns at once (a FIFO without a writer would wait forever).
TEST(StoreFiles, OnlyRegularFilesAreOpenedAndNothingWaits) {
  TempDir t;
  ASSERT_EQ(::mkfifo((t / "fifo").c_str(), 0600), 0);
  fs::create_directory(t / "dir");
  // A directory has a reason of its own, although it is not a regular file either.
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{t / "fifo", "Not a regular file"},
               {"/dev/null", "Not a regular file"},
               {"/dev/zero", "Not a regular file"},
               {t / "dir", "Is a directory"},
               {t / "absent", "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      platform::FileStream stream(c.path);
      // Reached only if the constructor did not throw; without it a file that opened would pass
      // unnoticed.
      ADD_FAILURE() << "it opened";
    } catch (const FileError& e) {
      // The whole message is compared, for example: Cannot open file "/dev/null". Not a regular
      // file.
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + c.path + "\". " + c.reason);
    }
    // The second way of reading a file must refuse the same paths. /dev/zero has no end and a FIFO
    // may never deliver, so the refusal has to come before any reading.
    EXPECT_THROW(platform::ReadWholeFile(c.path, 1 << 20), FileError);
  }
}

}  // namespace
}  // namespace qb
