// Writes a text-heavy version-5 store of the shape a real clipboard history has, for the text-path
// benchmark: clips cut from real text and HTML (corpus files made from the system's documentation),
// mostly short (a word, a line, a link), some paragraphs and pages and a few whole documents; each
// clip holds CF_TEXT and CF_UNICODETEXT, many also HTML Format and some Rich Text Format.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "collection_layout.h"
#include "fixtures/v5_writer.h"

using namespace qb::fixtures;

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Corpus {
 public:
  Corpus(std::string text, unsigned seed) : text_(std::move(text)), rng_(seed) {}
  bool Empty() const { return text_.size() < 4096; }
  // About size bytes from a random place, starting after a line end or a space.
  std::string Slice(std::size_t size) {
    if (size > text_.size() / 2) size = text_.size() / 2;
    std::size_t at = rng_() % (text_.size() - size);
    const std::size_t start = text_.find_first_of(" \n", at);
    if (start != std::string::npos && start + 1 + size <= text_.size()) at = start + 1;
    return text_.substr(at, size);
  }

 private:
  std::string text_;
  std::mt19937 rng_;
};

// Line ends as the clipboard keeps them.
std::string WithCrLf(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 32);
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// UTF-16LE of the text (as Latin-1 bytes, which is what a store's ANSI text widens to), ended by a
// 0.
std::string Utf16(const std::string& s) {
  std::string out;
  out.reserve(2 * s.size() + 2);
  for (char c : s) {
    out += c;
    out += '\0';
  }
  out.append(2, '\0');
  return out;
}

std::string Rtf(const std::string& text) {
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\\f0\\fs22 ";
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    if (c == '\n') {
      out += "\\par\r\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out + "}";
}

std::string Digits10(std::size_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010zu", v);
  return buf;
}

// The clipboard's HTML Format: a header of offsets and the fragment inside a document.
std::string HtmlFormat(const std::string& fragment) {
  const std::string head = "<html><body>\r\n<!--StartFragment-->";
  const std::string tail = "<!--EndFragment-->\r\n</body>\r\n</html>";
  const std::size_t headerSize = 105;  // the header below, with ten-digit numbers
  const std::size_t startFragment = headerSize + head.size();
  const std::size_t endFragment = startFragment + fragment.size();
  const std::string header = "Version:0.9\r\nStartHTML:" + Digits10(headerSize) +
                             "\r\nEndHTML:" + Digits10(endFragment + tail.size()) +
                             "\r\nStartFragment:" + Digits10(startFragment) +
                             "\r\nEndFragment:" + Digits10(endFragment) + "\r\n";
  return header + head + fragment + tail;
}

std::string FirstLine(const std::string& s, std::size_t most) {
  std::string t = s.substr(0, s.find_first_of("\r\n"));
  return t.size() > most ? t.substr(0, most) : t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_text_store DIR TEXT_CORPUS HTML_CORPUS MEGABYTES\n");
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  Corpus text(ReadAll(argv[2]), 7);
  Corpus html(ReadAll(argv[3]), 11);
  if (text.Empty() || html.Empty()) {
    std::fprintf(stderr, "make_text_store: a corpus holds less than 4 KiB\n");
    return 1;
  }
  const std::uint64_t target = std::strtoull(argv[4], nullptr, 10) * 1000 * 1000;
  std::filesystem::remove_all(root);
  std::mt19937 rng(42);
  const auto between = [&rng](std::size_t lo, std::size_t hi) {
    return lo + rng() % (hi - lo + 1);
  };
  const char* creators[] = {"firefox", "WINWORD", "notepad", "Code",
                            "OUTLOOK", "chrome",  "cmd",     "EXCEL"};
  std::uint64_t written = 0;
  std::uint64_t clips = 0;
  int collection = 0;
  while (written < target) {
    const std::string dir = qb::bench::NestedCollectionDir(root, collection);
    CollSpec coll;
    coll.title = "History " + std::to_string(collection);
    for (int c = 1; c <= 400 && written < target; ++c) {
      // Half are a word, a line or a link; then paragraphs, pages and a few whole documents.
      const auto kind = static_cast<unsigned>(rng() % 100);
      const std::size_t size = kind < 55   ? between(8, 200)
                               : kind < 85 ? between(200, 4000)
                               : kind < 98 ? between(4000, 64000)
                                           : between(64000, 512000);
      const std::string body = WithCrLf(text.Slice(size));
      ClipSpec clip;
      clip.itemNumber = c;
      clip.title = FirstLine(body, 60);
      clip.creator = creators[rng() % std::size(creators)];
      clip.timestamp = 44000.0 + static_cast<double>(clips) / 300.0;
      clip.hasDataFile = size > 4000 ? 1 : 0;  // large clips keep their items in D<n>.DAT
      clip.items = {TextItem(body), NamedItem("CF_UNICODETEXT", 13, Utf16(body))};
      const auto extra = static_cast<unsigned>(rng() % 100);
      if (extra < 40) {
        clip.sourceUrl = "https://example.org/docs/page" + std::to_string(rng() % 5000) + ".html";
        clip.items.push_back(NamedItem("HTML Format", 49350, HtmlFormat(html.Slice(size * 3))));
      } else if (extra < 55) {
        clip.items.push_back(NamedItem("Rich Text Format", 49311, Rtf(body)));
      }
      for (const auto& item : clip.items) written += item.payload.size();
      coll.clips.push_back(std::move(clip));
      ++clips;
    }
    WriteCollection(dir, coll);
    ++collection;
  }
  std::printf("%d collections, %llu clips, %.1f MB of payload in %s\n", collection,
              static_cast<unsigned long long>(clips), static_cast<double>(written) / 1e6,
              root.c_str());
  return 0;
}
