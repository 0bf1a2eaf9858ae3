#include "platform/fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/temp_folder.h"

namespace qb::platform {
namespace {

using qb::testing::TempFolder;

std::vector<DirEntry> Sorted(std::vector<DirEntry> v) {
  std::sort(v.begin(), v.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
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
  EXPECT_TRUE(EndsWithSeparator(std::string("x") + kPathSeparator));
  EXPECT_FALSE(EndsWithSeparator("x"));
}

TEST(FileSystem, ListDirectoryNamesFilesAndFolders) {
  TempFolder t;
  t.Write("_COLL.QB4", "x");
  t.Write("I17.bmp", "y");
  std::filesystem::create_directory(t / "Short");
  std::filesystem::create_directory(t / "clips.old");
  for (const std::string& dir : {t.Path(), t.Path() + kPathSeparator}) {
    const auto entries = Sorted(ListDirectory(dir));
    ASSERT_EQ(entries.size(), 4u) << dir;
    EXPECT_EQ(entries[0].name, "I17.bmp");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "Short");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_EQ(entries[2].name, "_COLL.QB4");
    EXPECT_FALSE(entries[2].isDirectory);
    EXPECT_EQ(entries[3].name, "clips.old");
    EXPECT_TRUE(entries[3].isDirectory);
  }
}

TEST(FileSystem, ListDirectoryOfNothing) {
  TempFolder t;
  EXPECT_TRUE(ListDirectory(t.Path()).empty());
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
  EXPECT_EQ(OpenFileSize(f), 10);
  ASSERT_TRUE(SeekForward(f, 4));
  char buf[8] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 6u);
  EXPECT_EQ(std::string(buf, 6), "456789");
  std::fclose(f);
  EXPECT_EQ(OpenForReading(t / "missing.dat"), nullptr);
}

TEST(FileSystem, AFolderDoesNotOpenAsAFile) {
  TempFolder t;
  errno = 0;
  EXPECT_EQ(OpenForReading(t.Path()), nullptr);
  EXPECT_NE(errno, 0);
}

TEST(FileSystem, IdentityOfFolders) {
  TempFolder t;
  std::filesystem::create_directory(t / "a");
  std::filesystem::create_directory(t / "b");
  const auto a = IdentityOf(t / "a");
  const auto aAgain = IdentityOf(t / "a" + kPathSeparator);
  const auto aThroughDot = IdentityOf(t / "a" + kPathSeparator + "." + kPathSeparator);
  const auto b = IdentityOf(t / "b");
  ASSERT_TRUE(a && aAgain && aThroughDot && b);
  EXPECT_EQ(*a, *aAgain);
  EXPECT_EQ(*a, *aThroughDot);
  EXPECT_NE(*a, *b);
  EXPECT_FALSE(IdentityOf(t / "c").has_value());
}

TEST(FileSystem, CreatingIsExclusive) {
  TempFolder t;
  std::FILE* f = CreateForWriting(t / "out.xml");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite("<x/>\r\n", 1, 6, f), 6u);
  EXPECT_TRUE(SyncFile(f));
  std::fclose(f);
  EXPECT_EQ(t.Read("out.xml"), "<x/>\r\n");  // binary: the CR LF stays as written
  errno = 0;
  EXPECT_EQ(CreateForWriting(t / "out.xml"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(CreateForWriting(t / "no" + kPathSeparator + "out.xml"), nullptr);
}

TEST(FileSystem, ReplaceTakesThePlaceOfTheTarget) {
  TempFolder t;
  t.Write("new.tmp", "new content");
  t.Write("export.xml", "old and longer content");
  ASSERT_TRUE(ReplaceFile(t / "new.tmp", t / "export.xml"));
  EXPECT_EQ(t.Read("export.xml"), "new content");
  EXPECT_FALSE(FileExists(t / "new.tmp"));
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
  EXPECT_TRUE(MakeDirectories(deep + kPathSeparator));
  t.Write("file", "x");
  EXPECT_FALSE(MakeDirectories(t / "file" + kPathSeparator + "sub"));
}

TEST(FileSystem, WritableFolderLeavesNoTrace) {
  TempFolder t;
  EXPECT_TRUE(IsWritableDir(t.Path()));
  EXPECT_TRUE(ListDirectory(t.Path()).empty());
  EXPECT_FALSE(IsWritableDir(t / "missing"));
}

TEST(FileSystem, CanonicalPathsResolveDotsAndDots) {
  TempFolder t;
  std::filesystem::create_directories(t / "a");
  std::filesystem::create_directories(t / "b");
  t.Write("b" + std::string(1, kPathSeparator) + "f.dat", "x");
  const std::string S(1, kPathSeparator);
  const std::string b = CanonicalPath(t / "b");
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

TEST(FileSystem, InsideAFolder) {
  TempFolder t;
  const std::string S(1, kPathSeparator);
  std::filesystem::create_directories(t / "store" + S + "Short");
  std::filesystem::create_directories(t / "store2");
  const std::string root = CanonicalPath(t / "store") + S;
  EXPECT_TRUE(IsInside(t / "store" + S + "Short", root));
  EXPECT_TRUE(IsInside(t / "store", root));
  EXPECT_FALSE(IsInside(t / "store2", root));
  EXPECT_FALSE(IsInside(t / "store" + S + "Short" + S + ".." + S + ".." + S + "store2", root));
  EXPECT_FALSE(IsInside(t / "store" + S + "missing", root));
}

TEST(FileSystem, ExecutableDirHoldsTheRunningProgram) {
  const std::string dir = ExecutableDir();
  ASSERT_TRUE(EndsWithSeparator(dir));
  EXPECT_TRUE(DirectoryExists(dir));
#ifdef _WIN32
  EXPECT_TRUE(FileExists(dir + "platform_tests.exe"));
#else
  EXPECT_TRUE(FileExists(dir + "platform_tests"));
#endif
}

TEST(FileSystem, UserFolders) {
  const std::string state = UserStateDir();
  EXPECT_TRUE(EndsWithSeparator(state));
  EXPECT_NE(state.find("qb5to7"), std::string::npos);
  const std::string docs = DocumentsDir();
#ifdef _WIN32
  ASSERT_FALSE(docs.empty());
  EXPECT_TRUE(DirectoryExists(docs));
  EXPECT_FALSE(EndsWithSeparator(docs));
#else
  if (!docs.empty()) {
    EXPECT_TRUE(DirectoryExists(docs));
  }
#endif
}

}  // namespace
}  // namespace qb::platform
