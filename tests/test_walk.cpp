#include <gtest/gtest.h>
#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>

#include "common/errors.h"
#include "export/encodings.h"
#include "export/pixel_digest.h"
#include "fixtures/recording_sink.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "log/import_log.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "model/import_sink.h"
#include "platform/fs.h"
#include "reader/directory_walk.h"
#include "reader/image_file.h"
#include "reader/run_aborted.h"
#include "reader/store_plan.h"

namespace qb {
namespace {

using fixtures::CollSpec;
using fixtures::ReadAll;
using fixtures::TempDir;

// The walk joins names with the system's separator.
const std::string S(1, platform::kPathSeparator);

CollSpec Coll(const std::string& title, int clips) {
  CollSpec c;
  c.title = title;
  for (int i = 0; i < clips; ++i) {
    fixtures::ClipSpec clip;
    clip.itemNumber = i + 1;
    clip.title = title + " clip " + std::to_string(i + 1);
    clip.items.push_back({});
    clip.items[0].payload = "text";
    c.clips.push_back(clip);
  }
  return c;
}

// Keeps what the reader hands over, in order; onClip may fail a clip as a writer would.
class RecordingSink final : public ImportSink {
 public:
  struct KeptClip {
    std::string title;
    Guid collId;
    std::vector<std::string> payloads;  // the items' inline bytes, still held at the hand-over
  };
  void CollectionRead(const Collection& collection) override {
    collections.push_back(collection);
    order += 'C';
  }
  void ClipBegun(const Clip& clip) override {
    begun_ = &clip;
    pending_ = KeptClip{clip.title, clip.collId, {}};
  }
  void ClipItemRead(const ClipItem& item) override {
    if (item.dataBlock) pending_.payloads.push_back(fixtures::PayloadText(*item.dataBlock));
  }
  void ClipItemDropped() override { pending_.payloads.pop_back(); }
  void ClipEnded(bool kept) override {
    if (!kept) return;
    if (onClip) onClip(*begun_);
    clips.push_back(pending_);
    order += 'K';
  }
  std::function<void(const qb::Clip&)> onClip;
  std::vector<Collection> collections;
  std::vector<KeptClip> clips;
  std::string order;

 private:
  const Clip* begun_ = nullptr;
  KeptClip pending_;
};

class Walk : public ::testing::Test {
 protected:
  const std::vector<fixtures::LogEntry>& Entries() const { return t.log.entries; }
  TempDir data;
  fixtures::TestContext t;
};

TEST_F(Walk, FindsCollectionsDepthFirstAndLinksThemToTheirParents) {
  const std::string a = data / "A" + S, b = a + "B" + S, c = b + "C" + S, d = c + "D" + S;
  fixtures::WriteCollection(a, Coll("Alpha", 1));
  fixtures::WriteCollection(b, Coll("Beta", 2));
  std::filesystem::create_directories(c);
  fixtures::WriteCollection(d, Coll("Delta", 1));  // below a plain directory: never found
  fixtures::WriteCollection(data / "with.dot" + S, Coll("Dotted", 1));
  fixtures::WriteFile(data / "_COLL.QB4", fixtures::CollectionFile(Coll("Top", 1)));
  DirectoryWalk walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(
      t.shell.lines,
      (std::vector<std::string>{
          "Loading collection [A]", "Importing _COLL.QB4", "Collection [Alpha] has 1 clips",
          "Saving COLL [Alpha] to XML", " Saving CLIP [Alpha clip 1] to XML", "  Loaded [1] clips",
          "Loading collection [B]", "Importing _COLL.QB4", "Collection [Beta] has 2 clips",
          "Saving COLL [Beta] to XML", " Saving CLIP [Beta clip 1] to XML",
          " Saving CLIP [Beta clip 2] to XML", "  Loaded [2] clips",
          "Results: [3] clips loaded successfully, [0] clips skipped due to errors.",
          "End of Import at 12/22/2026 14:05:30"}));
  using E = fixtures::LogEntry;
  using enum LogLevel;
  EXPECT_EQ(Entries(), (std::vector<E>{
                           {Trace, log_section::kWalk, data.Dir()},
                           {Detail, log_section::kCollectionFile, "FileName: " + a + "_COLL.QB4"},
                           {Trace, log_section::kWalk, a},
                           {Detail, log_section::kCollectionFile, "FileName: " + b + "_COLL.QB4"},
                           {Trace, log_section::kWalk, b},
                           {Detail, log_section::kWalk, b},
                           {Detail, log_section::kWalk, a},
                           {Detail, log_section::kWalkFoundChildren, ""},
                           {Detail, log_section::kWalk, data.Dir()},
                       }));
}

// A collection file found in another letter case is named as the folder keeps it, on every system.
TEST_F(Walk, ACollectionFileIsNamedAsFound) {
  const std::string a = data / "A" + S;
  std::filesystem::create_directories(a);
  fixtures::WriteFile(a + "_coll.qb4", fixtures::CollectionFile(Coll("Alpha", 1)));
  DirectoryWalk walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  ASSERT_GE(t.shell.lines.size(), 2u);
  EXPECT_EQ(t.shell.lines[1], "Importing _coll.qb4");
  ASSERT_GE(Entries().size(), 2u);
  EXPECT_EQ(Entries()[1].message, "FileName: " + a + "_coll.qb4");
  EXPECT_EQ(t.ctx.counters.clipsLoaded, 1);
}

TEST_F(Walk, SiblingsGoInTheSameOrderOnEveryMachine) {
#ifdef _WIN32  // names that differ only in letter case name one folder there
  for (const char* name : {"b", "A", "ab", "C"})
    fixtures::WriteCollection(data / name + S, Coll(name, 0));
  EXPECT_EQ(ListSubdirectories(data.Dir()), (std::vector<std::string>{"A", "ab", "b", "C"}));
#else
  for (const char* name : {"b", "A", "a", "C"})
    fixtures::WriteCollection(data / name + S, Coll(name, 0));
  EXPECT_EQ(ListSubdirectories(data.Dir()), (std::vector<std::string>{"A", "a", "b", "C"}));
#endif
}

#ifndef _WIN32  // files that exist and cannot be opened: a socket and a FIFO, which Windows has not
TEST_F(Walk, ACollectionThatCannotBeOpenedIsOneErrorLineInEachLog) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a socket");
    fixtures::TempDir store;
    fixtures::TestContext run;
    const std::string first = store / "First" + S;
    std::filesystem::create_directories(first);
    // In place of the collection file: it exists, but it is no file to read (a FIFO would wait
    // for a writer for ever, were it opened as one).
    const std::string path = first + "_COLL.QB4";
    int fd = -1;
    if (fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof addr.sun_path);
      std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    }
    fixtures::WriteCollection(first + "Child" + S, Coll("Child", 1));
    fixtures::WriteCollection(store / "Second" + S, Coll("Second", 1));
    DirectoryWalk walk(run.ctx);
    walk.ImportFromDirectory(store.Dir());
    if (fd >= 0) ::close(fd);
    ASSERT_GE(run.shell.lines.size(), 3u);
    EXPECT_EQ(run.shell.lines[0], "Loading collection [First]");
    const std::string error = "Cannot open file \"" + path + "\".";
    EXPECT_EQ(run.shell.lines[1].rfind("Error: [" + error, 0), 0u) << run.shell.lines[1];
    EXPECT_EQ(run.shell.lines[2], "Loading collection [Second]");
    EXPECT_EQ(run.ctx.counters.clipsLoaded, 1);  // the child of the failed one is not walked
    EXPECT_EQ(run.ctx.counters.collectionsUnread, 1);
    const auto line = std::find_if(
        run.log.entries.begin(), run.log.entries.end(), [](const fixtures::LogEntry& e) {
          return e.level == LogLevel::Failure && e.section == log_section::kCollectionFile;
        });
    ASSERT_NE(line, run.log.entries.end());
    EXPECT_EQ(line->message.rfind("Error: " + path + ", " + error, 0), 0u) << *line;
  }
}
#endif

