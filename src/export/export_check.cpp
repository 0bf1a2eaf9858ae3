#include "export/export_check.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "export/png_check.h"
#include "platform/cores.h"
#include "platform/fs.h"
#include "platform/xml_parser.h"

namespace qb {

namespace {

constexpr const char* kWritesAsIs =
    "(the format writes such texts as they are; strict XML readers refuse the file)";
constexpr std::string_view kRoot = "Quillbox_XML";
// Each element below the root starts on a line of its own, two blanks in; nowhere else does a
// line begin so, since "<" in a text is always written as "&lt;".
constexpr std::string_view kClipStart = "\r\n  <Clip>\r\n";
constexpr std::string_view kCollectionStart = "\r\n  <Collection>\r\n";
constexpr std::string_view kPngBase64 = "iVBORw0KGgo";  // the PNG signature's Base64

std::string Grouped(std::int64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

std::string Count(std::int64_t n, const char* one, const char* many) {
  return Grouped(n) + " " + (n == 1 ? one : many);
}

const std::array<std::int16_t, 256> kBase64Values = [] {
  std::array<std::int16_t, 256> v{};
  v.fill(-1);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i)
    v[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int16_t>(i);
  return v;
}();

// Each character's six bits in the place of the 1st to 4th character of a group of four (so that
// a group is the four looked up and or-ed), kNotBase64 for a character no group holds.
constexpr std::uint32_t kNotBase64 = std::uint32_t{1} << 24;
const std::array<std::array<std::uint32_t, 256>, 4> kGroupBits = [] {
  std::array<std::array<std::uint32_t, 256>, 4> bits{};
  for (int place = 0; place < 4; ++place) {
    for (int c = 0; c < 256; ++c) {
      const int v = kBase64Values[static_cast<std::size_t>(c)];
      bits[static_cast<std::size_t>(place)][static_cast<std::size_t>(c)] =
          v < 0 ? kNotBase64 : static_cast<std::uint32_t>(v) << (6 * (3 - place));
    }
  }
  return bits;
}();

bool IsHex(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether a DATA text, coming in pieces, is percent-encoded text and whether it is Base64 (groups
// of four, "=" only at the end); the Base64 of a PNG is decoded as it comes, into the PNG's
// reader. The decoders are a few lines, and none of the libraries at hand checks these forms.
class DataText {
 public:
  explicit DataText(PngScratch& scratch) : scratch_(scratch) {}

  void Piece(std::string_view p) {
    if (length_ == 0) {
      png_ = p.substr(0, kPngBase64.size()) == kPngBase64;
      if (png_) pngReader_.emplace(scratch_);
    }
    length_ += p.size();
    Percent(p);
    if (base64_) Base64(p);
  }

  bool Percent() const { return percent_ && hexNeeded_ == 0; }
  bool Base64() const { return base64_ && length_ % 4 == 0 && pad_ <= 2; }
  bool Empty() const { return length_ == 0; }
  // What the PNG decodes to, when the text is the Base64 of one.
  std::optional<PngPixels> Png() {
    if (!png_ || !Base64()) return std::nullopt;
    if (pad_ > 0) {  // the last group: its padding stands for zero bits
      group_ <<= 6 * (4 - inGroup_);
      const std::uint8_t last[2] = {static_cast<std::uint8_t>(group_ >> 16),
                                    static_cast<std::uint8_t>(group_ >> 8)};
      pngReader_->Feed(last, pad_ == 1 ? 2 : 1);
    }
    return pngReader_->Finish();
  }

 private:
  // Every "%" starts a %XX escape (one may go on into the next piece).
  void Percent(std::string_view p) {
    std::size_t at = 0;
    for (; hexNeeded_ > 0 && at < p.size(); ++at, --hexNeeded_)
      percent_ = percent_ && IsHex(static_cast<unsigned char>(p[at]));
    while (percent_) {
      const void* hit = std::memchr(p.data() + at, '%', p.size() - at);
      if (hit == nullptr) return;
      at = static_cast<std::size_t>(static_cast<const char*>(hit) - p.data()) + 1;
      for (; hexNeeded_ < 2 && at < p.size(); ++at, ++hexNeeded_)
        percent_ = percent_ && IsHex(static_cast<unsigned char>(p[at]));
      hexNeeded_ = 2 - hexNeeded_;
    }
  }

  // One character that is no part of a whole group of four; false once the text is no Base64.
  bool Character(unsigned char c) {
    const int v = kBase64Values[c];
    if (v >= 0 && pad_ == 0) {
      group_ = group_ << 6 | static_cast<std::uint32_t>(v);
      if (++inGroup_ == 4) {
        Put(group_);
        inGroup_ = 0;
      }
    } else if (c == '=') {
      ++pad_;
    } else {
      base64_ = false;
    }
    return base64_;
  }

  void Put(std::uint32_t group) {
    std::uint8_t* o = out_.data() + outFilled_;
    o[0] = static_cast<std::uint8_t>(group >> 16);
    o[1] = static_cast<std::uint8_t>(group >> 8);
    o[2] = static_cast<std::uint8_t>(group);
    outFilled_ += 3;
    if (outFilled_ == out_.size()) Flush();
  }

  // The decoded bytes to the PNG's reader; of any other Base64 they are not kept.
  void Flush() {
    if (png_ && outFilled_ > 0) pngReader_->Feed(out_.data(), outFilled_);
    outFilled_ = 0;
  }

  void Base64(std::string_view p) {
    const auto* s = reinterpret_cast<const unsigned char*>(p.data());
    const std::size_t n = p.size();
    std::size_t at = 0;
    // A group begun in the piece before, then whole groups, four characters at a time.
    while (at < n && (inGroup_ != 0 || pad_ != 0))
      if (!Character(s[at++])) return;
    while (at + 4 <= n) {
      // As many groups as there are, or as the buffer has room for.
      const std::size_t groups = std::min((n - at) / 4, (out_.size() - outFilled_) / 3);
      if (groups == 0) {
        Flush();
        continue;
      }
      const unsigned char* in = s + at;
      const unsigned char* const stop = in + 4 * groups;
      std::uint8_t* o = out_.data() + outFilled_;
      for (; in < stop; in += 4, o += 3) {
        const std::uint32_t group = kGroupBits[0][in[0]] | kGroupBits[1][in[1]] |
                                    kGroupBits[2][in[2]] | kGroupBits[3][in[3]];
        if ((group & kNotBase64) != 0) break;
        o[0] = static_cast<std::uint8_t>(group >> 16);
        o[1] = static_cast<std::uint8_t>(group >> 8);
        o[2] = static_cast<std::uint8_t>(group);
      }
      at = static_cast<std::size_t>(in - s);
      outFilled_ = static_cast<std::size_t>(o - out_.data());
      if (in < stop) break;  // a character of no whole group: taken one at a time
    }
    while (at < n)
      if (!Character(s[at++])) return;
    Flush();
  }

  PngScratch& scratch_;
  std::uint64_t length_ = 0;
  int hexNeeded_ = 0;
  bool percent_ = true, base64_ = true, png_ = false;
  int pad_ = 0, inGroup_ = 0;
  std::uint32_t group_ = 0;
  std::optional<PngPixelReader> pngReader_;
  std::array<std::uint8_t, std::size_t{3} << 10>
      out_{};  // decoded bytes on their way to the reader
  std::size_t outFilled_ = 0;
};

// What one DATA holds, as read back.
struct ReadData {
  std::string formatName;
  bool empty = false, percent = false, base64 = false;
  bool png = false;  // the Base64 of a PNG
  PngPixels pixels;
};

// One element below the root as read back.
struct ReadElement {
  std::string name;
  RunningDigest digest;
  std::vector<ReadData> data;  // a clip's, one per ClipData's DATA
};

struct ControlCharacter {
  std::size_t element;  // within the part
  std::string elementName;
  unsigned code;
};

// The check of one part of the file: the elements below the root that begin in it.
struct Part {
  std::int64_t begin = 0, end = 0;
  std::vector<ReadElement> elements;
  std::optional<platform::XmlParseError> failure;
  std::string readFailure;
  std::vector<ControlCharacter> controls;
  std::int64_t lines = 0;    // line ends in the part
  std::size_t complete = 0;  // elements whose end was read
  bool rootNamed = true;
};

class PartReader final : public platform::XmlEvents {
 public:
  PartReader(Part& part, PngScratch& scratch) : part_(part), scratch_(scratch) {}

  void Start(std::string_view name, const platform::XmlAttributes& attributes) override {
    if (!open_.empty()) {
      Element& parent = open_.back();
      parent.hadChild = true;
      parent.text = RunningDigest{};
      parent.kept.clear();
    }
    const std::size_t level = open_.size();
    open_.push_back(Element{std::string(name), false, {}, {}});
    if (level == 0) {
      part_.rootNamed = name == kRoot;
      return;
    }
    if (level == 1) {
      part_.elements.push_back(ReadElement{std::string(name), {}, {}});
      in_ = true;
    }
    if (!in_) return;
    Current().digest.Start(name);
    for (const auto& [n, value] : attributes) {
      if (checkControls_) Controls(value);
      Current().digest.Attribute(n, value);
    }
    if (level == 3 && name == "DATA" && open_[2].name == "ClipData") data_.emplace(scratch_);
  }

  void End() override {
    Element e = std::move(open_.back());
    open_.pop_back();
    const std::size_t level = open_.size();
    if (level == 0 || !in_) return;
    ReadElement& current = Current();
    if (!e.hadChild && e.text.length > 0) {
      current.digest.TextBegins();
      current.digest.Append(e.text);
    }
    current.digest.End();
    if (level == 3 && e.name == "FORMATNAME") formatName_ = e.kept;
    if (level == 3 && data_ && e.name == "DATA") {
      ReadData d;
      d.formatName = formatName_;
      d.empty = data_->Empty();
      d.percent = data_->Percent();
      d.base64 = data_->Base64();
      if (auto pixels = data_->Png()) {
        d.png = true;
        d.pixels = std::move(*pixels);
      }
      current.data.push_back(std::move(d));
      data_.reset();
    }
    if (level == 1) {
      in_ = false;
      ++part_.complete;
    }
  }

  void Text(std::string_view piece) override {
    if (checkControls_) Controls(piece);
    if (open_.empty() || open_.back().hadChild) return;
    Element& e = open_.back();
    e.text.Feed(piece);
    if (open_.size() == 4 && data_) data_->Piece(piece);
    if (open_.size() == 4 && e.name == "FORMATNAME") e.kept.append(piece);
  }

 private:
  struct Element {
    std::string name;
    bool hadChild = false;
    RunningDigest text;  // of an element without children so far
    std::string kept;    // the text of a FORMATNAME
  };

  ReadElement& Current() { return part_.elements.back(); }

  // A parser that lets a raw control character pass (some do) still leaves a file that strict
  // readers refuse: the texts it hands over are looked at for them.
  void Controls(std::string_view text) {
    const auto bad = std::find_if(text.begin(), text.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
    });
    if (bad == text.end() || !in_) return;
    part_.controls.push_back(ControlCharacter{part_.elements.size() - 1, open_.back().name,
                                              static_cast<unsigned char>(*bad)});
  }

  Part& part_;
  PngScratch& scratch_;
  const bool checkControls_ = !platform::XmlParserRefusesControlCharacters();
  std::vector<Element> open_;
  bool in_ = false;  // inside an element below the root
  std::optional<DataText> data_;
  std::string formatName_;
};

// Where the next element below the root begins at or after `from`; the end of the file when none
// does.
std::int64_t NextElementStart(std::FILE* file, std::int64_t from, std::int64_t size) {
  constexpr std::size_t kWindow = std::size_t{64} << 10;  // most elements end within it
  std::vector<char> buffer(kWindow + kCollectionStart.size());
  for (std::int64_t at = from; at < size;) {
    if (!platform::SeekTo(file, at)) return size;
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    if (got == 0) return size;
    const std::string_view window(buffer.data(), got);
    std::size_t hit = std::string_view::npos;
    for (const std::string_view start : {kClipStart, kCollectionStart}) {
      const std::size_t h = window.find(start);
      if (h != std::string_view::npos) hit = std::min(hit, h);
    }
    if (hit != std::string_view::npos) return at + static_cast<std::int64_t>(hit) + 2;
    if (got < buffer.size()) return size;
    at += static_cast<std::int64_t>(kWindow);
  }
  return size;
}

// The line ends in a piece of the file: few, so found by memchr rather than byte by byte.
std::int64_t LineEnds(const char* text, std::size_t size) {
  std::int64_t lines = 0;
  const char* const end = text + size;
  while (text < end) {
    text = static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
    if (text == nullptr) break;
    ++lines;
    ++text;
  }
  return lines;
}

void ReadPart(const std::string& path, Part& part, bool first, bool last, PngScratch& scratch) {
  std::FILE* file = platform::OpenForReading(path);
  if (file == nullptr) {
    part.readFailure = "the file cannot be opened";
    return;
  }
  // A part after the first lies within the root, and one before the last is closed with it.
  const std::string open = first ? "" : "<" + std::string(kRoot) + ">";
  const std::string close = last ? "" : "</" + std::string(kRoot) + ">";
  if (!platform::SeekTo(file, part.begin)) {
    std::fclose(file);
    part.readFailure = "the file cannot be read";
    return;
  }
  // The part read a piece at a time into one buffer (not zeroed: only what is read is handed on),
  // so that a part of any size takes that much memory.
  constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
  const std::unique_ptr<char[]> buffer(new char[kPieceBytes]);
  auto left = static_cast<std::size_t>(part.end - part.begin);
  enum class Next { Open, File, Close, Done } next = Next::Open;
  struct ReadFailed {};
  const platform::XmlPieces pieces = [&]() -> std::string_view {
    switch (next) {
      case Next::Open:
        next = Next::File;
        if (!open.empty()) return open;
        [[fallthrough]];
      case Next::File:
        if (left > 0) {
          const std::size_t want = std::min(left, kPieceBytes);
          if (std::fread(buffer.get(), 1, want, file) != want) throw ReadFailed{};
          left -= want;
          part.lines += LineEnds(buffer.get(), want);
          return {buffer.get(), want};
        }
        next = Next::Close;
        [[fallthrough]];
      case Next::Close:
        next = Next::Done;
        if (!close.empty()) return close;
        [[fallthrough]];
      case Next::Done:
        return {};
    }
    return {};
  };
  PartReader reader(part, scratch);
  try {
    platform::ParseXml(pieces, reader);
  } catch (const ReadFailed&) {
    part.readFailure = "the file cannot be read";
  } catch (const platform::XmlParseError& e) {
    part.failure = e;
    if (!first && e.line <= 1) part.failure->column -= static_cast<long>(open.size());
  } catch (const std::exception& e) {
    part.readFailure = e.what();
  }
  std::fclose(file);
}

// Which element below the root (counted from 0) a line lies in, and the name of the element the
// line begins with.
struct LinePlace {
  std::optional<std::size_t> element;
  std::string name;
};

LinePlace PlaceOfLine(const std::string& path, long line) {
  std::ifstream in(path, std::ios::binary);
  LinePlace place;
  std::string text;
  std::size_t started = 0;
  for (long n = 1; n <= line && std::getline(in, text); ++n) {
    if (text.rfind("  <Clip>", 0) == 0 || text.rfind("  <Collection>", 0) == 0)
      place.element = started++;
    if (n == line) {
      const std::size_t lt = text.find('<');
      if (lt != std::string::npos) {
        const std::size_t end = text.find_first_of(" />", lt + 1);
        place.name = text.substr(lt + 1, end == std::string::npos ? end : end - lt - 1);
      }
    }
  }
  return place;
}

class Comparison {
 public:
  Comparison(const std::string& path, const std::vector<WrittenElement>& written)
      : path_(path), written_(written) {
    std::int64_t clips = 0;
    for (const auto& e : written_) {
      if (e.name == "Clip") ++clips;
      clipNumbers_.push_back(clips);
    }
    writtenClips_ = clips;
  }

  ExportCheck Compare(std::vector<Part>& parts) {
    std::size_t index = 0;
    std::int64_t linesBefore = 0;
    for (Part& part : parts) {
      if (!part.readFailure.empty()) {
        Problem("the export \"" + path_ + "\" cannot be read back: " + part.readFailure);
        return Finish();
      }
      if (!part.rootNamed) Problem("the export's root element is not " + std::string(kRoot));
      for (const ControlCharacter& c : part.controls) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", c.code);
        std::string where = "the export is not well-formed";
        if (index + c.element < written_.size()) where += " in " + Place(index + c.element);
        Problem(where + ", its " + c.elementName + ": a raw control character (" + code +
                "), which XML does not allow " + kWritesAsIs +
                "; the system's XML reader let it pass");
      }
      // Where the parser stopped, the element it was in is not compared: its error tells.
      const std::size_t compared = part.failure ? part.complete : part.elements.size();
      for (std::size_t i = 0; i < compared; ++i) Element(index + i, part.elements[i]);
      index += part.elements.size();
      if (part.failure) {
        platform::XmlParseError e = *part.failure;
        e.line += static_cast<long>(linesBefore);
        NotWellFormed(e);
        return Finish();
      }
      linesBefore += part.lines;
    }
    if (index < written_.size()) {
      Problem("the export ends after " + std::to_string(index) + " of the " +
              std::to_string(written_.size()) + " elements written below its root");
    }
    return Finish();
  }

 private:
  void Element(std::size_t index, const ReadElement& e) {
    if (e.name == "Collection") ++result_.collections;
    if (e.name == "Clip") ++result_.clips;
    result_.items += static_cast<std::int64_t>(e.data.size());
    if (index >= written_.size()) {
      if (index == written_.size())
        Problem("the export holds elements beyond the " + std::to_string(written_.size()) +
                " written below its root");
      return;
    }
    const WrittenElement& w = written_[index];
    if (w.name != e.name) {
      Problem(Place(index) + " is a " + e.name + " element in the export");
      return;
    }
    if (!(w.digest == e.digest))
      Problem(Place(index) + ": its text in the export differs from what was written");
    std::size_t image = 0;
    for (std::size_t i = 0; i < e.data.size(); ++i) {
      const ReadData& d = e.data[i];
      const char form = i < w.forms.size() ? w.forms[i] : static_cast<char>(DataForm::Base64);
      const std::string where =
          Place(index) + ", item " + std::to_string(i + 1) + " (" + d.formatName + ")";
      if (form == static_cast<char>(DataForm::Percent)) {
        if (!d.percent) Problem(where + ": its DATA is not percent-encoded text");
      } else if (form == static_cast<char>(DataForm::Png)) {
        ++result_.images;
        if (!d.png || !d.base64) {
          Problem(where + ": its DATA is not the Base64 of a PNG");
        } else if (!d.pixels.ok) {
          Problem(where + ": its PNG does not decode: " + d.pixels.problem);
        } else if (image >= w.pixels.size() || w.pixels[image] != d.pixels.digest) {
          Problem(where + ": its PNG decodes to pixels other than those of its bitmap");
        }
        ++image;
      } else if (!d.empty && !d.base64) {
        Problem(where + ": its DATA is not Base64");
      }
    }
  }

  // "clip 3 of 8 ("Meeting notes", collection "Short-Term")", or "collection "Recipes"".
  std::string Place(std::size_t index) const {
    const WrittenElement& w = written_[index];
    if (w.name != "Clip") return "collection \"" + w.title + "\"";
    return "clip " + Grouped(clipNumbers_[index]) + " of " + Grouped(writtenClips_) + " (\"" +
           w.title + "\", collection \"" + w.collectionTitle + "\")";
  }

  void NotWellFormed(const platform::XmlParseError& e) {
    const LinePlace place = PlaceOfLine(path_, e.line);
    std::string text = "the export is not well-formed at line " + std::to_string(e.line) +
                       ", column " + std::to_string(e.column);
    if (place.element && *place.element < written_.size()) {
      text += ", in " + Place(*place.element);
      if (!place.name.empty()) text += ", its " + place.name;
    }
    text += ": ";
    text += e.invalidCharacter
                ? std::string("a character XML does not allow, such as a raw control character ") +
                      kWritesAsIs
                : std::string("the parser found it malformed");
    Problem(text + " [" + e.what() + "]");
  }

  void Problem(std::string text) {
    ++problems_;
    if (result_.problems.size() < kMostProblems) result_.problems.push_back(std::move(text));
  }

  ExportCheck Finish() {
    if (problems_ > kMostProblems)
      result_.problems.push_back(
          "... and " + Grouped(static_cast<std::int64_t>(problems_ - kMostProblems)) + " more");
    return result_;
  }

  const std::string& path_;
  const std::vector<WrittenElement>& written_;
  std::vector<std::int64_t> clipNumbers_;  // the clips up to each element, it included
  std::int64_t writtenClips_ = 0;
  ExportCheck result_;
  std::size_t problems_ = 0;
};

}  // namespace

ExportCheck CheckExport(const std::string& path, const WrittenDigests& written,
                        std::int64_t partBytes, const std::stop_token& stop) {
  std::FILE* file = platform::OpenForReading(path);
  if (file == nullptr) {
    ExportCheck c;
    c.problems.push_back("the export \"" + path + "\" cannot be read back");
    return c;
  }
  const std::int64_t size = platform::OpenFileSize(file);
  // The parts: each begins where an element below the root does, near a multiple of partBytes.
  std::vector<Part> parts;
  std::int64_t begin = 0;
  while (begin < size && !stop.stop_requested()) {
    const std::int64_t end =
        begin + partBytes >= size ? size : NextElementStart(file, begin + partBytes, size);
    parts.push_back(Part{begin, end, {}, {}, {}, {}, 0, 0, true});
    begin = end;
  }
  std::fclose(file);
  if (parts.empty()) parts.push_back(Part{0, 0, {}, {}, {}, {}, 0, 0, true});

  const unsigned threads = std::max(
      1u, std::min<unsigned>(platform::UsableCores(), static_cast<unsigned>(parts.size())));
  std::atomic<std::size_t> next{0};
  WholeImageBudget budget(kWholeImageBytes);
  const auto work = [&] {
    PngScratch scratch(budget);
    for (std::size_t i = next++; i < parts.size() && !stop.stop_requested(); i = next++)
      ReadPart(path, parts[i], i == 0, i + 1 == parts.size(), scratch);
  };
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (auto& w : workers) w.join();
  if (stop.stop_requested()) {
    ExportCheck c;
    c.problems.push_back("the check of \"" + path + "\" was stopped before its end");
    return c;
  }
  return Comparison(path, written.Elements()).Compare(parts);
}

std::string ExportCheckText(const ExportCheck& c) {
  if (c.Passed()) {
    return "Verified: " + Count(c.collections, "collection", "collections") + ", " +
           Count(c.clips, "clip", "clips") + ", " + Count(c.items, "item", "items") + ", " +
           Count(c.images, "image", "images");
  }
  std::string text = "The export does not hold what was written:";
  for (const auto& p : c.problems) text += "\n  " + p;
  return text;
}

}  // namespace qb
