/*
 * Checks the XML export from the outside in: whole documents are built, streamed to a temporary
 * folder and compared byte for byte with hand-built text, then the chunk buffer, the serializer
 * and the bookkeeping of element ends are driven on their own. A document test names its target
 * with StreamTo, adds elements, installs a progress handler and calls SaveDocument, after which
 * the file and the reported offsets can be read. Two offset scales are in play: progress events
 * count from the start of the file, element ends from the start of the body below the root's start
 * tag. The last tests compare a script containing marks and rollbacks with a shorter script that
 * never wrote the dropped parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "common/errors.h"
#include "export/element_ends.h"
#include "export/encodings.h"
#include "export/export_document.h"
#include "export/xml_serializer.h"
#include "fixtures/export_file.h"
#include "fixtures/temp_dir.h"

namespace qb {
namespace {

using fixtures::ExportFileAt;
using fixtures::ReadAll;
using fixtures::TempDir;

// An empty root keeps separate start and end tags, unlike an empty child, which is written in the
// short form.
TEST(ExportDocument, EmptyDocumentIsDeclarationAndRootOnTwoLines) {
  TempDir tmp;
  ExportDocument doc("Quillbox_XML");
  doc.AddAttribute(doc.Root(), "ver", "1.00.00");
  doc.SetEncoding("UTF-8");
  std::vector<std::int64_t> events;
  doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) { events.push_back(bytes); });
  // The root itself is not counted, only what lies below it.
  EXPECT_EQ(doc.CountNodes(doc.Root()), 0);
  doc.StreamTo(ExportFileAt(tmp / "out.xml"));
  doc.SaveDocument();
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Quillbox_XML "
      "ver=\"1.00.00\"></Quillbox_XML>\r\n";
  EXPECT_EQ(ReadAll(tmp / "out.xml"), expected);
  // The declaration is 38 bytes. Its line break brings the offset to 40, the start tag of 28 bytes
  // to 68 and the end tag of 15 to 83, where the root's event falls; the closing line break makes
  // 85.
  EXPECT_EQ(events, (std::vector<std::int64_t>{0, 38, 83, 85}));
}

TEST(ExportDocument, WritesIndentedElementsShortFormsAndEscapes) {
  TempDir tmp;
  ExportDocument doc("R");
  doc.SetEncoding("UTF-8");
  doc.StreamTo(ExportFileAt(tmp / "out.xml"));
  XmlElement& a = doc.AddElement(doc.Root(), "A");
  // All five XML special characters are escaped in the expected text, while the carriage return,
  // line feed and tab go through unchanged.
  doc.SetTextChild(a, "T", "Tom & Jerry <'\"> \r\n\t");
  doc.SetTextChild(a, "E", "");
  XmlElement& inner = doc.AddElement(a, "C");
  doc.AddElement(inner, "DATA");
  // The existing DATA element receives the text and keeps its own spelling, so no second child
  // appears and the count stays at 8: A, T, E, C, DATA, N, B and X.
  doc.SetTextChild(inner, "data", "x");  // found without regard to letter case
  doc.SetIntegerChild(a, "N", -2);
  XmlElement& b = doc.AddElement(doc.Root(), "B");
  doc.SetTextChild(b, "X", "1");
  EXPECT_EQ(doc.CountNodes(doc.Root()), 8);
  std::vector<std::int64_t> events;
  doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) { events.push_back(bytes); });
  doc.SaveDocument();
  const std::string file = ReadAll(tmp / "out.xml");
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<R>\r\n"
      "  <A>\r\n"
      "    <T>Tom &amp; Jerry &lt;&apos;&quot;&gt; \r\n\t</T>\r\n"
      "    <E/>\r\n"
      "    <C>\r\n"
      "      <DATA>x</DATA>\r\n"
      "    </C>\r\n"
      "    <N>-2</N>\r\n"
      "  </A>\r\n"
      "  <B>\r\n"
      "    <X>1</X>\r\n"
      "  </B>\r\n"
      "</R>\r\n";
  EXPECT_EQ(file, expected);
  // Once at the start, the declaration, every element after its end tag, the root, the end.
  ASSERT_EQ(events.size(), 8u + 4u);
  EXPECT_EQ(events.front(), 0);
  EXPECT_EQ(events.back(), static_cast<std::int64_t>(file.size()));
  // Gives the offset just past the first occurrence of the tag, so a tag passed here must not
  // occur earlier in the file.
  const auto endOf = [&](const std::string& tag) {
    return static_cast<std::int64_t>(file.find(tag) + tag.size());
  };
  // Events follow the order in which elements end, children before their parent: 0 start, 1
  // declaration, 2 T, 3 E, 4 DATA, 5 C, 6 N, 7 A, 8 X, 9 B, 10 root, 11 end of file.
  EXPECT_EQ(events[2], endOf("</T>"));
  EXPECT_EQ(events[4], endOf("<DATA>x</DATA>"));
  EXPECT_EQ(events[5], endOf("    </C>"));
  EXPECT_EQ(events[7], endOf("  </A>"));
  EXPECT_EQ(events[10], endOf("</R>"));
}

// A document of many chunks, begun while it grows: the file holds every element, and each
// element's event comes with the chunk its end is written in.
TEST(ExportDocument, ABegunFileHoldsEveryElementInOrder) {
  TempDir tmp;
  const std::string path = tmp / "out.xml";
  ExportDocument doc("R");
  doc.AddAttribute(doc.Root(), "a", "1");
  doc.SetEncoding("UTF-8");
  doc.StreamTo(ExportFileAt(path));
  std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R a=\"1\">\r\n";
  for (int i = 0; i < 300; ++i) {
    // Each text is one byte longer than the last and uses the next letter, so clips meet the chunk
    // ends at shifting places and a swapped or lost clip changes the bytes.
    const std::string text = std::string(40000 + i, static_cast<char>('a' + i % 26));
    XmlElement& e = doc.AddElement(doc.Root(), "Clip");
    doc.SetTextChild(e, "DATA", text + "&");
    expected += "  <Clip>\r\n    <DATA>" + text + "&amp;</DATA>\r\n  </Clip>\r\n";
  }
  expected += "</R>\r\n";
  std::vector<std::int64_t> events;
  // Installed after the last element was added, yet an event arrives for each one: the save raises
  // them, not the adding.
  doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) { events.push_back(bytes); });
  doc.SaveDocument();
  const std::string file = ReadAll(path);
  ASSERT_GT(file.size(), 2 * ChunkedBuffer::kChunkSize);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a mismatch, about 12
  // MB each.
  EXPECT_TRUE(file == expected);
  ASSERT_EQ(events.size(), 600u + 4u);
  // Equal neighbours are allowed, since elements that end in the same full chunk report the same
  // offset.
  EXPECT_TRUE(std::is_sorted(events.begin(), events.end()));
  EXPECT_EQ(events.back(), static_cast<std::int64_t>(file.size()));
}

// Texts longer than a chunk are written while they are appended; the bytes are the same, with
// special characters on either side of every cut.
TEST(ExportDocument, TextsLongerThanAChunkAreWrittenWhole) {
  TempDir tmp;
  const std::size_t chunk = ChunkedBuffer::kChunkSize;
  std::string text(2 * chunk + chunk / 2, 'Q');
  // Neighbouring positions differ in parity, so the two sides of a cut get different characters:
  // at 2 * chunk - 1 a '<', at 2 * chunk an '&', at 2 * chunk + 1 a '<' again.
  for (const std::size_t at : {chunk - 1, chunk, 2 * chunk - 1, 2 * chunk, 2 * chunk + 1})
    text[at] = at % 2 == 0 ? '&' : '<';
  std::string escaped;
  for (const char c : text)
    escaped += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
  const std::string path = tmp / "out.xml";
  ExportDocument doc("R");
  doc.SetEncoding("UTF-8");
  doc.StreamTo(ExportFileAt(path));
  // The second clip starts wherever the first one ended, so its text is cut at other places than
  // the first.
  for (int i = 0; i < 2; ++i) doc.SetTextChild(doc.AddElement(doc.Root(), "Clip"), "DATA", text);
  doc.SaveDocument();
  const std::string clip = "  <Clip>\r\n    <DATA>" + escaped + "</DATA>\r\n  </Clip>\r\n";
  EXPECT_TRUE(ReadAll(path) ==
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n" + clip + clip + "</R>\r\n");
}

// Chunks freed after they were written give their memory to the next chunks, so a long export
// does not ask the system for fresh memory at every chunk; a chunk may outlive its buffer.
TEST(ChunkedBuffer, TheMemoryOfFreedChunksGoesToTheNextOnes) {
  const std::size_t chunk = ChunkedBuffer::kChunkSize;
  const std::string text(3 * chunk, 'x');
  std::vector<ChunkedBuffer::Chunk> outliving;
  {
    ChunkedBuffer buffer;
    // The text fills three chunks exactly, and a chunk filled to its last byte already counts as
    // filled, so TakeFilled hands out all three.
    buffer.Append(text);
    std::vector<ChunkedBuffer::Chunk> taken = buffer.TakeFilled();
    ASSERT_EQ(taken.size(), 3u);
    std::vector<const char*> freed;
    freed.reserve(taken.size());
    // Only the addresses are kept, to recognise the blocks later; the memory behind them is not
    // read through these pointers once the chunks are freed.
    for (const ChunkedBuffer::Chunk& c : taken) freed.push_back(c.data.get());
    taken.clear();
    EXPECT_EQ(buffer.SpareBlocks(), 3u);
    buffer.Append(text);
    EXPECT_EQ(buffer.SpareBlocks(), 0u);
    for (ChunkedBuffer::Chunk& c : buffer.TakeFilled()) {
      EXPECT_NE(std::find(freed.begin(), freed.end(), c.data.get()), freed.end());
      EXPECT_EQ(std::string_view(c.data.get(), c.size), std::string_view(text).substr(0, chunk));
      // Moving the chunk out keeps its block from going back to the buffer when the vector being
      // looped over is destroyed.
      outliving.push_back(std::move(c));
    }
    // Never more kept than may be in flight at once.
    for (int i = 0; i < 5; ++i) buffer.Append(text);
    // The returned chunks are dropped at once: five rounds of three give back fifteen blocks, of
    // which the buffer keeps no more than its limit.
    buffer.TakeFilled();
    EXPECT_EQ(buffer.SpareBlocks(), ChunkedBuffer::kMostSpare);
  }
  outliving.clear();  // freed after the buffer is gone
}

// The body's bytes, chunks joined.
std::string BodyOf(XmlSerializer& s) {
  // The serializer's chunks are taken, not looked at, so callers here compare Size() first and
  // read each body once.
  std::string body;
  for (const ChunkedBuffer::Chunk& c : s.TakeAll()) body.append(c.data.get(), c.size);
  return body;
}

// Percent-encoded text is written straight into the body's chunks: the bytes are those of the
// encoder's text escaped and appended, wherever the pieces meet the end of a chunk, for pieces of
// every density of encoded bytes.
TEST(XmlSerializer, PercentEncodedTextWrittenInPlaceIsTheEncodersAtEveryChunkEnd) {
  const std::string kept(70000, 'w');
  std::string encoded(70000, '&');
  std::string mixed(70000, ' ');
  // The literal holds nine characters, and index 9 reads its closing NUL, so the repeating pattern
  // of ten also puts zero bytes through the encoder.
  for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] = "ab\xE9<c d\n."[i % 10];
  const std::vector<std::string> pieces = {kept.substr(0, 1),
                                           encoded.substr(0, 5),
                                           mixed.substr(0, 64),
                                           mixed.substr(3, 65),
                                           encoded.substr(0, 200),
                                           kept.substr(0, 300),
                                           mixed,
                                           encoded,
                                           kept,
                                           mixed.substr(1, 17)};
  const TextProducer produceBytes = [&](const std::function<void(std::string_view)>& emit) {
    for (const std::string& p : pieces) emit(p);
  };
  const TextProducer produceEncoded = [&](const std::function<void(std::string_view)>& emit) {
    // The encoded string is a temporary that lives until emit returns, so emit must use up the
    // view within the call.
    for (const std::string& p : pieces) emit(PercentEncode(p));
  };
  const std::size_t chunk = ChunkedBuffer::kChunkSize;
  // The filler element takes its text and 21 bytes; the text elements start `before` bytes before
  // the chunk's end, and the second one wherever the first left the next chunk.
  for (const std::size_t before : {0,  1,   2,   3,   4,   5,   6,   7,   63,  64,  65,
                                   66, 190, 191, 192, 193, 194, 195, 196, 197, 260, 3001}) {
    SCOPED_TRACE(before);
    XmlSerializer inPlace, escaped;
    for (XmlSerializer* s : {&inPlace, &escaped}) {
      XmlElement filler;
      filler.name = "FILLER";
      // The 21 bytes are two spaces of indent, 8 for the start tag, 9 for the end tag and 2 for
      // the line break.
      filler.text = std::string(chunk - 21 - before, 'f');
      s->AppendElement(filler, 1);
    }
    ASSERT_EQ(inPlace.Size(), chunk - before);
    for (int twice = 0; twice < 2; ++twice) {
      // Four spaces and the start tag precede the text, so small distances cut the markup itself:
      // with 7 bytes left, the chunk ends after "<DA".
      inPlace.AppendPercentEncodedElement("DATA", 2, produceBytes);
      escaped.AppendProducedElement("DATA", 2, produceEncoded);
    }
    ASSERT_EQ(inPlace.Size(), escaped.Size());
    EXPECT_TRUE(BodyOf(inPlace) == BodyOf(escaped));
  }
  XmlSerializer none;
  // A producer that emits only an empty piece counts as having no text, so the element takes the
  // short form.
  none.AppendPercentEncodedElement(
      "DATA", 1, [](const std::function<void(std::string_view)>& emit) { emit({}); });
  EXPECT_EQ(BodyOf(none), "  <DATA/>\r\n");
}

// An end offset e belongs to chunk (e - 1) / kChunk, because it points one past the last byte: an
// end of exactly kChunk is still in chunk 0, kChunk + 1 is in chunk 1.
constexpr std::uint64_t kChunk = ElementEnds::kChunkSize;

// The ends are ascending body offsets; reported holds one expected offset for each, in the same
// order.
struct EndsCase {
  const char* name;
  std::vector<std::uint64_t> ends;
  std::vector<std::uint64_t> reported;
};

TEST(ElementEnds, EarlierChunksReportTheirEndAndTheLastChunkItsElementsOwnEnds) {
  // In "two chunks", 10 and kChunk - 1 lie in a chunk that others follow, so both become kChunk,
  // while kChunk + 5 and kChunk + 9 lie in the last chunk and stay as they are. An empty chunk in
  // between does not delay a report: 7 becomes kChunk, not 3 * kChunk.
  const EndsCase cases[] = {
      {"one chunk", {10, 20, 35}, {10, 20, 35}},
      {"two chunks",
       {10, kChunk - 1, kChunk + 5, kChunk + 9},
       {kChunk, kChunk, kChunk + 5, kChunk + 9}},
      {"an end on the boundary belongs to the chunk before",
       {kChunk, kChunk + 1},
       {kChunk, kChunk + 1}},
      {"chunks without an end in between", {7, 3 * kChunk + 2}, {kChunk, 3 * kChunk + 2}},
      {"the last end on a boundary", {5, kChunk + 4, 2 * kChunk}, {kChunk, kChunk + 4, 2 * kChunk}},
  };
  for (const EndsCase& c : cases) {
    SCOPED_TRACE(c.name);
    ElementEnds ends;
    for (const std::uint64_t e : c.ends) ends.Add(e);
    EXPECT_EQ(ends.Count(), c.ends.size());
    std::vector<std::uint64_t> reported;
    ends.ReportUpTo(c.ends.back(), [&](std::uint64_t offset) { reported.push_back(offset); });
    EXPECT_EQ(reported, c.reported);
    // Asking again with more bytes written must add nothing, as the first call already reported
    // the last end.
    ends.ReportUpTo(c.ends.back() + kChunk,
                    [&](std::uint64_t offset) { reported.push_back(offset); });
    EXPECT_EQ(reported.size(), c.ends.size()) << "an element is reported once";
  }
}

TEST(ElementEnds, ReportsOnlyWhatTheWrittenBytesHold) {
  ElementEnds ends;
  for (const std::uint64_t e : {std::uint64_t{10}, kChunk + 3, 2 * kChunk + 1, 2 * kChunk + 8})
    ends.Add(e);
  // The steps share one ElementEnds, so each expects only what is new. At kChunk - 1 the end at 10
  // is held back although its bytes are written, because it reports its chunk's end; in the last
  // chunk, 2 * kChunk + 5 releases 2 * kChunk + 1 but not yet 2 * kChunk + 8.
  const std::pair<std::uint64_t, std::vector<std::uint64_t>> steps[] = {
      {kChunk - 1, {}},
      {kChunk, {kChunk}},
      {2 * kChunk, {2 * kChunk}},
      {2 * kChunk + 5, {2 * kChunk + 1}},
      {2 * kChunk + 8, {2 * kChunk + 8}}};
  for (const auto& [written, expected] : steps) {
    SCOPED_TRACE(written);
    std::vector<std::uint64_t> reported;
    ends.ReportUpTo(written, [&](std::uint64_t offset) { reported.push_back(offset); });
    EXPECT_EQ(reported, expected);
  }
}

// The body offsets where the elements below the root end, found in the text of the file: after
// each short form and each end tag, the root's own end tag left out.
std::vector<std::uint64_t> ElementEndsIn(const std::string& file, std::size_t bodyStart) {
  std::vector<std::uint64_t> out;
  for (std::size_t i = file.find('>', bodyStart); i != std::string::npos;
       i = file.find('>', i + 1)) {
    const std::size_t open = file.rfind('<', i);
    if (file[i - 1] == '/' || file[open + 1] == '/') out.push_back(i + 1 - bodyStart);
  }
  out.pop_back();
  return out;
}

// A large document begun while it grows.
std::pair<std::string, std::vector<std::int64_t>> BuildAndSave(const std::string& path) {
  ExportDocument doc("R");
  doc.AddAttribute(doc.Root(), "a", "1");
  doc.SetEncoding("UTF-8");
  doc.StreamTo(ExportFileAt(path));
  for (int i = 0; i < 300; ++i) {
    XmlElement& e = doc.AddElement(doc.Root(), "Clip");
    doc.SetTextChild(e, "DATA", std::string(40000 + i, static_cast<char>('a' + i % 26)) + "&");
  }
  std::vector<std::int64_t> events;
  doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) { events.push_back(bytes); });
  doc.SaveDocument();
  return {ReadAll(path), events};
}

TEST(ExportDocument, ElementsOfAFullChunkReportTheChunksEndAndThoseOfTheLastTheirOwn) {
  TempDir tmp;
  {
    const auto [file, events] = BuildAndSave(tmp / "out.xml");
    // The body starts after the line break that follows the root's start tag: 38 + 2 + 9 + 2 = 51
    // here. Adding this turns a body offset into a file offset.
    const std::size_t bodyStart = file.find("\r\n", file.find("<R")) + 2;
    const std::vector<std::uint64_t> ends = ElementEndsIn(file, bodyStart);
    ASSERT_EQ(ends.size(), 600u);
    const std::uint64_t lastChunk = (ends.back() - 1) / kChunk;
    // Without at least two full chunks before the last, the rounding to chunk ends would hardly be
    // exercised.
    ASSERT_GE(lastChunk, 2u);
    std::vector<std::int64_t> expected = {0, static_cast<std::int64_t>(file.find("?>") + 2)};
    for (const std::uint64_t end : ends) {
      const std::uint64_t chunk = (end - 1) / kChunk;
      // An end in an earlier chunk is rounded up to that chunk's end, one in the last chunk is
      // kept, and both are then shifted by the start of the body.
      expected.push_back(
          static_cast<std::int64_t>(bodyStart + (chunk < lastChunk ? (chunk + 1) * kChunk : end)));
    }
    expected.push_back(static_cast<std::int64_t>(file.rfind("</R>") + 4));
    expected.push_back(static_cast<std::int64_t>(file.size()));
    EXPECT_EQ(events, expected);
  }
}

TEST(ExportDocument, ABegunFileIsRemovedWhenTheDocumentIsNotSaved) {
  TempDir tmp;
  {
    ExportDocument doc("R");
    doc.StreamTo(ExportFileAt(tmp / "out.xml"));
    for (int i = 0; i < 200; ++i)
      doc.SetTextChild(doc.AddElement(doc.Root(), "C"), "D", std::string(50000, 'x'));
  }
  EXPECT_TRUE(std::filesystem::is_empty(tmp.Dir()));
}

TEST(ExportDocument, FailedSaveKeepsTheEarlierFileAndLeavesNoTemporary) {
  TempDir tmp;
  const std::string path = tmp / "out.xml";
  fixtures::WriteFileText(path, "earlier");
  ExportDocument doc("R");
  doc.StreamTo(ExportFileAt(path));
  doc.AddElement(doc.Root(), "A");
  doc.SetProgressHandler([](ExportDocument&, std::int64_t bytes) {
    // The starting event of 0 passes, so the exception comes out of the handler at the
    // declaration, with the save already under way.
    if (bytes > 0) throw std::runtime_error("stop");
  });
  EXPECT_THROW(doc.SaveDocument(), std::runtime_error);
  EXPECT_EQ(ReadAll(path), "earlier");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.Dir())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(ExportDocument, SaveOverAnExistingFileReplacesIt) {
  TempDir tmp;
  const std::string path = tmp / "out.xml";
  // The earlier file is far longer than the new document, so writing over it in place would leave
  // a tail of old bytes.
  fixtures::WriteFileText(path, std::string(10000, 'x'));
  ExportDocument doc("R");
  doc.StreamTo(ExportFileAt(path));
  doc.SaveDocument();
  EXPECT_EQ(ReadAll(path), "<?xml version=\"1.0\" encoding=\"\"?>\r\n<R></R>\r\n");
}

TEST(ExportDocument, SaveIntoAMissingFolderRaisesAFileErrorNamingThePath) {
  TempDir tmp;
  ExportDocument doc("R");
  const std::string path = tmp / "missing/out.xml";
  // Both calls stand in the try block, so the test accepts the error from either the opening or
  // the save.
  try {
    doc.StreamTo(ExportFileAt(path));
    doc.SaveDocument();
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

// A document written by a script of steps: "C" adds a Clip below the root (with a TITLE), "O"
// writes it open, a number writes a DATA child of that many bytes into the element open last,
// "X" closes that element, "M" marks, "K" keeps what followed the newest mark, "R" rolls back to
// it. An "After" element ends the document.
struct Written {
  std::string file;
  std::vector<std::int64_t> events;
  std::int32_t nodes = 0;
};

// A script must add a clip before "O", which uses the newest clip, and must leave no mark behind,
// because adding "After" below the root is refused while one is set.
Written RunScript(const std::string& path, const std::string& script) {
  ExportDocument doc("R");
  doc.SetEncoding("UTF-8");
  doc.StreamTo(ExportFileAt(path));
  XmlElement* clip = nullptr;
  std::istringstream steps(script);
  std::string step;
  while (steps >> step) {
    if (step == "C") {
      clip = &doc.AddElement(doc.Root(), "Clip");
      doc.SetTextChild(*clip, "TITLE", "t");
    } else if (step == "O") {
      doc.OpenWritten(*clip);
    } else if (step == "X") {
      doc.CloseWritten();
    } else if (step == "M") {
      doc.Mark();
    } else if (step == "K") {
      doc.Unmark();
    } else if (step == "R") {
      doc.RollBack();
    } else {
      XmlElement data;
      data.name = "DATA";
      // A step that is neither a known letter nor a number makes stoul throw, so a mistyped script
      // fails the test.
      const std::size_t size = std::stoul(step);
      // The letter depends on the size, 5 giving 'f' and 7 giving 'h', so a kept child cannot pass
      // for a dropped one.
      data.text = std::string(size, static_cast<char>('a' + size % 26));
      doc.WriteChild(data);
    }
  }
  doc.SetTextChild(doc.AddElement(doc.Root(), "After"), "X", "1");
  Written w;
  w.nodes = doc.CountNodes(doc.Root());
  doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) { w.events.push_back(bytes); });
  doc.SaveDocument();
  w.file = ReadAll(path);
  return w;
}

TEST(ExportDocumentMarks, WhatIsRolledBackIsAsIfItHadNeverBeenWritten) {
  const std::string big = std::to_string(3 * kChunk + 100);  // beyond several chunks: into the file
  // Clip's start tag and TITLE take 32 body bytes and DATA's indent and start tag 10, so this text
  // ends at kChunk + 2 and its line at kChunk + 11, where the mark is then set.
  const std::string chunk = std::to_string(kChunk - 40);     // ends just past a chunk's end
  // The place of the mark decides what goes. In "C M O ... R" the clip is not yet written open, so
  // the rollback drops it together with its TITLE; in "C O 5 M 7 R" the clip and the 5 stay. Marks
  // nest: K gives up the inner one, and a later R still drops everything back to the outer one.
  const struct {
    const char* name;
    std::string script;
    std::string kept;  // the same document written without what is rolled back
  } cases[] = {
      {"a small child in the chunk being filled", "C O 5 M 7 R 9 X", "C O 5 9 X"},
      {"children over several chunks", "C O 5 M " + big + " 7 R 9 X", "C O 5 9 X"},
      {"a cut just past a chunk's end", "C O " + chunk + " M 100 " + big + " R 3 X",
       "C O " + chunk + " 3 X"},
      {"a whole clip written open", "C O 5 X C M O 5 " + big + " R C O 6 X", "C O 5 X C O 6 X"},
      {"a clip whose mark is kept", "C M O 5 " + big + " X K", "C O 5 " + big + " X"},
      {"an item rolled back inside a kept clip", "C M O 5 M " + big + " R M 8 K X K", "C O 5 8 X"},
      {"a kept item inside a clip rolled back", "C O 4 X C M O 5 M " + big + " K R", "C O 4 X"},
      {"an element closed after the mark is open again", "C O 4 M X R 6 X", "C O 4 6 X"},
      {"nothing written after the mark", "C O 4 M R X", "C O 4 X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const Written got = RunScript(tmp / "got.xml", c.script);
    const Written want = RunScript(tmp / "want.xml", c.kept);
    EXPECT_TRUE(got.file == want.file)
        << "sizes " << got.file.size() << " and " << want.file.size();
    // Equal events mean that dropped elements report nothing and that later offsets are not
    // shifted by them.
    EXPECT_EQ(got.events, want.events);
    EXPECT_EQ(got.nodes, want.nodes);
  }
}

TEST(ExportDocumentMarks, MarksAreUsedInOrder) {
  ExportDocument doc("R");
  EXPECT_THROW(doc.RollBack(), std::logic_error);
  EXPECT_THROW(doc.Unmark(), std::logic_error);
  XmlElement& clip = doc.AddElement(doc.Root(), "Clip");
  doc.SetTextChild(clip, "TITLE", "t");
  doc.Mark();
  EXPECT_THROW(doc.AddElement(doc.Root(), "Clip"), std::logic_error)
      << "below the root only after the mark is gone";
  TempDir tmp;
  doc.StreamTo(ExportFileAt(tmp / "x.xml"));
  // A save is refused while a mark is set. The refusal leaves the mark in place, so the Unmark
  // below still finds it.
  EXPECT_THROW(doc.SaveDocument(), std::logic_error);
  doc.Unmark();
  EXPECT_FALSE(doc.Marked());
}

}  // namespace
}  // namespace qb
