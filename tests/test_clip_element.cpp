/*
 * Compares two ways of writing the same clip. One hands it to the import sink, which writes the
 * element piece by piece; the other builds the whole element in the document's tree with complete
 * DATA texts. Both documents get a further element after the clip and are saved, and then file
 * bytes, progress events and node counts must agree. The tree is the yardstick, so a change to the
 * clip's layout has to be made in BuildAsTree as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "export/clip_element.h"
#include "export/encodings.h"
#include "fixtures/export_file.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "model/clip.h"

namespace qb {
namespace {

using fixtures::ReadAll;
using fixtures::TempDir;

// Without hasBlock the item gets no data block at all, which is a different case from a block with
// no bytes.
struct ItemSpec {
  std::string formatName;
  std::uint32_t format;
  std::vector<std::uint8_t> bytes;
  bool hasBlock = true;
};

// A clip and its items, as the reader hands them over one after the other.
struct ClipWithItems {
  Clip clip;
  std::vector<std::unique_ptr<ClipItem>> items;
};

// The sink expects this order: the clip first, then its items one at a time, then the end.
void HandOver(ImportSink& sink, const ClipWithItems& c) {
  sink.ClipBegun(c.clip);
  for (const auto& item : c.items) sink.ClipItemRead(*item);
  sink.ClipEnded(true);
}

ClipWithItems MakeClip(const std::vector<ItemSpec>& items) {
  ClipWithItems with;
  Clip& clip = with.clip;
  // The title and the address hold characters that need encoding, and the icon count is negative
  // to show that the sign is kept.
  clip.title = "Big & small";
  clip.creator = "Tom";
  clip.sourceUrl = "a/b?c=1";
  clip.locale = 1031;
  clip.icons = -3;
  clip.id = Guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  clip.collId = Guid{9, 8, 7, {6, 5, 4, 3, 2, 1, 0, 1}};
  for (const ItemSpec& s : items) {
    auto item = std::make_unique<ClipItem>(5);
    item->formatName = s.formatName;
    item->format = s.format;
    if (s.hasBlock) {
      item->dataBlock = std::make_unique<DataBlock>();
      item->dataBlock->bytes.assign(s.bytes.begin(), s.bytes.end());
    }
    with.items.push_back(std::move(item));
  }
  return with;
}

// The Clip element as the document's tree gives it, each DATA text made whole by the encoders.
void BuildAsTree(fixtures::TestContext& t, const ClipWithItems& with) {
  const Clip& clip = with.clip;
  ExportDocument& doc = t.doc;
  XmlElement& c = doc.AddElement(doc.Root(), "Clip");
  doc.SetTextChild(c, "TITLE", PercentEncode(clip.title));
  doc.SetTextChild(c, "ID", GuidToText(clip.id));
  doc.SetTextChild(c, "COLLID", GuidToText(clip.collId));
  doc.SetTextChild(c, "CREATOR", clip.creator);
  doc.SetTextChild(c, "TIMESTAMP", FormatXmlDateTime(clip.timestamp, t.clock.Zone()));
  doc.SetTextChild(c, "SOURCEURL", PercentEncode(clip.sourceUrl));
  doc.SetIntegerChild(c, "LOCALE", clip.locale);
  doc.SetIntegerChild(c, "ICONS", clip.icons);
  for (const auto& item : with.items) {
    XmlElement& d = doc.AddElement(c, "ClipData");
    doc.SetTextChild(d, "FORMATNAME", item->formatName == "BITMAP" ? "PNG" : item->formatName);
    // DATA is added empty first, so it is there even when the item has nothing to put in it.
    // Setting its text later fills this element and adds no second one.
    doc.AddElement(d, "DATA");
    // Bitmap and metafile formats read only images, which these clips do not have.
    if (!item->dataBlock || item->format == kFormatBitmap || item->format == kFormatMetafilePict)
      continue;
    const auto& b = item->dataBlock->bytes;
    if (item->format == kFormatText) {
      // An empty vector may give a null pointer, which memchr mustn't be handed even with a length
      // of 0.
      const auto* nul = b.empty() ? nullptr : std::memchr(b.data(), 0, b.size());
      // Text ends before its first zero byte: the bytes 0, 65 give length 0 and so an empty DATA.
      const std::size_t n =
          nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - b.data())
              : b.size();
      doc.SetTextChild(d, "DATA",
                       PercentEncode(std::string_view(reinterpret_cast<const char*>(b.data()), n)));
    } else {
      doc.SetTextChild(d, "DATA", Base64Encode(b.data(), b.size()));
    }
  }
}

// What the two ways are compared by: the file, the byte counts reported while saving, and the
// number of nodes.
struct Saved {
  std::string file;
  std::vector<std::int64_t> events;
  std::int32_t nodes = 0;
};

// One clip followed by a second element, saved; by the clip writer or by the tree.
Saved Save(const std::string& path, const ClipWithItems& clip, bool byWriter) {
  fixtures::TestContext t;
  // Encoding and target are set before the first element, since the clip writer puts its bytes
  // into the document's body as the items come in.
  t.doc.SetEncoding("UTF-8");
  t.doc.StreamTo(fixtures::ExportFileAt(path));
  if (byWriter) {
    HandOver(t.sink, clip);
  } else {
    BuildAsTree(t, clip);
  }
  // A later sibling shows that the clip was closed properly and that the document can go on after
  // it.
  t.doc.SetTextChild(t.doc.AddElement(t.doc.Root(), "After"), "X", "1");
  Saved s;
  s.nodes = t.doc.CountNodes(t.doc.Root());
  t.doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) { s.events.push_back(bytes); });
  t.doc.SaveDocument();
  s.file = ReadAll(path);
  return s;
}

std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
  // The standard fixes this generator's numbers, so a seed gives the same bytes on every platform.
  std::mt19937 gen(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(gen());
  return v;
}

// Text that needs percent-encoding everywhere, with its first byte 0 at `zeroAt`.
std::vector<std::uint8_t> TextBytes(std::size_t n, std::size_t zeroAt) {
  std::vector<std::uint8_t> v(n);
  // The eight characters repeat, with a space, markup signs and a byte that isn't valid UTF-8
  // among them.
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(" a&<,/\xE9z"[i % 8]);
  if (zeroAt < n) v[zeroAt] = 0;
  return v;
}

struct WriterCase {
  const char* name;
  std::vector<ItemSpec> items;
  // A lower bound on the file's size, so that two files equally lacking their data can't pass as
  // equal.
  std::size_t minFileSize;
};

TEST(ClipElement, TheWrittenClipIsTheTreesByteForByteWhateverItsSize) {
  // The extra 7 bytes keep the data from ending exactly where a chunk does.
  const std::size_t big =
      2 * ChunkedBuffer::kChunkSize + 7;  // beyond the buffer's chunks and many pieces
  // Base64 makes four characters of three bytes, hence the bound of 4/3 in the first case. In the
  // third, only text is cut at a zero byte: B comes out empty, while the binary D keeps its zero
  // and becomes AEH/.
  const WriterCase cases[] = {
      {"one binary item larger than a chunk",
       {{"Custom", 49000, RandomBytes(big, 1)}},
       big * 4 / 3},
      {"a long text cut at its first byte 0",
       {{"Text", kFormatText,
         TextBytes(3 * ChunkedBuffer::kChunkSize, 2 * ChunkedBuffer::kChunkSize + 11)}},
       2 * ChunkedBuffer::kChunkSize},
      {"empty, absent and zero-led data in the short form",
       {{"A", 49000, {}},
        {"B", kFormatText, {0, 65}},
        {"C", kFormatText, {}, false},
        {"D", 49000, {0, 65, 255}}},
       0},
      {"bitmap and metafile formats without images",
       {{"BITMAP", kFormatBitmap, {1, 2}}, {"M", kFormatMetafilePict, {}}},
       0},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipWithItems clip = MakeClip(c.items);
    TempDir tmp;
    const Saved tree = Save(tmp / "tree.xml", clip, false);
    const Saved written = Save(tmp / "written.xml", clip, true);
    ASSERT_GE(written.file.size(), c.minFileSize);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files, which can be very
    // large. The sizes are shown instead.
    EXPECT_TRUE(written.file == tree.file)
        << "sizes " << written.file.size() << " and " << tree.file.size();
    EXPECT_EQ(written.events, tree.events);
    EXPECT_EQ(written.nodes, tree.nodes);
    // Eight fields and the Clip itself, three nodes for each item (ClipData, FORMATNAME, DATA),
    // then After and its X. One item gives 14, four give 23.
    EXPECT_EQ(written.nodes, 8 + 1 + 3 * static_cast<std::int32_t>(c.items.size()) + 2);
  }
}

TEST(ClipElement, AClipOfVeryManyEmptyItemsIsWrittenAsTheTreeWouldBe) {
  // Many items with no data put the load on the small tags instead of long texts: 9 + 150000 + 2
  // makes 150011 nodes.
  const std::vector<ItemSpec> items(50000, ItemSpec{"E", 49000, {}});
  const ClipWithItems clip = MakeClip(items);
  TempDir tmp;
  const Saved tree = Save(tmp / "tree.xml", clip, false);
  const Saved written = Save(tmp / "written.xml", clip, true);
  EXPECT_TRUE(written.file == tree.file);
  EXPECT_EQ(written.events, tree.events);
  EXPECT_EQ(written.nodes, 9 + 3 * 50000 + 2);
}

TEST(ClipElement, TheItemsMayGoOnceTheClipIsHandedOver) {
  // The element is complete in the body when the writer returns, before any later sibling.
  fixtures::TestContext t;
  ClipWithItems clip = MakeClip({{"Custom", 49000, {1, 2, 3}}});
  HandOver(t.sink, clip);
  // The size is taken before anything follows the clip. Were its closing tag still owed, adding
  // the sibling below would write it and the count would grow.
  const std::size_t after = t.doc.BodyBytes();
  clip.items.clear();
  EXPECT_GT(after, 0u);
  // Closing is refused with an exception when no written element is open, which proves that the
  // sink has already closed its own.
  EXPECT_THROW(t.doc.CloseWritten(), std::logic_error) << "nothing is left open";
  t.doc.AddElement(t.doc.Root(), "After");
  EXPECT_EQ(t.doc.BodyBytes(), after);
}

}  // namespace
}  // namespace qb
