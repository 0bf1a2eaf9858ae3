// What is not exported leaves no trace in the export file: an item whose payload fails to read
// midway, a clip that ends unexported after items of it were written, and a file cut short while
// its payload is written; a metafile whose bytes stay in its file likewise. Each export is compared
// with the one of a store that meets no failure and holds exactly what is to be kept; the import
// log says what happened as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "export/encodings.h"
#include "fixtures/export_file.h"
#include "fixtures/folder_files.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "image/images.h"
#include "image/stored_rows.h"
#include "log/log_sections.h"
#include "model/data_block.h"
#include "platform/file_stream.h"
#include "reader/collection_reader.h"
#include "reader/image_file.h"
#include "reader/image_file_bytes.h"
#include "reader/sidecar_files.h"

namespace qb {
namespace {

using fixtures::CollSpec;
using fixtures::ItemSpec;
using fixtures::LogEntry;
using fixtures::TempDir;

// A file stream whose reads fail as a failing disk's would once they reach byte failAt.
class FailingStream final : public ByteStream {
 public:
  FailingStream(std::unique_ptr<ByteStream> inner, std::string path, std::int64_t failAt)
      : inner_(std::move(inner)), path_(std::move(path)), failAt_(failAt) {}
  std::size_t Read(void* buffer, std::size_t count) override {
    if (inner_->Position() + static_cast<std::int64_t>(count) > failAt_ && count > 0) {
      throw InOutError("Read error on \"" + path_ + "\". " + std::strerror(EIO));
    }
    return inner_->Read(buffer, count);
  }
  std::int64_t Position() const override { return inner_->Position(); }
  std::int64_t Size() const override { return inner_->Size(); }

 private:
  std::unique_ptr<ByteStream> inner_;
  std::string path_;
  std::int64_t failAt_;
};

// Passes everything on to the export, and cuts a file short just before an item is written: the
// data file `keep` bytes into a payload left in it, or the image file to `keep` bytes.
class CuttingSink final : public ImportSink {
 public:
  CuttingSink(ImportSink& next, std::string dataFile, std::string imageFile, std::uint64_t keep)
      : next_(next),
        dataFile_(std::move(dataFile)),
        imageFile_(std::move(imageFile)),
        keep_(keep) {}
  void CollectionRead(const Collection& c) override { next_.CollectionRead(c); }
  void ClipBegun(const Clip& c) override { next_.ClipBegun(c); }
  void ClipItemRead(const ClipItem& item) override {
    if (item.dataBlock && !item.dataBlock->Held() && !dataFile_.empty()) {
      std::filesystem::resize_file(dataFile_, item.dataBlock->offset + keep_);
    }
    if ((item.bitmap || item.metafile) && !imageFile_.empty())
      std::filesystem::resize_file(imageFile_, keep_);
    if (!growing_.empty() && item.itemNumber == 1) {
      std::ofstream(growing_, std::ios::binary | std::ios::app) << "grown";
      growing_.clear();
    }
    next_.ClipItemRead(item);
  }
  // The file that grows by five bytes as the first item of clip 1 is handed over.
  void Grow(std::string file) { growing_ = std::move(file); }
  void ClipItemDropped() override { next_.ClipItemDropped(); }
  void ClipEnded(bool kept) override { next_.ClipEnded(kept); }

 private:
  ImportSink& next_;
  std::string dataFile_;
  std::string imageFile_;
  std::uint64_t keep_;
  std::string growing_;
};

// The bytes of an image file whose reads fail as a failing disk's would once they reach failAt.
class FailingFileBytes final : public image::FileBytes {
 public:
  FailingFileBytes(std::shared_ptr<const image::FileBytes> inner, std::string path,
                   std::uint64_t failAt, bool outOfMemory = false)
      : inner_(std::move(inner)),
        path_(std::move(path)),
        failAt_(failAt),
        outOfMemory_(outOfMemory) {}
  std::uint64_t Size() const override { return inner_->Size(); }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override {
    if (offset + count > failAt_ && count > 0) {
      if (outOfMemory_) throw std::bad_alloc();
      throw InOutError("Read error on \"" + path_ + "\". " + std::strerror(EIO));
    }
    return inner_->ReadAt(offset, out, count);
  }

