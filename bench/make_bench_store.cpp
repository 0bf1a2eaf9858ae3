// Writes a synthetic version-5 store for the conversion benchmark: nested collections of clips
// with text-, RTF- and HTML-sized inline items and clip data files. Also writes the payload
// bytes, back to back, to a file of their own (what a plain Base64 encoder is measured on).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "collection_layout.h"
#include "fixtures/v5_writer.h"
#include "store_words.h"

using namespace qb::fixtures;
using qb::bench::Item;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_bench_store DIR PAYLOAD_FILE MEGABYTES\n");
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  const std::uint64_t target = std::strtoull(argv[3], nullptr, 10) * 1000 * 1000;
  std::filesystem::remove_all(root);
  std::ofstream payload(argv[2], std::ios::binary | std::ios::trunc);
  qb::bench::Words words(42);
  std::uint64_t written = 0;
  int collection = 0;
  while (written < target) {
    const std::string dir = qb::bench::NestedCollectionDir(root, collection);
    CollSpec coll;
    coll.title = "Collection " + std::to_string(collection);
    for (int c = 1; c <= 400 && written < target; ++c) {
      ClipSpec clip;
      clip.itemNumber = c;
      clip.title = words.Text(words.Between(5, 60));
      std::string text = words.Text(words.Between(200, 20000));
      std::string rtf = "{\\rtf1\\ansi " + words.Text(words.Between(2000, 50000)) + "}";
      std::string html = "Version:0.9\r\n<html><body>" + words.Text(words.Between(5000, 100000)) +
                         "</body></html>";
      for (const std::string* p : {&text, &rtf, &html}) {
        payload.write(p->data(), static_cast<std::streamsize>(p->size()));
        written += p->size();
      }
      clip.items = {Item("CF_TEXT", 1, text), Item("Rich Text Format", 49153, rtf),
                    Item("HTML Format", 49154, html)};
      clip.hasDataFile = c % 4 == 0 ? 1 : 0;
      coll.clips.push_back(std::move(clip));
    }
    WriteCollection(dir, coll);
    ++collection;
  }
  std::printf("%d collections, %.1f MB of payload in %s\n", collection,
              static_cast<double>(written) / 1e6, root.c_str());
  return 0;
}
