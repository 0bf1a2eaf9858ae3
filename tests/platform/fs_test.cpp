/*
 * Runs the file system calls against real folders on disk and compares what they report with what
 * was put there. The tests that need files build a fresh TempFolder, fill it through Write,
 * std::filesystem or the calls themselves, and lose it again at the end, so exact listings and
 * counts can be expected. Simple calls take a path each time, while OutputFolder and StoreFolder
 * are opened first and then asked about names, links and position. Assertions that guard a
 * pointer, an optional or an index come before its use, since a failed ASSERT leaves the test.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/output_folder.h"
#include "platform/temp_folder.h"

namespace qb::platform {
namespace {

using qb::testing::TempFolder;

// A directory listing comes in no promised order, so it is sorted by name before it is compared by
// index.
std::vector<DirEntry> Sorted(std::vector<DirEntry> v) {
  std::sort(v.begin(), v.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return v;
}

TEST(FileSystem, SeparatorOfThePlatform) {
#ifdef _WIN32
  EXPECT_EQ(kPathSeparator, '\\');
  EXPECT_EQ(FolderOf("C:\\Data\\export.xml"), "C:\\Data");
  EXPECT_EQ(FileNameOf("C:\\Data\\export.xml"), "export.xml");
#else
  EXPECT_EQ(kPathSeparator, '/');
#endif
  // The separator is a single char, so the text is made a std::string first; adding a char to a
  // literal would move the pointer instead of joining.
  EXPECT_TRUE(EndsWithSeparator(std::string("x") + kPathSeparator));
  EXPECT_FALSE(EndsWithSeparator("x"));
}

TEST(FileSystem, ListDirectoryNamesFilesAndFolders) {
  TempFolder t;
  t.Write("_COLL.QB4", "x");
  t.Write("I17.bmp", "y");
  std::filesystem::create_directory(t / "Short");
  std::filesystem::create_directory(t / "clips.old");
  // The same listing must come back with and without a separator at the end of the path.
  for (const std::string& dir : {t.Path(), t.Path() + kPathSeparator}) {
    const auto entries = Sorted(ListDirectory(dir));
    // Four entries exactly: "." and ".." would make it six.
    ASSERT_EQ(entries.size(), 4u) << dir;
    // The order is by byte value: 'I' and 'S' come before '_' (0x5F), and the small 'c' (0x63)
    // comes after it.
    EXPECT_EQ(entries[0].name, "I17.bmp");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "Short");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_EQ(entries[2].name, "_COLL.QB4");
    EXPECT_FALSE(entries[2].isDirectory);
    // A dot in the name does not make a file of it; the kind comes from the entry itself.
    EXPECT_EQ(entries[3].name, "clips.old");
    EXPECT_TRUE(entries[3].isDirectory);
  }
}

TEST(FileSystem, ListDirectoryOfNothing) {
  TempFolder t;
  EXPECT_TRUE(ListDirectory(t.Path()).empty());
  // A missing folder and a plain file give an empty list just as an empty folder does, so a caller
  // cannot tell the three apart by the result.
  EXPECT_TRUE(ListDirectory(t / "missing").empty());
  t.Write("plain", "x");
  EXPECT_TRUE(ListDirectory(t / "plain").empty());
}

TEST(FileSystem, ExistenceOfFilesAndFolders) {
  TempFolder t;
  t.Write("a.dat", "abc");
  std::filesystem::create_directory(t / "sub");
  EXPECT_TRUE(FileExists(t / "a.dat"));
  EXPECT_FALSE(FileExists(t / "sub"));
  EXPECT_FALSE(FileExists(t / "b.dat"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists(t / "sub"));
  // The / of TempFolder binds tighter than +, so the separator lands at the end of the joined
  // path.
  EXPECT_TRUE(DirectoryExists(t / "sub" + kPathSeparator));
  EXPECT_FALSE(DirectoryExists(t / "a.dat"));
  EXPECT_FALSE(DirectoryExists(t / "nothing"));
  EXPECT_FALSE(DirectoryExists(""));
}

TEST(FileSystem, ReadingAFile) {
  TempFolder t;
  t.Write("a.dat", "0123456789");
  std::FILE* f = OpenForReading(t / "a.dat");
  ASSERT_NE(f, nullptr);
  // Asking for the size must leave the position at the start, or the seek and the read below would
  // end up elsewhere.
  EXPECT_EQ(OpenFileSize(f), 10);
  ASSERT_TRUE(SeekForward(f, 4));
  char buf[8] = {};
  // Eight bytes are asked for but six are left: 10 in the file less the 4 skipped.
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 6u);
  EXPECT_EQ(std::string(buf, 6), "456789");
  std::fclose(f);
  EXPECT_EQ(OpenForReading(t / "missing.dat"), nullptr);
}

TEST(FileSystem, AFolderDoesNotOpenAsAFile) {
  TempFolder t;
  // Cleared first, so that a value other than zero afterwards comes from the refused open. On
  // Linux a plain fopen for reading accepts a folder, so the refusal has to be made on purpose.
  errno = 0;
  EXPECT_EQ(OpenForReading(t.Path()), nullptr);
  EXPECT_NE(errno, 0);
}

TEST(FileSystem, IdentityOfFolders) {
  TempFolder t;
  std::filesystem::create_directory(t / "a");
  std::filesystem::create_directory(t / "b");
  const auto a = IdentityOf(t / "a");
  // Three spellings of one folder, plain, with a separator at the end and through ".", must give
  // equal identities, which a comparison of path texts would not.
  const auto aAgain = IdentityOf(t / "a" + kPathSeparator);
  const auto aThroughDot = IdentityOf(t / "a" + kPathSeparator + "." + kPathSeparator);
  const auto b = IdentityOf(t / "b");
  ASSERT_TRUE(a && aAgain && aThroughDot && b);
  EXPECT_EQ(*a, *aAgain);
  EXPECT_EQ(*a, *aThroughDot);
  EXPECT_NE(*a, *b);
  EXPECT_FALSE(IdentityOf(t / "c").has_value());
}

TEST(FileSystem, CreatingInAnOpenFolderIsExclusive) {
  TempFolder t;
  const auto folder = OutputFolder::Open(t.Path());
  ASSERT_TRUE(folder.has_value());
  std::FILE* f = folder->Create("out.xml");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite("<x/>\r\n", 1, 6, f), 6u);
  EXPECT_TRUE(SyncFile(f));
  std::fclose(f);
  EXPECT_EQ(t.Read("out.xml"), "<x/>\r\n");  // binary: the CR LF stays as written
  // The second Create must fail with EEXIST and not empty the file already there; errno is cleared
  // so that an old value cannot pass for the answer.
  errno = 0;
  EXPECT_EQ(folder->Create("out.xml"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  const auto entry = folder->Look("out.xml");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->kind, PathKind::RegularFile);
  // A file just created has one name; a hard link would raise the count.
  EXPECT_EQ(entry->links, 1u);
  // A name that is not there gives no entry, and errno tells this apart from other failures.
  EXPECT_FALSE(folder->Look("none.xml").has_value());
  EXPECT_EQ(errno, ENOENT);
  std::string why;
  EXPECT_FALSE(OutputFolder::Open(t / "no", &why).has_value());
  EXPECT_FALSE(why.empty());
}

// The folder and the folders above it are found by identity, the root ends the walk.
TEST(FileSystem, AnOpenFolderKnowsTheFoldersAboveIt) {
  TempFolder t;
  ASSERT_TRUE(MakeDirectories(t / "store" + kPathSeparator + "C"));
  ASSERT_TRUE(MakeDirectories(t / "other"));
  const auto store = StoreFolder::Open(t / "store");
  ASSERT_TRUE(store.has_value());
  const auto inside = OutputFolder::Open(t / "store" + kPathSeparator + "C");
  const auto itself = OutputFolder::Open(t / "store");
  const auto outside = OutputFolder::Open(t / "other");
  ASSERT_TRUE(inside && itself && outside);
  EXPECT_EQ(store->Holds(*inside).within, Within::Inside);
  // The store folder itself counts as inside, not just the folders below it.
  EXPECT_EQ(store->Holds(*itself).within, Within::Inside);
  EXPECT_EQ(store->Holds(*outside).within, Within::Outside);
  EXPECT_TRUE(outside->StillAtItsPath());
  // A second name of a store file is seen by its count of names on the store's disk.
  const std::string coll =
      std::string("store") + kPathSeparator + "C" + kPathSeparator + "_COLL.QB4";
  t.Write(coll, "coll");
  t.Write(std::string("other") + kPathSeparator + "own.txt", "own");
  // Both names now stand for one file, so its count of names is 2 whichever of them is looked at.
  std::filesystem::create_hard_link(t / coll, t / "other" + kPathSeparator + "log.txt");
  const auto second = outside->Look("log.txt");
  const auto own = outside->Look("own.txt");
  ASSERT_TRUE(second && own);
  EXPECT_EQ(second->links, 2u);
  // The count says that another name exists but not where, so the answer is only "may be". The
  // file own.txt has one name, the one in the other folder, and so cannot belong to the store.
  EXPECT_TRUE(store->MayBeOneOfItsFiles(*second));
  EXPECT_FALSE(store->MayBeOneOfItsFiles(*own));
}

// The import log is opened in its folder, by its name there, and its file is then looked at by the
// handle opened: a second name of a store file is seen through it, a link at the name is refused.
TEST(FileSystem, AFileOpenedForAppendingInAFolderIsTheOneOfThatNameThere) {
  TempFolder t;
  ASSERT_TRUE(MakeDirectories(t / "store"));
  ASSERT_TRUE(MakeDirectories(t / "other" + kPathSeparator + "sub"));
  const std::string coll = std::string("store") + kPathSeparator + "_COLL.QB4";
  t.Write(coll, "coll");
  std::filesystem::create_hard_link(t / coll, t / "other" + kPathSeparator + "log.txt");
  const auto store = StoreFolder::Open(t / "store");
  const auto folder = OutputFolder::Open(t / "other");
  ASSERT_TRUE(store && folder);
  // The first name already exists as a second name of the store's file; the second does not exist
  // and is made by the open.
  for (const auto& [name, within] :
       {std::pair{"log.txt", Within::Inside}, std::pair{"new.txt", Within::Outside}}) {
    SCOPED_TRACE(name);
    std::FILE* f = folder->OpenForAppending(name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(store->MayBeOneOfItsFiles(f).within, within);
    // One byte goes to the end of each file: "coll" becomes "coll+" through the link, and the new
    // file holds just "+".
    std::fputs("+", f);
    std::fclose(f);
  }
  EXPECT_EQ(t.Read(std::string("other") + kPathSeparator + "new.txt"), "+");
  EXPECT_EQ(t.Read(coll), "coll+");  // what a log opened without the store known would do
  std::string why;
  EXPECT_EQ(folder->OpenForAppending("sub", &why), nullptr);
  EXPECT_FALSE(why.empty());
  // Making a symbolic link can need a right the user lacks, as on Windows; the error code keeps
  // that from throwing, and the check is then left out.
  std::error_code ec;
  std::filesystem::create_symlink(t / "other" + kPathSeparator + "new.txt",
                                  t / "other" + kPathSeparator + "link.txt", ec);
  if (!ec) {
    EXPECT_EQ(folder->OpenForAppending("link.txt"), nullptr);
  }
}

TEST(FileSystem, ReplaceTakesThePlaceOfTheTarget) {
  TempFolder t;
  t.Write("new.tmp", "new content");
  t.Write("export.xml", "old and longer content");
  ASSERT_TRUE(ReplaceFile(t / "new.tmp", t / "export.xml"));
  // The new text has 11 bytes and the old one 22, so a tail of the old text would show if the
  // target were merely written over.
  EXPECT_EQ(t.Read("export.xml"), "new content");
  EXPECT_FALSE(FileExists(t / "new.tmp"));
  // The source moved away with the first call, so a second call has nothing to put in place and
  // reports failure.
  EXPECT_FALSE(ReplaceFile(t / "new.tmp", t / "export.xml"));
}

TEST(FileSystem, RemoveQuietly) {
  TempFolder t;
  t.Write("gone.tmp", "x");
  RemoveFileQuietly(t / "gone.tmp");
  EXPECT_FALSE(FileExists(t / "gone.tmp"));
  RemoveFileQuietly(t / "gone.tmp");  // a second time does nothing
}

TEST(FileSystem, MakeDirectoriesMakesTheWholePath) {
  TempFolder t;
  const std::string deep = t / "a" + kPathSeparator + "b" + kPathSeparator + "c";
  EXPECT_TRUE(MakeDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  // A path that already exists counts as success, also with a separator at its end.
  EXPECT_TRUE(MakeDirectories(deep + kPathSeparator));
  t.Write("file", "x");
  // A file stands where a folder of the path would have to be, so nothing can be made below it.
  EXPECT_FALSE(MakeDirectories(t / "file" + kPathSeparator + "sub"));
}

TEST(FileSystem, WritableFolderLeavesNoTrace) {
  TempFolder t;
  EXPECT_TRUE(IsWritableDir(t.Path()));
  // Whatever the check does to find out, the folder must be empty again afterwards.
  EXPECT_TRUE(ListDirectory(t.Path()).empty());
  EXPECT_FALSE(IsWritableDir(t / "missing"));
}

TEST(FileSystem, CanonicalPathsResolveDotsAndDots) {
  TempFolder t;
  std::filesystem::create_directories(t / "a");
  std::filesystem::create_directories(t / "b");
  t.Write("b" + std::string(1, kPathSeparator) + "f.dat", "x");
  const std::string S(1, kPathSeparator);
  // The expected value is itself a canonical path, because the temporary folder may lie behind a
  // link and t / "b" would then be spelled differently.
  const std::string b = CanonicalPath(t / "b");
  // Empty means failure here; without this line two failed calls would compare as equal below.
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(CanonicalPath(t / "a" + S + ".." + S + "b"), b);
  EXPECT_EQ(CanonicalPath(t / "b" + S + "." + S), b);
  EXPECT_EQ(CanonicalPath(t / "b" + S + "f.dat"), b + S + "f.dat");
  EXPECT_EQ(CanonicalPath(t / "missing"), "");
#ifdef _WIN32
  std::string upper = t / "B";  // the system's own letter case comes back
  EXPECT_EQ(CanonicalPath(upper), b);
#endif
}

TEST(FileSystem, ExecutableDirHoldsTheRunningProgram) {
  const std::string dir = ExecutableDir();
  // Callers join a file name straight to this folder, as done below, so the separator must be
  // there.
  ASSERT_TRUE(EndsWithSeparator(dir));
  EXPECT_TRUE(DirectoryExists(dir));
#ifdef _WIN32
  EXPECT_TRUE(FileExists(dir + "platform_tests.exe"));
#else
  EXPECT_TRUE(FileExists(dir + "platform_tests"));
#endif
}

TEST(FileSystem, UserFolders) {
  // Only the text of the state folder is checked, not that the folder exists.
  const std::string state = UserStateDir();
  EXPECT_TRUE(EndsWithSeparator(state));
  EXPECT_NE(state.find("qb5to7"), std::string::npos);
  const std::string docs = DocumentsDir();
#ifdef _WIN32
  ASSERT_FALSE(docs.empty());
  EXPECT_TRUE(DirectoryExists(docs));
  EXPECT_FALSE(EndsWithSeparator(docs));
#else
  // Outside Windows a user may have no documents folder; empty is then a valid answer.
  if (!docs.empty()) {
    EXPECT_TRUE(DirectoryExists(docs));
  }
#endif
}

}  // namespace
}  // namespace qb::platform