TEST_F(Walk, ALinkBackUpTheTreeIsNotFollowed) {
  const std::string a = data / "A" + S;
  fixtures::WriteCollection(a, Coll("Alpha", 1));
  fixtures::WriteCollection(a + "B" + S, Coll("Beta", 1));
  try {
    std::filesystem::create_directory_symlink(a, a + "B" + S + "Loop");
    std::filesystem::create_directory_symlink(data.Dir(), a + "Up");
  } catch (const std::filesystem::filesystem_error& e) {
    GTEST_SKIP() << "no directory links here: " << e.what();  // MinGW's library makes none
  }
  DirectoryWalk walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(t.ctx.counters.clipsLoaded, 2);
  EXPECT_EQ(t.doc.CountNodes(t.doc.Root()), 2 * 15 + 2 * 12);
}

TEST_F(Walk, NothingOutsideTheDataDirectoryIsRead) {
  TempDir outside;
  fixtures::WriteCollection(outside / "Secret/", Coll("Secret", 1));
  fixtures::WriteFile(outside / "secret.bin", fixtures::ItemRecords({fixtures::ItemSpec{}}));
  try {
    std::filesystem::create_directory_symlink(outside / "Secret", data / "Linked");
  } catch (const std::filesystem::filesystem_error& e) {
    GTEST_SKIP() << "no directory links here: " << e.what();  // MinGW's library makes none
  }
  CollSpec c = Coll("Inside", 1);
  c.clips[0].hasDataFile = 1;
  fixtures::WriteCollection(data / "Inside/", c);
  std::filesystem::remove(data / "Inside/D1.DAT");
  std::filesystem::create_symlink(outside / "secret.bin", data / "Inside/D1.DAT");
  DirectoryWalk walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(t.ctx.counters.clipsLoaded, 0);
  EXPECT_EQ(t.ctx.counters.clipsSkipped, 1);
  EXPECT_EQ(t.doc.CountNodes(t.doc.Root()), 15);  // the Inside collection only
  const auto entries = Entries();
  const fixtures::LogEntry linkedOut{LogLevel::Detail, log_section::kWalk,
                                     "Outside Data Directory: " + data.Dir() + "Linked/"};
  const fixtures::LogEntry sidecarOut{LogLevel::Detail, log_section::kSidecarFind,
                                      "Outside Data Directory: " + data.Dir() + "Inside/D1.DAT"};
  EXPECT_NE(std::find(entries.begin(), entries.end(), linkedOut), entries.end());
  EXPECT_NE(std::find(entries.begin(), entries.end(), sidecarOut), entries.end());
  // Neither counts towards the size of the store.
  EXPECT_EQ(t.ctx.stats.totalBytes,
            static_cast<std::int64_t>(std::filesystem::file_size(data / "Inside/_COLL.QB4")));
}

