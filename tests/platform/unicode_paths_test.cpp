// Paths are UTF-8 texts on every system: names in other scripts than the ANSI code page's, and
// paths longer than the system's short limit, work with every file and folder call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/dir_handle.h"
#include "platform/fs.h"
#include "platform/output_folder.h"
#include "platform/temp_folder.h"

namespace qb::platform {
namespace {

using qb::testing::TempFolder;

const char* const kNames[] = {
    "Дані",                             // Cyrillic
    "数据",                             // CJK
    "\xF0\x9F\x99\x82 clips",           // an emoji: a surrogate pair in UTF-16
    "Z\xC3\xBCrich \xC3\xA9t\xC3\xA9",  // in the ANSI code page of the West
    "Дані 数据 \xF0\x9F\x99\x82",       // all of them at once
};

std::string Join(const std::string& folder, const std::string& name) {
  return folder + kPathSeparator + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const auto folder = OutputFolder::Open(FolderOf(path));
  ASSERT_TRUE(folder.has_value()) << path;
  std::FILE* f = folder->Create(FileNameOf(path));
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(std::fclose(f), 0);
}

std::string ReadFile(std::FILE* f) {
  std::string bytes;
  char buf[256];
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, got);
  std::fclose(f);
  return bytes;
}

std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const auto& e : entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UnicodePaths, EveryCallTakesTheName) {
  for (const std::string name : kNames) {
    SCOPED_TRACE(name);
    TempFolder t;
    const std::string folder = Join(t.Path(), name);
    ASSERT_TRUE(MakeDirectories(Join(folder, name)));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_EQ(KindOf(folder), PathKind::Directory);
    EXPECT_TRUE(IsWritableDir(folder));
    EXPECT_EQ(Names(ListDirectory(t.Path())), std::vector<std::string>{name});

    const std::string file = Join(folder, name + ".xml");
    WriteFile(file + ".part", "<x/>");
    ASSERT_TRUE(ReplaceFile(file + ".part", file));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(file + ".part"));
    EXPECT_EQ(KindOf(file), PathKind::RegularFile);
    EXPECT_EQ(ReadFile(OpenForReading(file)), "<x/>");
    std::FILE* log = OpenForAppending(Join(folder, "log.txt"));
    ASSERT_NE(log, nullptr);
    std::fputs("line\r\n", log);
    std::fclose(log);
    EXPECT_EQ(ReadFile(OpenForReading(Join(folder, "log.txt"))), "line\r\n");

    std::vector<std::string> expected{name, name + ".xml", "log.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(ListDirectory(folder)), expected);
    const std::string real = CanonicalPath(file);
    EXPECT_EQ(FileNameOf(real), name + ".xml");
    EXPECT_EQ(FileNameOf(FolderOf(real)), name);
    const auto target = ResolveForWriting(Join(folder, "new.xml"));
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->folder, folder);
    EXPECT_EQ(target->name, "new.xml");
    const auto store = StoreFolder::Open(t.Path());
    const auto opened = OutputFolder::Open(folder);
    ASSERT_TRUE(store && opened);
    EXPECT_EQ(store->Holds(*opened).within, Within::Inside);
    EXPECT_TRUE(IdentityOf(folder).has_value());
    RemoveFileQuietly(file);
    EXPECT_FALSE(FileExists(file));
  }
}