 private:
  std::shared_ptr<const image::FileBytes> inner_;
  std::string path_;
  std::uint64_t failAt_;
  bool outOfMemory_;
};

// Passes everything on to the export; a bitmap whose rows stay in its file goes on with reads of
// its file that run out of memory at byte failAt, as a PNG made under a memory limit would.
class OutOfMemoryBitmapSink final : public ImportSink {
 public:
  OutOfMemoryBitmapSink(ImportSink& next, std::uint64_t failAt) : next_(next), failAt_(failAt) {}
  void CollectionRead(const Collection& c) override { next_.CollectionRead(c); }
  void ClipBegun(const Clip& c) override { next_.ClipBegun(c); }
  void ClipItemRead(const ClipItem& item) override {
    if (!item.bitmap || !item.bitmap->storedRows) return next_.ClipItemRead(item);
    ClipItem failing(item.itemNumber);
    failing.formatName = item.formatName;
    failing.format = item.format;
    failing.imageFile = item.imageFile;
    failing.bitmap = std::make_unique<image::Bitmap>(*item.bitmap);
    auto file = std::make_shared<ImageFileBytes>(platform::FileRef{nullptr, {}, item.imageFile});
    failing.bitmap->storedRows = std::make_shared<image::StoredRows>(
        item.bitmap->storedRows->Layout(),
        std::make_shared<FailingFileBytes>(file, item.imageFile, failAt_, true));
    next_.ClipItemRead(failing);
  }
  void ClipItemDropped() override { next_.ClipItemDropped(); }
  void ClipEnded(bool kept) override { next_.ClipEnded(kept); }

 private:
  ImportSink& next_;
  std::uint64_t failAt_;
};

// Passes everything on to the export; a metafile whose bytes stay in its file goes on with reads
// of its file that fail at byte failAt.
class FailingMetafileSink final : public ImportSink {
 public:
  FailingMetafileSink(ImportSink& next, std::uint64_t failAt) : next_(next), failAt_(failAt) {}
  void CollectionRead(const Collection& c) override { next_.CollectionRead(c); }
  void ClipBegun(const Clip& c) override { next_.ClipBegun(c); }
  void ClipItemRead(const ClipItem& item) override {
    if (!item.metafile || !item.metafile->file) return next_.ClipItemRead(item);
    ClipItem failing(item.itemNumber);
    failing.formatName = item.formatName;
    failing.format = item.format;
    failing.auxValue = item.auxValue;
    failing.auxFlag = item.auxFlag;
    failing.metafile = std::make_unique<image::Metafile>(*item.metafile);
    failing.metafile->file = std::make_shared<FailingFileBytes>(
        item.metafile->file, *StoredMetafilePath(*item.metafile), failAt_);
    next_.ClipItemRead(failing);
  }
  void ClipItemDropped() override { next_.ClipItemDropped(); }
  void ClipEnded(bool kept) override { next_.ClipEnded(kept); }