TEST_F(Walk, LinksThatStayInsideTheDataDirectoryAreFollowed) {
  fixtures::WriteCollection(data / "Real/", Coll("Real", 1));
  try {
    std::filesystem::create_directory_symlink(data / "Real", data / "Alias");
  } catch (const std::filesystem::filesystem_error& e) {
    GTEST_SKIP() << "no directory links here: " << e.what();
  }
  DirectoryWalk walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(t.ctx.counters.clipsLoaded, 2);
}

TEST_F(Walk, FoldersClosedToMakeRoomAreOpenedAgainForTheirLaterSiblings) {
  // A chain of 100 collections "a", each with a sibling "b" walked after the chain below it: the
  // walk comes back up through folders it had to close.
  constexpr int kLevels = 100;
  std::string dir = data.Dir();
  for (int level = 0; level < kLevels; ++level) {
    fixtures::WriteCollection(dir + "a" + S, Coll("a" + std::to_string(level), 1));
    fixtures::WriteCollection(dir + "b" + S, Coll("b" + std::to_string(level), 1));
    dir += "a" + S;
  }
  RecordingSink sink;
  ImportContext ctx{sink, t.shell, t.log, t.ctx.services, nullptr, {}, {}, {}};
  DirectoryWalk walk(ctx);
  walk.ImportFromDirectory(data.Dir());
  ASSERT_EQ(sink.collections.size(), 2u * kLevels);
  // Depth first: the chain down, then each level's "b" from the deepest up, each a child of the
  // "a" it lies beside's parent.
  std::map<std::string, const Collection*> byTitle;
  for (const auto& c : sink.collections) byTitle[c.title] = &c;
  for (int level = 0; level < kLevels; ++level) {
    const Guid parent = level == 0 ? kNullGuid : byTitle["a" + std::to_string(level - 1)]->id;
    EXPECT_EQ(sink.collections[level].title, "a" + std::to_string(level));
    EXPECT_EQ(sink.collections[2 * kLevels - 1 - level].title, "b" + std::to_string(level));
    EXPECT_EQ(byTitle["b" + std::to_string(level)]->parentId, parent) << level;
  }
  for (const auto& e : Entries()) EXPECT_NE(e.level, LogLevel::Failure) << e;
}

TEST_F(Walk, CountersStartAtZeroInEveryImportAndCountSkippedClips) {
  CollSpec c = Coll("Three", 3);
  c.clips[1].clipDataCount = 0;  // no items: not exported
  fixtures::WriteCollection(data / "X" + S, c);
  for (int run = 0; run < 2; ++run) {
    DirectoryWalk walk(t.ctx);
    walk.ImportFromDirectory(data.Dir());
    EXPECT_EQ(t.ctx.counters.clipsLoaded, 2);
    EXPECT_EQ(t.ctx.counters.clipsSkipped, 1);
  }
  EXPECT_NE(std::find(t.shell.lines.begin(), t.shell.lines.end(), "  Loaded [2] clips"),
            t.shell.lines.end());
}

TEST_F(Walk, TheCountersTellWhatWasLost) {
  CollSpec c = Coll("Lossy", 3);
  fixtures::ItemSpec missingImage;
  missingImage.storageType = 1;              // its I<n>.bmp is not there
  c.clips[1].items.push_back(missingImage);  // kept without that item
  c.clips[2].items = {missingImage};         // nothing of it loads: skipped
  fixtures::WriteCollection(data / "A" + S, c);
  fixtures::WriteCollection(data / "B" + S, Coll("Fine", 1));
  fixtures::WriteCollection(data / "C" + S, Coll("Failing", 1));
  std::filesystem::create_directories(data / "D");
  fixtures::WriteFile(data / "D" + S + "notes.txt", std::string("no collection here"));
  RecordingSink sink;
  sink.onClip = [](const Clip& clip) {
    if (clip.title == "Failing clip 1") throw std::runtime_error("cannot be kept");
  };
  ImportContext ctx{sink,    t.shell, t.log, {t.clock, t.guids, t.codePage, t.formats},
                    nullptr, {},      {},    {}};
  for (int run = 0; run < 2; ++run) {
    DirectoryWalk walk(ctx);
    walk.ImportFromDirectory(data.Dir());
    const RunCounters& n = ctx.counters;
    EXPECT_EQ(n.clipsLoaded, 3);
    EXPECT_EQ(n.clipsSkipped, 1);
    EXPECT_EQ(n.itemsSkipped, 1);
    EXPECT_EQ(n.collectionFiles, 3);
    EXPECT_EQ(n.collectionsUnread, 1);
  }
}

