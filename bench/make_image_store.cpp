// Writes a version-5 store that holds the given BMP files, one clip of one bitmap item each, in
// one collection, for the benchmark of image conversion on real screens and photos.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures/v5_writer.h"

using namespace qb::fixtures;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_image_store DIR BMP_FILE...\n");
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]);
  const std::filesystem::path folder = root / "Images";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(folder);
  CollSpec coll;
  coll.title = "Images";
  for (int i = 2; i < argc; ++i) {
    const int number = i - 1;
    coll.clips.push_back(MakeClip(number, std::filesystem::path(argv[i]).filename().string(),
                                  {ImageItem(1)}, 45000.5 + number));
    std::filesystem::copy_file(argv[i], folder / ("I" + std::to_string(number) + ".bmp"));
  }
  WriteCollection(folder.string() + "/", coll);
  std::printf("%d bitmaps in %s\n", argc - 2, root.string().c_str());
  return 0;
}