 private:
  ImportSink& next_;
  std::uint64_t failAt_;
};

struct Converted {
  std::string xml;
  std::vector<LogEntry> log;
  RunCounters counters;
  std::string error;             // what ended the collection's reading, if anything
  std::int64_t collections = 0;  // the collections the summary counts
};

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The summary's figures are those of the export file.
void ExpectFiguresOfTheExport(const Converted& c) {
  EXPECT_EQ(static_cast<std::size_t>(c.counters.clipsLoaded), Occurrences(c.xml, "<Clip>"));
  EXPECT_EQ(static_cast<std::size_t>(c.collections), Occurrences(c.xml, "<Collection>"));
}

enum class Fault {
  None,
  DataFileFailsAt,
  CollectionFileFailsAt,
  DataFileCutWhileWritten,
  BitmapCutWhileWritten,
  BitmapOutOfMemoryAt,
  MetafileCutWhileWritten,  // I1.emf, or I1.wmf where there is no I1.emf
  MetafileFailsAt,
  DataFileGrows,
  CollectionFileGrows,
};

// Reads the collection in dir into an export begun while it grows, as the run writes it (so what
// is cut back may have gone to the file already).
Converted Convert(const std::string& dir, Fault fault = Fault::None, std::int64_t at = 0) {
  fixtures::TestContext t;
  std::string imageFile;
  if (fault == Fault::BitmapCutWhileWritten) imageFile = dir + "I1.bmp";
  if (fault == Fault::MetafileCutWhileWritten) {
    imageFile = std::filesystem::exists(dir + "I1.emf") ? dir + "I1.emf" : dir + "I1.wmf";
  }
  CuttingSink cutting(t.sink, fault == Fault::DataFileCutWhileWritten ? dir + "D1.DAT" : "",
                      imageFile, static_cast<std::uint64_t>(at));
  FailingMetafileSink failingMetafile(t.sink, static_cast<std::uint64_t>(at));
  OutOfMemoryBitmapSink outOfMemory(t.sink, static_cast<std::uint64_t>(at));
  ImportSink* sink = &t.sink;
  if (fault == Fault::DataFileCutWhileWritten || !imageFile.empty()) sink = &cutting;
  if (fault == Fault::MetafileFailsAt) sink = &failingMetafile;
  if (fault == Fault::BitmapOutOfMemoryAt) sink = &outOfMemory;
  if (fault == Fault::DataFileGrows || fault == Fault::CollectionFileGrows) {
    cutting.Grow(dir + (fault == Fault::DataFileGrows ? "D1.DAT" : "_COLL.QB4"));
    sink = &cutting;
  }
  ImportContext ctx{*sink,   t.shell, t.log, {t.clock, t.guids, t.codePage, t.formats},
                    nullptr, {},      {},    {}};
  const std::string out = dir + "export.xml";
  std::string error;
  t.doc.SetEncoding("UTF-8");
  t.doc.StreamTo(fixtures::ExportFileAt(out));
  {
    std::unique_ptr<ByteStream> coll = std::make_unique<platform::FileStream>(dir + "_COLL.QB4");
    if (fault == Fault::CollectionFileFailsAt)
      coll = std::make_unique<FailingStream>(std::move(coll), dir + "_COLL.QB4", at);
    fixtures::FolderFiles sidecars(dir);
    if (fault == Fault::DataFileFailsAt) {
      sidecars.OpenStreamsWith([at](const platform::FileRef& file) -> std::unique_ptr<ByteStream> {
        return std::make_unique<FailingStream>(std::make_unique<platform::FileStream>(file),
                                               file.path, at);
      });
    }
    CollectionReader reader(ctx);
    try {
      reader.ReadCollection(*coll, sidecars);
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  t.doc.SaveDocument();
  Converted c{fixtures::ReadAll(out), t.log.entries, ctx.counters, error, ctx.stats.collections};
  std::filesystem::remove(out);
  return c;
}

// Payload bytes of every value, `n` of them.
std::string Payload(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  unsigned x = seed;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

// Larger than a chunk of the export text several times over, so that cutting it back reaches
// into what the file holds already.
constexpr std::size_t kBig = std::size_t{9} << 20;

ItemSpec Binary(const std::string& payload) {
  return fixtures::NamedItem("Custom", 49300, payload);
}

// The record bytes of the first `n` items.
std::size_t RecordBytes(const std::vector<ItemSpec>& items, std::size_t n) {
  return fixtures::ItemRecords(
             std::vector<ItemSpec>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n)))
      .size();
}

CollSpec DataFileCollection(const std::vector<ItemSpec>& items) {
  CollSpec c;
  c.title = "Faults";
  c.clips.push_back(fixtures::MakeClip(2, "before", {fixtures::TextItem("kept before")}, 45000.25));
  fixtures::ClipSpec clip = fixtures::MakeClip(1, "with data file", items, 45000.5);
  clip.hasDataFile = 1;
  c.clips.push_back(clip);
  c.clips.push_back(fixtures::MakeClip(3, "after", {fixtures::TextItem("kept after")}, 45000.75));
  return c;
}

// The line of a data file whose read failed (EIO) or that was cut short while read.
std::string StreamErrorStart(const std::string& dataFile, Fault fault) {
  if (fault == Fault::DataFileFailsAt)
    return "Stream Error: Read error on \"" + dataFile + "\". " + std::strerror(EIO);
  return "Stream Error: The file \"" + dataFile + "\" was cut short while it was read: ";
}

TEST(ItemFaults, AnItemWhoseDataFileFailsOrIsCutMidwayLeavesNoTraceAndIsTold) {
  // A read the system fails, or a data file cut short while its payload is written (the cuts lie
  // beyond what the stream's buffer may hold already): the item is left out with a line, as is
  // every item after it; the export equals that of the store whose data file ends where the item
  // begins.
  const std::vector<ItemSpec> items = {fixtures::TextItem("first"), Binary(Payload(kBig, 1)),
                                       fixtures::TextItem("third")};
  const std::size_t secondStarts = RecordBytes(items, 1);
  const struct {
    const char* name;
    std::vector<ItemSpec> items;
    Fault fault;
    std::int64_t at;        // in the data file; for a cut, the bytes of the payload kept
    std::size_t keptItems;  // the items before the failing one
  } cases[] = {
      {"the second item fails in its payload's middle", items, Fault::DataFileFailsAt,
       static_cast<std::int64_t>(secondStarts + kBig / 2), 1},
      {"the second item fails near its payload's end", items, Fault::DataFileFailsAt,
       static_cast<std::int64_t>(secondStarts + kBig - 5), 1},
      {"the first item fails: the clip goes",
       {Binary(Payload(kBig, 2)), fixtures::TextItem("second")},
       Fault::DataFileFailsAt,
       static_cast<std::int64_t>(kBig / 3),
       0},
      {"cut in the second item's middle", items, Fault::DataFileCutWhileWritten, kBig / 2, 1},
      {"cut one byte further", items, Fault::DataFileCutWhileWritten, kBig / 2 + 1, 1},
      {"cut past the first MiB", items, Fault::DataFileCutWhileWritten, (1 << 20) + 1, 1},
      {"cut in the first item: the clip goes",
       {Binary(Payload(kBig, 2)), fixtures::TextItem("second")},
       Fault::DataFileCutWhileWritten,
       kBig / 3,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir failing;
    fixtures::WriteCollection(failing.Dir(), DataFileCollection(c.items));
    const Converted got = Convert(failing.Dir(), c.fault, c.at);
    // The same store with the data file ending where the failing item begins.
    TempDir clean;
    fixtures::WriteCollection(clean.Dir(), DataFileCollection(c.items));
    std::filesystem::resize_file(clean / "D1.DAT", RecordBytes(c.items, c.keptItems));
    const Converted want = Convert(clean.Dir());
    EXPECT_TRUE(got.xml == want.xml) << "sizes " << got.xml.size() << " and " << want.xml.size();
    EXPECT_EQ(got.counters.clipsLoaded, want.counters.clipsLoaded);
    EXPECT_EQ(got.counters.clipsSkipped, want.counters.clipsSkipped);
    EXPECT_EQ(got.counters.clipsLoaded, c.keptItems > 0 ? 3 : 2);
    EXPECT_EQ(got.counters.clipsSkipped + got.counters.itemsSkipped, 1);  // the loss is counted
    ExpectFiguresOfTheExport(got);
    ASSERT_EQ(got.log.size(), want.log.size() + 1);
    EXPECT_EQ(got.log[0].level, LogLevel::Failure);
    EXPECT_EQ(got.log[0].section, log_section::kClipDataFile);
    EXPECT_EQ(got.log[0].message.rfind(StreamErrorStart(failing.Dir() + "D1.DAT", c.fault), 0), 0u)
        << got.log[0];
    EXPECT_EQ(std::vector<LogEntry>(got.log.begin() + 1, got.log.end()), want.log);
    if (c.keptItems > 0) {
      EXPECT_NE(got.xml.find("<DATA>first</DATA>"), std::string::npos);
    }
    EXPECT_EQ(got.xml.find("third"), std::string::npos);
  }
}

TEST(ItemFaults, AFileThatGrowsWhileReadIsToldAndCounted) {
  // The file is read as it stood when opened; what was added since is not read, and the loss is
  // told and counted: an item of the clip whose data file grew, the collection file not read to
  // its end.
  const std::vector<ItemSpec> items = {fixtures::TextItem("first"), fixtures::TextItem("second")};
  for (const Fault fault : {Fault::DataFileGrows, Fault::CollectionFileGrows}) {
    const bool dataFile = fault == Fault::DataFileGrows;
    SCOPED_TRACE(dataFile ? "the data file" : "the collection file");
    TempDir grows;
    fixtures::WriteCollection(grows.Dir(), DataFileCollection(items));
    const Converted got = Convert(grows.Dir(), fault);
    TempDir clean;
    fixtures::WriteCollection(clean.Dir(), DataFileCollection(items));
    const Converted want = Convert(clean.Dir());
    EXPECT_TRUE(got.xml == want.xml) << "sizes " << got.xml.size() << " and " << want.xml.size();
    EXPECT_EQ(got.counters.clipsLoaded, 3);
    EXPECT_EQ(got.counters.itemsSkipped, dataFile ? 1 : 0);
    EXPECT_EQ(got.counters.collectionsUnread, dataFile ? 0 : 1);
    ExpectFiguresOfTheExport(got);
    const std::string file = grows.Dir() + (dataFile ? "D1.DAT" : "_COLL.QB4");
    const std::string size = std::to_string(std::filesystem::file_size(file) - 5);
    const std::vector<LogEntry> wantLog = {LogEntry{
        LogLevel::Failure, dataFile ? log_section::kClipDataFile : log_section::kCollectionFile,
        std::string(dataFile ? "Stream Error: " : "Error: ") + "The file \"" + file +
            "\" changed size while it was read: " + size + " bytes when opened, " +
            std::to_string(std::filesystem::file_size(file)) + " now."}};
    EXPECT_EQ(got.log, wantLog);
  }
}

TEST(ItemFaults, AClipThatEndsUnexportedLeavesNoTrace) {
  ItemSpec badTag = fixtures::TextItem("x");
  badTag.tag = "TCLIPDATA_5x0";  // a conversion error: the clip is skipped
  ItemSpec negative = fixtures::TextItem("x");
  negative.length = -1;  // a range error: the clip is skipped
  const std::string big = Payload(kBig, 3);
  const struct {
    const char* name;
    std::vector<ItemSpec> items;
    Fault fault;
    bool failAtMiddle;  // of the big payload, in the collection file
  } cases[] = {
      {"a refused tag after a large item",
       {Binary(big), fixtures::TextItem("small"), badTag},
       Fault::None,
       false},
      {"a negative length after a large item", {Binary(big), negative}, Fault::None, false},
      {"the collection file fails in the large payload",
       {fixtures::TextItem("small"), Binary(big)},
       Fault::CollectionFileFailsAt,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollSpec spec;
    spec.title = "Faults";
    spec.clips.push_back(
        fixtures::MakeClip(2, "before", {fixtures::TextItem("kept before")}, 45000.25));
    spec.clips.push_back(fixtures::MakeClip(1, "Doomed", c.items, 45000.5));  // the last clip
    TempDir failing;
    fixtures::WriteCollection(failing.Dir(), spec);
    std::int64_t at = 0;
    if (c.failAtMiddle) {
      const std::string file = fixtures::ReadAll(failing / "_COLL.QB4");
      at = static_cast<std::int64_t>(file.size() - kBig / 2);
    }
    const Converted got = Convert(failing.Dir(), c.fault, at);
    // The same store with the clip announcing no items: it is skipped before any is read.
    spec.clips.back().items.clear();
    TempDir clean;
    fixtures::WriteCollection(clean.Dir(), spec);
    const Converted want = Convert(clean.Dir());
    EXPECT_TRUE(got.xml == want.xml) << "sizes " << got.xml.size() << " and " << want.xml.size();
    EXPECT_EQ(got.counters.clipsLoaded, 1);
    EXPECT_EQ(got.counters.clipsSkipped, 1);
    EXPECT_EQ(want.counters.clipsSkipped, 1);
    std::vector<LogEntry> wantLog = want.log;
    wantLog.push_back(LogEntry{LogLevel::Failure, log_section::kClipItemFailed, "1[Doomed]"});
    EXPECT_EQ(got.log, wantLog);
    EXPECT_EQ(got.xml.find("Doomed"), std::string::npos);
  }
}

TEST(ItemFaults, ABitmapThatFailsWhileItsPngIsWrittenCostsThatItemOnly) {
  // Its rows stay in its file; the file is cut short after the bitmap was loaded, or memory runs
  // out while its rows are read, so the PNG fails after part of its text was written. The
  // ClipData keeps its FORMATNAME and an empty DATA, a line tells why, the clip's other items and
  // the collection's later clips are written, and the figures are those of the export.
  constexpr int kSide = 1400;  // a 5.9 MB file: its rows stay in it
  fixtures::Bytes bmp = fixtures::Bmp24(kSide, kSide, [](int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
    h ^= h >> 13;
    return h * 0x9E3779B1u;
  });
  // Top-down, so the rows cut off are the last ones the PNG needs.
  const auto down = static_cast<std::uint32_t>(-kSide);
  for (int i = 0; i < 4; ++i)
    bmp[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(down >> (8 * i));
  const std::vector<ItemSpec> items = {fixtures::TextItem("first"), fixtures::ImageItem(1),
                                       fixtures::TextItem("third")};
  const auto failAt = static_cast<std::int64_t>(bmp.size() * 3 / 4);
  const struct {
    const char* name;
    Fault fault;
    std::string cause;  // how the line's cause begins
  } cases[] = {
      {"its file cut", Fault::BitmapCutWhileWritten, "The file \""},
      {"memory runs out", Fault::BitmapOutOfMemoryAt, "std::bad_alloc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir cut;
    fixtures::WriteCollection(cut.Dir(), DataFileCollection(items));
    fixtures::WriteFile(cut / "I1.bmp", bmp);
    const Converted got = Convert(cut.Dir(), c.fault, failAt);
    EXPECT_TRUE(got.error.empty()) << got.error;
    // The same collection, its bitmap item an inline one without an image.
    TempDir clean;
    fixtures::WriteCollection(
        clean.Dir(),
        DataFileCollection({items[0], fixtures::NamedItem("BITMAP", 2, "no image"), items[2]}));
    const Converted want = Convert(clean.Dir());
    EXPECT_TRUE(got.xml == want.xml) << "sizes " << got.xml.size() << " and " << want.xml.size();
    EXPECT_NE(got.xml.find("<FORMATNAME>PNG</FORMATNAME>\r\n      <DATA/>"), std::string::npos);
    EXPECT_EQ(got.counters.clipsLoaded, 3);
    EXPECT_EQ(got.counters.itemsSkipped, 1);
    ExpectFiguresOfTheExport(got);
    ASSERT_EQ(got.log.size(), 1u);
    EXPECT_EQ(got.log[0].level, LogLevel::Failure);
    EXPECT_EQ(got.log[0].section, log_section::kItemRead);
    EXPECT_EQ(got.log[0].message.rfind(
                  "Conversion Error: " + cut.Dir() + "I1.bmpFor Item: 1, " + c.cause, 0),
              0u)
        << got.log[0];
  }
}

// A metafile file of 9 MiB, so that its bytes stay in it: enhanced, with `trailing` bytes after the
// size its header states, or placeable Windows.
constexpr std::size_t kMetafileRecords = std::size_t{9} << 20;

fixtures::Bytes BigEmf(std::size_t trailing) {
  fixtures::Bytes f = fixtures::MinimalEmf(25400, 12700);
  const std::string records = Payload(kMetafileRecords, 5);
  f.insert(f.begin() + 88, records.begin(), records.end());
  const auto stated = static_cast<std::uint32_t>(f.size());
  for (int i = 0; i < 4; ++i)
    f[48 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stated >> (8 * i));
  const std::string after = Payload(trailing, 6);
  f.insert(f.end(), after.begin(), after.end());
  return f;
}

fixtures::Bytes BigWmf() {
  fixtures::Bytes f = fixtures::PlaceableWmf(1000, 500, 1440);
  const std::string records = Payload(kMetafileRecords, 7);
  f.insert(f.begin() + 40, records.begin(), records.end());
  return f;
}

// A collection whose middle clip holds a text, the metafile item and another text, inline or
// from its data file; the item is METAFILEPICT unless formatName says otherwise.
void WriteMetafileStore(const std::string& dir, const std::string& fileName,
                        const fixtures::Bytes& file, bool dataFile,
                        const std::string& formatName = "METAFILEPICT") {
  ItemSpec meta = fixtures::ImageItem(2);
  if (formatName != "METAFILEPICT") {
    meta.formatName = formatName;
    meta.format = 14;
  }
  CollSpec spec =
      DataFileCollection({fixtures::TextItem("first"), meta, fixtures::TextItem("third")});
  spec.clips[1].hasDataFile = dataFile ? 1 : 0;
  fixtures::WriteCollection(dir, spec);
  if (!fileName.empty()) fixtures::WriteFile(dir + fileName, file);
}

// The DATA text that follows the FORMATNAME, empty when there is no such ClipData.
std::string DataAfter(const std::string& xml, const std::string& formatName) {
  const std::string start = "<FORMATNAME>" + formatName + "</FORMATNAME>\r\n      <DATA>";
  const std::size_t at = xml.find(start);
  if (at == std::string::npos) return {};
  const std::size_t from = at + start.size();
  return xml.substr(from, xml.find("</DATA>", from) - from);
}

// The DATA text of the metafile file loaded whole.
std::string WholeFileText(const fixtures::Bytes& file) {
  const std::vector<std::uint8_t> bytes = image::MetafileToBytes(image::LoadMetafile(file));
  return Base64Encode(bytes.data(), bytes.size());
}

TEST(StoredMetafileItems, ALargeMetafileIsExportedAsWhenItsFileIsReadWhole) {
  const struct {
    const char* name;
    const char* fileName;
    fixtures::Bytes file;
  } cases[] = {
      {"enhanced", "I1.emf", BigEmf(0)},
      {"enhanced with bytes after its stated size", "I1.emf", BigEmf(1001)},
      {"placeable Windows", "I1.wmf", BigWmf()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool dataFile : {true, false}) {
      SCOPED_TRACE(dataFile ? "data file" : "inline");
      TempDir dir;
      WriteMetafileStore(dir.Dir(), c.fileName, c.file, dataFile);
      ASSERT_NE(LoadMetafileFromFile(dir.Dir() + c.fileName).file, nullptr)
          << "its bytes stay in its file";
      const Converted got = Convert(dir.Dir());
      EXPECT_TRUE(got.error.empty()) << got.error;
      EXPECT_TRUE(DataAfter(got.xml, "METAFILEPICT") == WholeFileText(c.file));
      EXPECT_EQ(got.counters.clipsLoaded, 3);
      EXPECT_EQ(got.counters.itemsSkipped, 0);
      EXPECT_NE(got.xml.find("<DATA>third</DATA>"), std::string::npos);
      EXPECT_TRUE(got.log.empty()) << got.log.front();
    }
  }
}

TEST(StoredMetafileItems, AMetafileCutShortWhileWrittenIsLeftOutAndTold) {
  // Its file is read as it stood when opened: a cut is noticed wherever it lies, and the item is
  // left out with its Image Load Error line saying so, as when its file fails to read; the clip
  // keeps its other items. The cuts lie beyond what the file's buffer may hold already.
  const fixtures::Bytes emf = BigEmf(0), emfAfter = BigEmf(999), wmf = BigWmf();
  const struct {
    const char* name;
    const char* fileName;
    const fixtures::Bytes& file;
    std::size_t keep;
    const char* formatName;
  } cases[] = {
      {"enhanced, in its middle", "I1.emf", emf, emf.size() / 2, "METAFILEPICT"},
      {"enhanced, one byte short", "I1.emf", emf, emf.size() - 1, "METAFILEPICT"},
      {"enhanced, to a size that is read whole", "I1.emf", emf, (std::size_t{1} << 20) + 1,
       "METAFILEPICT"},
      {"enhanced, in the bytes after its stated size", "I1.emf", emfAfter, emfAfter.size() - 500,
       "METAFILEPICT"},
      {"Windows, in its middle", "I1.wmf", wmf, wmf.size() / 2 + 1, "METAFILEPICT"},
      {"enhanced of another format, not written: read after", "I1.emf", emf, emf.size() / 2,
       "Picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool dataFile : {true, false}) {  // both ways of holding the clip's items
      SCOPED_TRACE(dataFile ? "data file" : "inline");
      TempDir dir;
      WriteMetafileStore(dir.Dir(), c.fileName, c.file, dataFile, c.formatName);
      const Converted got =
          Convert(dir.Dir(), Fault::MetafileCutWhileWritten, static_cast<std::int64_t>(c.keep));
      ASSERT_EQ(std::filesystem::file_size(dir / c.fileName), c.keep);
      TempDir missing;
      WriteMetafileStore(missing.Dir(), "", {}, dataFile, c.formatName);
      const Converted want = Convert(missing.Dir());
      EXPECT_TRUE(got.xml == want.xml) << "sizes " << got.xml.size() << " and " << want.xml.size();
      EXPECT_EQ(got.counters.clipsLoaded, 3);
      EXPECT_EQ(got.counters.itemsSkipped, 1);
      ExpectFiguresOfTheExport(got);
      ASSERT_EQ(got.log.size(), 1u);
      const std::string path = dir.Dir() + c.fileName;
      EXPECT_EQ(got.log[0].message.rfind("Image Load Error: " + path + "For Item: 1, The file \"" +
                                             path + "\" was cut short while it was read: " +
                                             std::to_string(c.file.size()) + " bytes when opened",
                                         0),
                0u)
          << got.log[0];
      EXPECT_NE(got.xml.find("<DATA>third</DATA>"), std::string::npos);
    }
  }
}

TEST(StoredMetafileItems, AMetafileWhoseFileFailsMidwayIsLeftOutAsWhenItsLoadFailed) {
  // As a metafile whose file fails to read when it is loaded: the item is left out with its Image
  // Load Error line, and the clip keeps its other items. The export equals that of the store
  // without the metafile's file, whose item is left out too (with another line).
  const fixtures::Bytes emf = BigEmf(0), wmf = BigWmf();
  const struct {
    const char* name;
    const char* fileName;
    const fixtures::Bytes& file;
    std::uint64_t failAt;
  } cases[] = {
      {"enhanced, in its middle", "I1.emf", emf, emf.size() / 2},
      {"enhanced, near its end", "I1.emf", emf, emf.size() - 3},
      {"Windows, after its first piece", "I1.wmf", wmf, (std::uint64_t{1} << 20) + 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool dataFile : {true, false}) {
      SCOPED_TRACE(dataFile ? "data file" : "inline");
      TempDir failing;
      WriteMetafileStore(failing.Dir(), c.fileName, c.file, dataFile);
      const Converted got =
          Convert(failing.Dir(), Fault::MetafileFailsAt, static_cast<std::int64_t>(c.failAt));
      TempDir missing;
      WriteMetafileStore(missing.Dir(), "", {}, dataFile);
      const Converted want = Convert(missing.Dir());
      EXPECT_TRUE(got.error.empty()) << got.error;
      EXPECT_TRUE(got.xml == want.xml) << "sizes " << got.xml.size() << " and " << want.xml.size();
      EXPECT_EQ(got.counters.clipsLoaded, 3);
      EXPECT_EQ(got.counters.itemsSkipped, want.counters.itemsSkipped);
      EXPECT_EQ(want.counters.itemsSkipped, 1);
      const std::string path = failing.Dir() + c.fileName;
      ASSERT_EQ(want.log.size(), 1u);
      EXPECT_EQ(want.log[0].message.rfind("Missing File: ", 0), 0u);
      std::string message = "Image Load Error: " + path + "For Item: 1, ";
      message += "Read error on \"" + path + "\". " + std::strerror(EIO);
      const std::vector<LogEntry> wantLog = {
          LogEntry{LogLevel::Failure, log_section::kItemRead, message}};
      EXPECT_EQ(got.log, wantLog);
      EXPECT_NE(got.xml.find("<DATA>first</DATA>"), std::string::npos);
      EXPECT_NE(got.xml.find("<DATA>third</DATA>"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qb