TEST_F(Walk, TheStoreIsSizedBeforeItIsReadAsTheWalkWillEnterIt) {
  CollSpec withFile = Coll("Filed", 2);
  withFile.clips[0].hasDataFile = 1;
  const std::string a = data / "A" + S;
  fixtures::WriteCollection(a, withFile);
  fixtures::WriteCollection(a + "Child" + S, Coll("Child", 1));
  fixtures::WriteFile(a + "d7.dat", std::string(10, 'x'));  // any letter case
  // Image files the item reader may open, in any letter case. Where names differ only in letter
  // case the lookup takes the one spelt as the reader spells it, else the first by its bytes; a
  // system that folds letter case holds one file of the last size written.
  fixtures::WriteFile(a + "I9.BMP", std::string(3, 'x'));
  fixtures::WriteFile(a + "I9.bmp", std::string(1000, 'x'));  // counted: the reader's spelling
  fixtures::WriteFile(a + "i8.bmp", std::string(50, 'x'));
  fixtures::WriteFile(a + "I8.BMP", std::string(60, 'x'));  // counted: "I8.BMP" < "i8.bmp"
  fixtures::WriteFile(a + "I4.Emf", std::string(20, 'x'));
  fixtures::WriteFile(a + "I4.wmf", std::string(300, 'x'));  // not read: the .emf beside it is
  fixtures::WriteFile(a + "i5.WMF", std::string(7, 'x'));
  fixtures::WriteFile(a + "I07.bmp",
                      std::string(5000, 'x'));  // strays: names the reader never builds
  fixtures::WriteFile(a + "I9.png", std::string(4000, 'x'));
  fixtures::WriteCollection(data / "with.dot" + S, Coll("Dotted", 1));
  fixtures::WriteCollection(data / "Plain" + S + "Below" + S,
                            Coll("Below", 1));  // below a plain folder
  fixtures::WriteFile(data / "Plain" + S + "I1.bmp",
                      std::string(800, 'x'));  // beside no collection file
  const auto size = [](const std::string& path) {
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
  };
  const std::int64_t expected = size(a + "_COLL.QB4") + size(a + "D1.DAT") + 10 +
                                size(a + "Child" + S + "_COLL.QB4") + 1000 + 60 + 20 + 7;
  const auto root = platform::RootOf(data.Dir());
  const StorePlan plan = PlanStore(data.Dir(), root ? &*root : nullptr);
  EXPECT_EQ(plan.Bytes(), expected);
  EXPECT_FALSE(PlanStore(data / "missing" + S, nullptr).opened);
  EXPECT_EQ(PlanStore(data / "missing" + S, nullptr).Bytes(), 0);
#ifndef _WIN32  // there names that differ only in letter case name one file
  // The plan as it can be shown: each folder below the data directory and its files.
  std::vector<std::string> shown;
  for (std::size_t i = 1; i < plan.folders.size(); ++i) {
    std::string line = plan.RelativeFolder(i) + ":";
    for (const auto& f : plan.folders[i].files) line += " " + f.name;
    shown.push_back(line);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "A/: D1.DAT d7.dat I4.Emf I4.wmf i5.WMF I8.BMP i8.bmp I9.BMP I9.bmp "
                       "_COLL.QB4",
                       "A/Child/: _COLL.QB4", "Plain/: I1.bmp"}));
#endif

  DirectoryWalk walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(t.ctx.stats.totalBytes, expected);
  EXPECT_GT(t.ctx.stats.storeBytes, 0);
  EXPECT_LE(t.ctx.stats.storeBytes, expected);
}

TEST(StoreSize, ClipDataFileNames) {
  const struct {
    const char* name;
    bool isDataFile;
  } cases[] = {{"D1.DAT", true},     {"d12.dat", true},   {"D-3.DAT", true},
               {"D0042.Dat", false},  // the reader spells the number without leading zeros
               {"D.DAT", false},     {"DX.DAT", false},   {"D1.DAT.bak", false},
               {"I1.bmp", false},    {"_COLL.QB4", false}};
  for (const auto& c : cases) EXPECT_EQ(IsClipDataFileName(c.name), c.isDataFile) << c.name;
}

TEST(StoreSize, ImageFileNames) {
  const struct {
    const char* name;
    bool isImageFile;
  } cases[] = {{"I1.bmp", true},
               {"i12.BMP", true},
               {"I3.emf", true},
               {"I3.Wmf", true},
               {"I-4.bmp", true},
               {"I0.bmp", true},
               {"I07.bmp", false},
               {"I.bmp", false},
               {"IX.bmp", false},
               {"I1.png", false},
               {"I1.bmp.bak", false},
               {"J1.bmp", false},
               {"I99999999999.bmp", false},
               {"D1.DAT", false}};
  for (const auto& c : cases) EXPECT_EQ(IsImageFileName(c.name), c.isImageFile) << c.name;
}

// Records the figures the walk shows between clips.
class StatsShell final : public fixtures::RecordingLog {
 public:
  void WalkProgress(const WalkStats& stats) override { seen.push_back(stats); }
  std::vector<WalkStats> seen;
};

