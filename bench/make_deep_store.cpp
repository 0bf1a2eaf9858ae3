// Writes a deep version-5 store for the walk benchmark: a chain of LEVELS nested collections,
// each of one clip with one inline text item, in folders named by NAME_LENGTH letters. Each
// level is written from inside its parent folder, so the chain may go deeper than any whole path
// the system takes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixtures/v5_writer.h"

using namespace qb::fixtures;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s STORE LEVELS NAME_LENGTH\n", argv[0]);
    return 2;
  }
  const std::string store = argv[1];
  const long levels = std::strtol(argv[2], nullptr, 10);
  const auto nameLength = static_cast<std::size_t>(std::strtol(argv[3], nullptr, 10));
  std::filesystem::create_directories(store);
  if (::chdir(store.c_str()) != 0) return 1;
  for (long level = 0; level < levels; ++level) {
    std::string name = "L" + std::to_string(level);
    if (name.size() < nameLength) name += std::string(nameLength - name.size(), 'x');
    std::filesystem::create_directory(name);
    if (::chdir(name.c_str()) != 0) {
      std::perror(name.c_str());
      return 1;
    }
    CollSpec coll;
    coll.title = "Level " + std::to_string(level);
    ClipSpec clip;
    clip.itemNumber = 1;
    clip.title = "clip of level " + std::to_string(level);
    clip.items.push_back({});
    clip.items[0].payload = "text";
    coll.clips.push_back(clip);
    WriteCollection("./", coll);
  }
  return 0;
}
