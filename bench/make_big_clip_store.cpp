// Writes a version-5 store of one large clip for the memory benchmark, streaming the payloads to
// disk: "one-item" a clip of one inline item of BYTES bytes, "many-items" a clip of COUNT inline
// items of BYTES bytes each, "empty-items" a clip whose clip data file holds BYTES bytes of empty
// items, "metafile" a clip of one METAFILEPICT item whose file I1.emf or I1.wmf (KIND emf or wmf)
// holds BYTES bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/v5_writer.h"

using namespace qb::fixtures;

namespace {

constexpr std::size_t kPatternBytes = std::size_t{1} << 20;

void Put(std::ofstream& out, const Bytes& bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Payload bytes of every value, so the Base64 text is not all one letter.
void PutPayload(std::ofstream& out, long long bytes) {
  static const std::vector<char> pattern = [] {
    std::vector<char> p(kPatternBytes);
    unsigned x = 12345;
    for (auto& c : p) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 24);
    }
    return p;
  }();
  while (bytes > 0) {
    const auto n = static_cast<std::streamsize>(
        bytes < static_cast<long long>(kPatternBytes) ? bytes : kPatternBytes);
    out.write(pattern.data(), n);
    bytes -= n;
  }
}

ItemSpec BinaryItemHeader(long long bytes) {
  ItemSpec item = NamedItem("Custom Binary", 8, "");
  item.length = static_cast<std::int32_t>(bytes);
  return item;
}

std::ofstream OpenCollection(const std::string& dir, int clipDataCount, std::uint8_t hasDataFile) {
  std::filesystem::create_directories(dir);
  std::ofstream out(dir + "_COLL.QB4", std::ios::binary | std::ios::trunc);
  CollSpec coll;
  coll.title = "Big";
  coll.clipCount = 1;
  Put(out, CollectionHeader(coll));
  ClipSpec clip = MakeClip(1, "big clip", {}, 45000.5);
  clip.clipDataCount = clipDataCount;
  clip.hasDataFile = hasDataFile;
  Put(out, ClipRecord(clip));  // the clip's fields; its items follow
  return out;
}

// A metafile file of `bytes` bytes: the headers of the kind, then records of payload bytes.
void WriteMetafile(const std::string& dir, const std::string& kind, long long bytes) {
  Bytes head = kind == "emf" ? MinimalEmf(25400, 12700) : PlaceableWmf(1000, 500, 1440);
  if (kind == "emf") {
    head.resize(88);  // the header record; its nBytes counts the whole file
    for (int i = 0; i < 4; ++i)
      head[48 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes >> (8 * i));
  } else {
    head.resize(40);  // the placeable header and the metafile header
  }
  std::ofstream out(dir + "I1." + kind, std::ios::binary | std::ios::trunc);
  Put(out, head);
  PutPayload(out, bytes - static_cast<long long>(head.size()));
  if (!out) throw std::runtime_error("write failed");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 3 ? argv[1] : "";
  const std::string dir = argc >= 3 ? std::string(argv[2]) + "/Big/" : "";
  try {
    if (mode == "one-item" && argc == 4) {
      const long long bytes = std::atoll(argv[3]);
      std::ofstream out = OpenCollection(dir, 1, 0);
      Put(out, ItemRecord(BinaryItemHeader(bytes)));
      PutPayload(out, bytes);
      if (!out) throw std::runtime_error("write failed");
    } else if (mode == "many-items" && argc == 5) {
      const int count = std::atoi(argv[3]);
      const long long bytes = std::atoll(argv[4]);
      std::ofstream out = OpenCollection(dir, count, 0);
      for (int i = 0; i < count; ++i) {
        Put(out, ItemRecord(BinaryItemHeader(bytes)));
        PutPayload(out, bytes);
      }
      if (!out) throw std::runtime_error("write failed");
    } else if (mode == "empty-items" && argc == 4) {
      // The smallest item record: an empty tag (the oldest layout), no name, no payload.
      ItemSpec empty = NamedItem("", 8, "");
      empty.tag.clear();
      empty.layout = 0;
      const Bytes record = ItemRecord(empty);
      const long long count = std::atoll(argv[3]) / static_cast<long long>(record.size());
      std::ofstream coll = OpenCollection(dir, static_cast<int>(count), 1);
      std::ofstream data(dir + "D1.DAT", std::ios::binary | std::ios::trunc);
      for (long long i = 0; i < count; ++i) Put(data, record);
      if (!coll || !data) throw std::runtime_error("write failed");
    } else if (mode == "metafile" && argc == 5 &&
               (std::string(argv[4]) == "emf" || std::string(argv[4]) == "wmf")) {
      const long long bytes = std::atoll(argv[3]);
      std::ofstream coll = OpenCollection(dir, 1, 0);
      Put(coll, ItemRecord(ImageItem(2)));
      if (!coll) throw std::runtime_error("write failed");
      WriteMetafile(dir, argv[4], bytes);
    } else {
      std::fprintf(stderr,
                   "usage: make_big_clip_store one-item DIR BYTES | many-items DIR COUNT BYTES | "
                   "empty-items DIR BYTES"
                   " | metafile DIR BYTES emf|wmf\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_big_clip_store: %s\n", e.what());
    return 1;
  }
  return 0;
}