TEST(UnicodePaths, TheFolderHandleTakesTheName) {
  for (const std::string name : kNames) {
    SCOPED_TRACE(name);
    TempFolder t;
    const std::string folder = Join(t.Path(), name);
    ASSERT_TRUE(MakeDirectories(Join(folder, name)));
    WriteFile(Join(Join(folder, name), "_COLL.QB4"), "QB");

    const auto top = DirHandle::Open(folder);
    ASSERT_TRUE(top.has_value());
    std::vector<DirEntry> entries;
    ASSERT_TRUE(top->List(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, name);
    EXPECT_TRUE(entries[0].isDirectory);
    const auto child = top->OpenChild(name);
    ASSERT_TRUE(child.has_value());
    EXPECT_TRUE(child->FileExists("_COLL.QB4"));
    EXPECT_FALSE(child->IsLink("_COLL.QB4"));
    EXPECT_EQ(ReadFile(child->OpenFile("_COLL.QB4")), "QB");
    const auto root = RootOf(folder);
    ASSERT_TRUE(root.has_value());
    EXPECT_TRUE(top->LeadsInto(name, *root));
  }
}

// Deeper than the system's short limit of 260 characters, folder by folder, as a store can be.
TEST(UnicodePaths, PathsLongerThanTheShortLimit) {
  TempFolder t;
  const std::string part = "Дані 数据 \xF0\x9F\x99\x82 " + std::string(30, 'x');
  std::string folder = t.Path();
  for (int level = 0; level < 8; ++level) folder = Join(folder, part);
  ASSERT_GT(folder.size(), 400u);
  ASSERT_TRUE(MakeDirectories(folder));
  EXPECT_TRUE(DirectoryExists(folder));
  const std::string file = Join(folder, "export.xml");
  WriteFile(file + ".part", "<long/>");
  ASSERT_TRUE(ReplaceFile(file + ".part", file));
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(ReadFile(OpenForReading(file)), "<long/>");
  EXPECT_EQ(Names(ListDirectory(folder)), std::vector<std::string>{"export.xml"});
  // Where an output lies is found at any length: the store above it is found, one beside not.
  const auto opened = OutputFolder::Open(folder);
  ASSERT_TRUE(opened.has_value());
  const auto store = StoreFolder::Open(Join(t.Path(), part));
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->Holds(*opened).within, Within::Inside);
  ASSERT_TRUE(MakeDirectories(Join(t.Path(), "beside")));
  const auto beside = StoreFolder::Open(Join(t.Path(), "beside"));
  ASSERT_TRUE(beside.has_value());
  EXPECT_EQ(beside->Holds(*opened).within, Within::Outside);
  std::FILE* f = opened->Create("new.xml.part");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite("<long/>", 1, 7, f), 7u);
  std::fclose(f);
  EXPECT_TRUE(opened->Replace("new.xml.part", "export.xml"));
  EXPECT_EQ(Names(ListDirectory(folder)), std::vector<std::string>{"export.xml"});

  // The walk goes down by handles, one name at a time.
  auto handle = DirHandle::Open(t.Path());
  ASSERT_TRUE(handle.has_value());
  for (int level = 0; level < 8; ++level) {
    auto child = handle->OpenChild(part);
    ASSERT_TRUE(child.has_value()) << "level " << level;
    handle = std::move(child);
  }
  EXPECT_TRUE(handle->FileExists("export.xml"));
  EXPECT_EQ(ReadFile(handle->OpenFile("export.xml")), "<long/>");
  RemoveFileQuietly(file);
  EXPECT_FALSE(FileExists(file));
}

// The import log is written in the ANSI code page: a path goes into it in that page, and what the
// page lacks as "?", never as a letter that only looks alike. Elsewhere a path is bytes and stays
// as it is.
TEST(UnicodePaths, PathsForTheAnsiTexts) {
  struct Case {
    std::string path;
    std::string windows1252;
  };
  const Case cases[] = {
      {"C:\\Data\\export.xml", "C:\\Data\\export.xml"},
      {"C:\\Z\xC3\xBCrich \xC3\xA9t\xC3\xA9\\x", "C:\\Z\xFCrich \xE9t\xE9\\x"},
      {"C:\\Дані\\数据", "C:\\????\\??"},
      {"C:\\\xF0\x9F\x99\x82", "C:\\??"},            // the two halves of the pair
      {"C:\\\xCE\xA9mega \xC4\x81", "C:\\?mega ?"},  // no best fit: not "Omega a"
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    if (AnsiCodePage().Name() != "WINDOWS-1252")
      GTEST_SKIP() << "the ANSI code page is " << AnsiCodePage().Name();
    EXPECT_EQ(PathToAnsi(c.path), c.windows1252) << c.path;
#else
    EXPECT_EQ(PathToAnsi(c.path), c.path);
#endif
  }
}

}  // namespace
}  // namespace qb::platform