TEST_F(Walk, TheImageFilesReadCountTowardsTheShareOfTheStore) {
  using fixtures::ImageItem;
  using fixtures::MakeClip;
  CollSpec images;
  images.title = "Images";
  images.clips = {
      MakeClip(1, "shown twice", {ImageItem(1), ImageItem(1)}, 45000.5),  // one file for both
      MakeClip(2, "chart", {ImageItem(2)}, 45000.5),
      MakeClip(3, "large", {ImageItem(1)}, 45000.5),  // kept open, its rows read later
      MakeClip(4, "damaged", {ImageItem(1), fixtures::TextItem("caption")}, 45000.5),
      MakeClip(5, "lost", {ImageItem(2), fixtures::TextItem("caption")}, 45000.5)};
  const std::string dir = data / "Images" + S;
  fixtures::WriteCollection(dir, images);
  const auto shade = [](int x, int y) { return static_cast<std::uint32_t>((x * 7) ^ (y * 13)); };
  fixtures::WriteFile(dir + "I1.bmp", fixtures::Bmp24(200, 150, shade));
  fixtures::WriteFile(dir + "I2.emf", fixtures::MinimalEmf(4000, 3000));
  fixtures::WriteFile(dir + "I2.wmf",
                      fixtures::PlaceableWmf(1440, 720, 0));  // not read: the .emf is
  fixtures::WriteFile(dir + "I3.bmp", fixtures::Bmp24(1024, 1400, shade));
  ASSERT_GE(std::filesystem::file_size(dir + "I3.bmp"),
            static_cast<std::uintmax_t>(kStoredRowsFileBytes));
  fixtures::WriteFile(dir + "I4.bmp",
                      std::string(2000, 'x'));  // read whole, then refused as no bitmap
  CollSpec notes = Coll("Notes", 2);
  fixtures::WriteCollection(data / "Notes" + S, notes);

  const auto size = [](const std::string& path) {
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
  };
  const std::int64_t imageBytes =
      size(dir + "I1.bmp") + size(dir + "I2.emf") + size(dir + "I3.bmp") + 2000;
  const std::int64_t imagesColl = size(dir + "_COLL.QB4");
  const std::int64_t total = imagesColl + imageBytes + size(data / "Notes" + S + "_COLL.QB4");
  ASSERT_GT(imageBytes, 9 * (total - imageBytes));  // the images hold most of the store
  EXPECT_EQ(PlanStore(data.Dir(), nullptr).Bytes(), total);

  StatsShell shell;
  ImportContext ctx{t.sink,  shell, t.log, {t.clock, t.guids, t.codePage, t.formats},
                    nullptr, {},    {},    {}};
  DirectoryWalk walk(ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(ctx.counters.clipsLoaded, 7);
  EXPECT_EQ(ctx.counters.itemsSkipped, 2);  // the damaged bitmap and the missing metafile
  const auto after = [&](std::int64_t clips) {
    const auto it = std::find_if(shell.seen.begin(), shell.seen.end(),
                                 [&](const WalkStats& s) { return s.clips == clips; });
    return it != shell.seen.end() ? it->storeBytes : -1;
  };
  const auto headerBytes = [](const CollSpec& c) {
    return static_cast<std::int64_t>(fixtures::CollectionHeader(c).size());
  };
  ASSERT_FALSE(shell.seen.empty());
  EXPECT_EQ(shell.seen.front().storeBytes, 0);
  EXPECT_EQ(shell.seen.front().totalBytes, total);
  // After the first clip: its record and its bitmap's file, once for both items.
  EXPECT_EQ(after(1), headerBytes(images) +
                          static_cast<std::int64_t>(fixtures::ClipRecord(images.clips[0]).size()) +
                          size(dir + "I1.bmp"));
  // Before the next collection's first clip: all of the first one and its images, the next header.
  EXPECT_EQ(after(5), imagesColl + imageBytes + headerBytes(notes));
  EXPECT_EQ(ctx.stats.storeBytes, ctx.stats.totalBytes);
  EXPECT_EQ(ctx.stats.totalBytes, total);
}

// Records the pixel digest of each bitmap handed over, in order.
class PixelsSink final : public ImportSink {
 public:
  void CollectionRead(const Collection&) override {}
  void ClipBegun(const Clip& clip) override { titles.push_back(clip.title); }
  void ClipItemRead(const ClipItem& item) override {
    if (item.bitmap) pixels.push_back(PixelDigest(*item.bitmap));
  }
  void ClipItemDropped() override {}
  void ClipEnded(bool) override {}
  std::vector<std::string> titles;
  std::vector<std::uint32_t> pixels;
};

TEST_F(Walk, BitmapsLoadedAheadOfTheirItemsAreTheFilesTheItemsName) {
  using fixtures::ImageItem;
  using fixtures::MakeClip;
  // Large bitmaps, each loading the next item number's ahead: 2 (after 1) is taken; 3 (after 2)
  // is dropped, as 5 is asked for next; 4 (after 3) fails its load and is loaded again by its
  // item, which fails the same way.
  CollSpec images;
  images.title = "Images";
  images.clips = {
      MakeClip(1, "one", {ImageItem(1)}, 45000.5), MakeClip(2, "two", {ImageItem(1)}, 45000.5),
      MakeClip(5, "five", {ImageItem(1)}, 45000.5), MakeClip(3, "three", {ImageItem(1)}, 45000.5),
      MakeClip(4, "four", {ImageItem(1), fixtures::TextItem("caption")}, 45000.5)};
  const std::string dir = data / "Images" + S;
  fixtures::WriteCollection(dir, images);
  const auto shade = [](int x, int y) { return static_cast<std::uint32_t>((x * 7) ^ (y * 13)); };
  const auto other = [](int x, int y) { return static_cast<std::uint32_t>((x * 3) + (y << 9)); };
  std::vector<std::uint32_t> want;
  for (int n = 1; n <= 5; ++n) {
    fixtures::Bytes bmp = fixtures::Bmp24(1024, 1400 + n, n % 2 == 0 ? shade : other);
    ASSERT_GE(static_cast<std::int64_t>(bmp.size()), kStoredRowsFileBytes);
    if (n != 4) want.push_back(PixelDigest(image::LoadBitmapFromMemory(bmp.data(), bmp.size())));
    if (n == 4) bmp.resize(bmp.size() - 5000);  // its last rows cut off
    fixtures::WriteFile(dir + "I" + std::to_string(n) + ".bmp", bmp);
  }
  std::swap(want[2], want[3]);  // five is written before three
  std::string refusal;
  try {
    LoadBitmapFromFile(dir + "I4.bmp");
  } catch (const InvalidImageError& e) {
    refusal = e.what();
  }
  ASSERT_FALSE(refusal.empty());

  PixelsSink sink;
  ImportContext ctx{sink, t.shell, t.log, t.ctx.services, nullptr, {}, {}, {}};
  DirectoryWalk walk(ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(sink.titles, (std::vector<std::string>{"one", "two", "five", "three", "four"}));
  EXPECT_EQ(sink.pixels, want);
  EXPECT_EQ(ctx.counters.itemsSkipped, 1);
  const auto lost = std::find_if(Entries().begin(), Entries().end(), [](const auto& entry) {
    return entry.message.rfind("Image Load Error: ", 0) == 0;
  });
  ASSERT_NE(lost, Entries().end());
  EXPECT_NE(lost->message.find("I4.bmp"), std::string::npos) << lost->message;
  EXPECT_NE(lost->message.find(refusal.substr(0, refusal.find(" File:"))), std::string::npos)
      << lost->message << " / " << refusal;
}

TEST_F(Walk, HandsOverEachCollectionBeforeItsClipsWithTheirLinks) {
  CollSpec beta = Coll("Beta", 3);
  beta.clips[1].items.clear();  // no items: skipped, never handed over
  beta.clips[2].items[0].payload = "third";
  fixtures::WriteCollection(data / "A" + S, Coll("Alpha", 1));
  fixtures::WriteCollection(data / "A" + S + "B" + S, beta);
  RecordingSink sink;
  ImportContext ctx{sink,    t.shell, t.log, {t.clock, t.guids, t.codePage, t.formats},
                    nullptr, {},      {},    {}};
  DirectoryWalk walk(ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(sink.order, "CKCKK");
  ASSERT_EQ(sink.collections.size(), 2u);
  ASSERT_EQ(sink.clips.size(), 3u);
  const Collection& alpha = sink.collections[0];
  EXPECT_EQ(alpha.title, "Alpha");
  EXPECT_EQ(alpha.parentId, kNullGuid);
  EXPECT_EQ(sink.collections[1].title, "Beta");
  EXPECT_EQ(sink.collections[1].parentId, alpha.id);
  EXPECT_NE(sink.collections[1].id, alpha.id);
  EXPECT_EQ(sink.clips[0].title, "Alpha clip 1");
  EXPECT_EQ(sink.clips[0].collId, alpha.id);
  EXPECT_EQ(sink.clips[1].title, "Beta clip 1");
  EXPECT_EQ(sink.clips[2].title, "Beta clip 3");
  EXPECT_EQ(sink.clips[2].collId, sink.collections[1].id);
  EXPECT_EQ(sink.clips[2].payloads, (std::vector<std::string>{"third"}));
  EXPECT_EQ(t.doc.CountNodes(t.doc.Root()), 0);  // the fixture's own document saw nothing
}

TEST_F(Walk, AnErrorOfTheSinkIsAnErrorOfThatCollection) {
  fixtures::WriteCollection(data / "A" + S, Coll("Alpha", 3));
  fixtures::WriteCollection(data / "A" + S + "Child" + S, Coll("Child", 1));
  fixtures::WriteCollection(data / "B" + S, Coll("Beta", 1));
  for (const bool outOfMemory : {false, true}) {
    SCOPED_TRACE(outOfMemory ? "memory runs out" : "an error of its own");
    fixtures::TestContext run;
    RecordingSink sink;
    sink.onClip = [outOfMemory](const Clip& clip) {
      if (clip.title != "Alpha clip 2") return;
      if (outOfMemory) throw std::bad_alloc();
      throw std::runtime_error("no room for the clip");
    };
    ImportContext ctx{
        sink,    run.shell, run.log, {run.clock, run.guids, run.codePage, run.formats},
        nullptr, {},        {},      {}};
    DirectoryWalk walk(ctx);
    walk.ImportFromDirectory(data.Dir());
    // The rest of Alpha and its child are not read; the next collection is.
    EXPECT_EQ(sink.order, "CKCK");
    EXPECT_EQ(sink.clips.back().title, "Beta clip 1");
    const std::string why = outOfMemory ? std::bad_alloc().what() : "no room for the clip";
    EXPECT_NE(std::find(run.shell.lines.begin(), run.shell.lines.end(), "Error: [" + why + "]"),
              run.shell.lines.end());
    EXPECT_EQ(ctx.counters.clipsLoaded, 2);
    EXPECT_EQ(ctx.stats.collections, 2);  // both elements are in the export
    const fixtures::LogEntry line{LogLevel::Failure, log_section::kCollectionFile,
                                  "Error: " + data / "A" + S + "_COLL.QB4, " + why};
    EXPECT_NE(std::find(run.log.entries.begin(), run.log.entries.end(), line),
              run.log.entries.end());
  }
}

TEST_F(Walk, AStopRaisedByTheSinkEndsTheWalk) {
  fixtures::WriteCollection(data / "A" + S, Coll("Alpha", 2));
  fixtures::WriteCollection(data / "B" + S, Coll("Beta", 1));
  RecordingSink sink;
  sink.onClip = [](const Clip&) { throw RunAborted(); };
  ImportContext ctx{sink,    t.shell, t.log, {t.clock, t.guids, t.codePage, t.formats},
                    nullptr, {},      {},    {}};
  DirectoryWalk walk(ctx);
  EXPECT_THROW(walk.ImportFromDirectory(data.Dir()), RunAborted);
  EXPECT_EQ(sink.order, "C");
  EXPECT_EQ(t.shell.lines.back(), "Collection [Alpha] has 2 clips");
}

}  // namespace
}  // namespace qb

#ifndef _WIN32
namespace qb {
namespace {

// A chain of nested collections, each of one clip whose item lies in its clip data file, in
// folders named by nameLength letters; the deepest clip has a bitmap item too. Written from
// inside each folder, so the chain may be deeper than any whole path the system takes.
void WriteChain(const std::string& root, int levels, std::size_t nameLength) {
  const int back = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(back, 0);
  ASSERT_EQ(::chdir(root.c_str()), 0);
  for (int level = 0; level < levels; ++level) {
    std::string name = "L" + std::to_string(level);
    name += std::string(nameLength > name.size() ? nameLength - name.size() : 0, 'x');
    ASSERT_EQ(::mkdir(name.c_str(), 0755), 0) << level;
    ASSERT_EQ(::chdir(name.c_str()), 0) << level;
    CollSpec c = Coll("Level " + std::to_string(level), 1);
    c.clips[0].hasDataFile = 1;
    if (level == levels - 1) {
      fixtures::ItemSpec bitmap;
      bitmap.storageType = 1;
      bitmap.format = 2;
      c.clips[0].items.push_back(bitmap);
      fixtures::WriteFile("./I1.bmp",
                          fixtures::Bmp24(2, 2, [](int x, int y) { return std::uint32_t(x + y); }));
    }
    fixtures::WriteCollection("./", c);
  }
  ASSERT_EQ(::fchdir(back), 0);
  ::close(back);
}

// Counts what the sink is handed: collections, and the deepest clip's items.
class CountingSink final : public ImportSink {
 public:
  void CollectionRead(const Collection&) override { ++collections; }
  void ClipBegun(const Clip&) override {
    items_ = 0;
    hasBitmap_ = false;
  }
  void ClipItemRead(const ClipItem& item) override {
    if (++items_ == 2) hasBitmap_ = item.bitmap != nullptr;
  }
  void ClipItemDropped() override { --items_; }
  void ClipEnded(bool kept) override {
    if (!kept) return;
    ++clips;
    lastItems = items_;
    lastHasBitmap = hasBitmap_;
  }
  int collections = 0;
  int clips = 0;
  std::size_t lastItems = 0;
  bool lastHasBitmap = false;

 private:
  std::size_t items_ = 0;
  bool hasBitmap_ = false;
};

TEST_F(Walk, DeepAndLongStoresAreReadWhole) {
  const struct {
    int levels;
    std::size_t nameLength;
  } cases[] = {{300, 3}, {20, 250}};  // 20 levels of 250-byte names: paths beyond 4096 bytes
  for (const auto& c : cases) {
    TempDir store;
    WriteChain(store.Dir(), c.levels, c.nameLength);
    CountingSink sink;
    fixtures::TestContext local;
    ImportContext ctx{sink, local.shell, local.log, local.ctx.services, nullptr, {}, {}, {}};
    DirectoryWalk walk(ctx);
    walk.ImportFromDirectory(store.Dir());
    EXPECT_EQ(sink.collections, c.levels) << c.levels;
    EXPECT_EQ(sink.clips, c.levels) << c.levels;
    EXPECT_EQ(ctx.counters.clipsLoaded, c.levels) << c.levels;
    EXPECT_EQ(ctx.counters.clipsSkipped, 0) << c.levels;
    EXPECT_EQ(sink.lastItems, 2u) << c.levels;  // the data file's item and the bitmap
    EXPECT_TRUE(sink.lastHasBitmap) << c.levels;
    for (const auto& e : local.log.entries) EXPECT_NE(e.level, LogLevel::Failure) << e;
  }
}

// Removes the files of the current folder.
void RemoveFilesHere() {
  DIR* d = ::opendir(".");
  ASSERT_NE(d, nullptr);
  std::vector<std::string> files;
  while (const dirent* e = ::readdir(d)) {
    if (e->d_type != DT_DIR) files.emplace_back(e->d_name);
  }
  ::closedir(d);
  for (const auto& f : files) ::unlink(f.c_str());
}

// Keeps only the failures of the import log: a deep store's lines name paths of every length.
class FailureLog final : public LogReporter {
 public:
  void Report(LogLevel level, std::string_view, std::string_view message) noexcept override {
    if (level != LogLevel::Failure) return;
    if (failures++ == 0) first = std::string(message.substr(0, 200));
  }
  int failures = 0;
  std::string first;
};

TEST_F(Walk, TwentyThousandNestedCollectionsAreReadWithFewOpenFolders) {
  constexpr int kLevels = 20000;
  const int back = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(back, 0);
  ASSERT_EQ(::chdir(data.Dir().c_str()), 0);
  for (int level = 0; level < kLevels; ++level) {
    ASSERT_EQ(::mkdir("a", 0755), 0) << level;
    ASSERT_EQ(::chdir("a"), 0) << level;
    fixtures::WriteCollection("./", Coll("L", 1));
  }
  ASSERT_EQ(::fchdir(back), 0);

  // Far fewer open files than levels: a walk that held each level's folder open would fail.
  int highest = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
    highest = std::max(highest, std::stoi(e.path().filename().string()));
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit tight = before;
  tight.rlim_cur = static_cast<rlim_t>(highest) + 1 + 48;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  CountingSink sink;
  FailureLog log;
  ImportContext ctx{sink, t.shell, log, t.ctx.services, nullptr, {}, {}, {}};
  DirectoryWalk walk(ctx);
  walk.ImportFromDirectory(data.Dir());
  ::setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(sink.collections, kLevels);
  EXPECT_EQ(ctx.counters.clipsLoaded, kLevels);
  EXPECT_EQ(log.failures, 0) << log.first;
  EXPECT_EQ(ctx.stats.storeBytes, ctx.stats.totalBytes);

  // Removed from the deepest up, each by its name.
  ASSERT_EQ(::chdir(data.Dir().c_str()), 0);
  for (int level = 0; level < kLevels; ++level) ASSERT_EQ(::chdir("a"), 0);
  for (int level = 0; level < kLevels; ++level) {
    RemoveFilesHere();
    ASSERT_EQ(::chdir(".."), 0);
    ASSERT_EQ(::rmdir("a"), 0) << level;
  }
  ASSERT_EQ(::fchdir(back), 0);
  ::close(back);
}

// Runs the check as a user without privileges, in a child process, where the test runs as root
// (who opens every folder whatever its rights); what it found wrong, empty when nothing.
std::string AsUnprivileged(const std::function<std::string()>& check) {
  if (::geteuid() != 0) return check();
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    ::close(pipeFds[0]);
    const gid_t nobody = 65534;
    std::string problem = "cannot drop the privileges";
    if (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0)
      problem = ::geteuid() != 0 ? check() : "still root";
    const ssize_t written = ::write(pipeFds[1], problem.data(), problem.size());
    ::_exit(written == static_cast<ssize_t>(problem.size()) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string problem;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problem += " (the check's process failed)";
  return problem;
}

// What is missing of the walk's result: the clips it should have loaded and the line it should
// have logged.
std::string WalkFinds(fixtures::TestContext& t, const std::string& dir, int clips,
                      const fixtures::LogEntry& line) {
  DirectoryWalk walk(t.ctx);
  walk.ImportFromDirectory(dir);
  std::string problem;
  if (t.ctx.counters.clipsLoaded != clips)
    problem += std::to_string(t.ctx.counters.clipsLoaded) + " clips loaded; ";
  const auto& entries = t.log.entries;
  if (std::find(entries.begin(), entries.end(), line) == entries.end())
    problem += "no line \"" + line.message + "\"";
  return problem;
}

TEST_F(Walk, AFolderThatCannotBeOpenedGetsItsLine) {
  const std::string a = data / "A" + S, b = a + "B" + S;
  fixtures::WriteCollection(a, Coll("Alpha", 1));
  fixtures::WriteCollection(b, Coll("Beta", 1));
  ASSERT_EQ(::chmod(b.c_str(), 0), 0);
  const fixtures::LogEntry line{LogLevel::Failure, log_section::kWalk,
                                "Cannot Open Directory: " + b + ", " + std::strerror(EACCES)};
  const std::string problem = AsUnprivileged([&] { return WalkFinds(t, data.Dir(), 1, line); });
  ::chmod(b.c_str(), 0755);
  EXPECT_EQ(problem, "");
}

TEST_F(Walk, AFolderThatMayBeSearchedButNotReadStillGivesItsCollection) {
  const std::string a = data / "A" + S, b = a + "B" + S;
  fixtures::WriteCollection(a, Coll("Alpha", 1));
  CollSpec beta = Coll("Beta", 1);
  beta.clips[0].hasDataFile = 1;  // its clip data file too is found by name
  fixtures::WriteCollection(b, beta);
  ASSERT_EQ(::chmod(b.c_str(), 0111), 0);  // its files open by name; it cannot be listed
  const fixtures::LogEntry line{LogLevel::Failure, log_section::kWalk,
                                "Cannot List Directory: " + b + ", " + std::strerror(EACCES)};
  const std::string problem = AsUnprivileged([&] { return WalkFinds(t, data.Dir(), 2, line); });
  ::chmod(b.c_str(), 0755);
  EXPECT_EQ(problem, "");
}

TEST_F(Walk, AFolderThatCannotBeListedGetsItsLine) {
  // The data directory opens with the last descriptor the process may have; listing it needs one
  // more, so the listing fails, as it would for a folder that denies it (also to root).
  fixtures::WriteCollection(data / "A" + S, Coll("Alpha", 1));
  // A first walk with the usual limit: the sanitizers of the dev build take descriptors of their
  // own the first time they check a type, which the tight limit would leave them none of.
  DirectoryWalk(t.ctx).ImportFromDirectory(data.Dir());
  int highest = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    highest = std::max(highest, std::stoi(e.path().filename().string()));
  }
  std::vector<int> held;
  do {  // every descriptor up to the highest in use is taken, so the next free one is known
    const int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    held.push_back(fd);
  } while (held.back() <= highest);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit tight = before;
  tight.rlim_cur = static_cast<rlim_t>(held.back()) + 2;  // room for one descriptor more
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  DirectoryWalk walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  ::setrlimit(RLIMIT_NOFILE, &before);
  for (int fd : held) ::close(fd);
  EXPECT_EQ(t.ctx.counters.clipsLoaded, 0);
  const fixtures::LogEntry line{
      LogLevel::Failure, log_section::kWalk,
      "Cannot List Directory: " + data.Dir() + ", " + std::strerror(EMFILE)};
  EXPECT_NE(std::find(Entries().begin(), Entries().end(), line), Entries().end());
}

}  // namespace
}  // namespace qb
#endif
