// What the export holds, kept while it is written, for the check that reads the file back: for
// each element below the root its name and a digest of the names, attributes and texts of all
// its elements; for a clip also its title, the form of each item's DATA and a digest of the
// pixels of each bitmap written as a PNG. What the document takes back is taken back here too.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// A CRC-32 and a length over a stream of names and texts, fed the same way on both sides.
struct RunningDigest {
  std::uint32_t crc = 0;
  std::uint64_t length = 0;
  void Feed(std::string_view bytes);
  // As if the bytes the other digest was fed were fed here.
  void Append(const RunningDigest& other);
  bool operator==(const RunningDigest&) const = default;

  void Start(std::string_view name);
  void Attribute(std::string_view name, std::string_view value);
  void TextBegins();  // before the first byte of an element's text; none for an empty text
  void End();
};

// How an item's DATA is written.
enum class DataForm : char {
  Empty = '0',    // no text (an image that could not be converted)
  Percent = 'P',  // the percent encoding of text bytes
  Base64 = 'B',   // the Base64 of the bytes
  Png = 'I',      // the Base64 of a PNG file made from a bitmap
};

struct WrittenElement {
  std::string name;  // "Collection", "Clip"
  RunningDigest digest;
  std::string title;                  // its TITLE's text as written
  std::string collectionTitle;        // a clip's: the TITLE of the collection written before it
  std::string forms;                  // a clip's: one DataForm per ClipData, in order
  std::vector<std::uint32_t> pixels;  // a clip's: PixelDigest of each PNG, in order
};

// Told by the serializer of each element and text as it goes into the body; levels count from
// the root's children (1).
class WrittenDigests {
 public:
  void Start(std::string_view name, int level, bool percentEncoded = false);
  void Attribute(std::string_view name, std::string_view value);
  // A piece of the text of an element without children, as it stands in the file unescaped.
  void Text(std::string_view piece);
  void End(int level);
  // The DATA being written, or else the one written next, is a PNG whose pixels have this
  // digest (see PixelDigest).
  void Image(std::uint32_t pixelDigest);

  // The document's marks: what follows a mark may be taken back.
  void PushMark();
  void PopMark();
  void RollBack();

  // Every element below the root written so far, in the order of the file.
  const std::vector<WrittenElement>& Elements() const { return elements_; }

 private:
  struct Snapshot {
    std::size_t elements;
    bool open;
    WrittenElement current;
    std::string lastCollectionTitle;
    bool imageNext;
  };

  std::vector<WrittenElement> elements_;
  bool open_ = false;  // an element below the root is being written
  WrittenElement current_;
  std::vector<std::string> names_;  // the open elements' names by level (0: unused)
  bool textBegun_ = false;          // the text of the element written last has begun
  bool imageNext_ = false;
  std::string lastCollectionTitle_;
  std::vector<std::uint32_t> pendingPixels_;
  std::vector<Snapshot> marks_;
};

}  // namespace qb
