// Writes a version-5 store of a given number of clips shaped as a real one: nested collections of
// 400 clips, titles of 5 to 60 characters, each clip a text item of 50 bytes to 2 KB, every third
// also its Rich Text and HTML forms, every fourth a clip data file. What a run costs per clip,
// the window's lines among it, is measured on it (tools/bench-window-run.sh).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "collection_layout.h"
#include "fixtures/v5_writer.h"
#include "store_words.h"

using namespace qb::fixtures;
using qb::bench::Item;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_clips_store DIR CLIPS\n");
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  const long clips = std::strtol(argv[2], nullptr, 10);
  if (clips <= 0) {
    std::fprintf(stderr, "make_clips_store: CLIPS must be a positive number\n");
    return 2;
  }
  std::filesystem::remove_all(root);
  qb::bench::Words words(7);
  long made = 0;
  int collection = 0;
  while (made < clips) {
    CollSpec coll;
    coll.title = "Collection " + std::to_string(collection);
    for (int c = 1; c <= 400 && made < clips; ++c, ++made) {
      ClipSpec clip;
      clip.itemNumber = c;
      clip.title = words.Text(words.Between(5, 60));
      for (char& ch : clip.title) {
        if (ch == '\r' || ch == '\n') ch = ' ';  // a title is one line
      }
      const std::string text = words.Text(words.Between(50, 2000));
      clip.items = {Item("CF_TEXT", 1, text)};
      if (c % 3 == 0) {
        clip.items.push_back(Item("Rich Text Format", 49153, "{\\rtf1\\ansi " + text + "}"));
        clip.items.push_back(
            Item("HTML Format", 49154, "Version:0.9\r\n<html><body>" + text + "</body></html>"));
      }
      clip.hasDataFile = c % 4 == 0 ? 1 : 0;
      coll.clips.push_back(std::move(clip));
    }
    WriteCollection(qb::bench::NestedCollectionDir(root, collection), coll);
    ++collection;
  }
  std::printf("%ld clips in %d collections in %s\n", made, collection, root.c_str());
  return 0;
}
