// Writes a version-5 store of many tiny clips for the memory benchmark: collections of 1000 clips
// each, every clip one short inline text item, so what grows with the store is the number of
// clips and elements, not the bytes of their payloads.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixtures/v5_writer.h"

using namespace qb::fixtures;

namespace {

constexpr long kClipsPerCollection = 1000;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_many_clips_store DIR CLIPS\n");
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  const long clips = std::strtol(argv[2], nullptr, 10);
  if (clips <= 0) {
    std::fprintf(stderr, "make_many_clips_store: CLIPS must be a positive number\n");
    return 2;
  }
  std::filesystem::remove_all(root);
  long made = 0;
  int collection = 0;
  while (made < clips) {
    CollSpec coll;
    coll.title = "Collection " + std::to_string(collection);
    for (long c = 1; c <= kClipsPerCollection && made < clips; ++c, ++made) {
      coll.clips.push_back(MakeClip(static_cast<int>(c), "t" + std::to_string(made),
                                    {TextItem("clip " + std::to_string(made))}, 45000.5));
    }
    WriteCollection(root + "Coll" + std::to_string(collection) + "/", coll);
    ++collection;
  }
  std::printf("%ld clips in %d collections in %s\n", made, collection, root.c_str());
  return 0;
}
