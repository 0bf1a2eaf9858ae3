// Metafiles whose bytes stay in their file: loaded from the headers and the file's size with the
// checks and messages of a metafile loaded whole, their file form read a piece at a time equal to
// the held one's, and a file cut short or failing after the load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "image/images.h"
#include "image/metafile.h"
#include "images/le_put.h"
#include "images/metafile_builder.h"

namespace qb::image {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file's bytes in memory; cut short, it keeps the size it stated when it was opened, and a read
// that reaches failAt fails as a failing disk's would.
class MemoryFile final : public FileBytes {
 public:
  explicit MemoryFile(Bytes bytes) : bytes_(std::move(bytes)), stated_(bytes_.size()) {}
  std::uint64_t Size() const override { return stated_; }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override {
    if (failAt_ && offset + count > *failAt_ && count > 0) throw InOutError(std::strerror(EIO));
    if (offset >= bytes_.size()) return 0;
    const std::size_t n =
        std::min<std::size_t>(count, static_cast<std::size_t>(bytes_.size() - offset));
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out);
    return n;
  }
  void CutTo(std::size_t size) { bytes_.resize(size); }
  void FailAt(std::uint64_t offset) { failAt_ = offset; }

 private:
  Bytes bytes_;
  std::uint64_t stated_;
  std::optional<std::uint64_t> failAt_;
};

Bytes Pattern(std::size_t n, unsigned seed) {
  Bytes b(n);
  unsigned x = seed;
  for (auto& c : b) {
    x = x * 1103515245u + 12345u;
    c = static_cast<std::uint8_t>(x >> 16);
  }
  return b;
}

// An enhanced metafile with `records` bytes of records after its header, `trailing` bytes after
// the size its header states.
Bytes LongEmf(std::size_t records, std::size_t trailing) {
  test::EmfSpec s;
  s.frame = {-20, 10, 5000, 3000};
  s.trailing = trailing;
  Bytes f = test::BuildEmf(s);
  const Bytes body = Pattern(records, 7);
  f.insert(f.begin() + 88, body.begin(), body.end());
  test::PutAt(f, 48, static_cast<std::uint32_t>(f.size() - trailing));
  return f;
}

// A placeable Windows metafile with `records` bytes of records after its headers.
Bytes LongWmf(std::size_t records, std::uint16_t inch) {
  test::WmfSpec s;
  s.box = {-3, 4, 1001, 733};
  s.inch = inch;
  Bytes f = test::BuildWmf(s);
  const Bytes body = Pattern(records, 11);
  f.insert(f.begin() + 40, body.begin(), body.end());
  return f;
}

struct Stored {
  std::shared_ptr<MemoryFile> file;
  Metafile metafile;
};

Stored LoadStored(const Bytes& bytes) {
  auto file = std::make_shared<MemoryFile>(bytes);
  Metafile m = LoadMetafileFromFileBytes(file);
  return {std::move(file), std::move(m)};
}

// The file form in pieces, with the size of each piece.
Bytes Pieces(const Metafile& m, std::size_t pieceBytes, std::vector<std::size_t>* sizes = nullptr) {
  struct Gather final : ByteSink {
    void Append(const std::uint8_t* data, std::size_t size) override {
      bytes.insert(bytes.end(), data, data + size);
      sizes.push_back(size);
    }
    Bytes bytes;
    std::vector<std::size_t> sizes;
  } gather;
  MetafileToBytes(m, pieceBytes, gather);
  if (sizes != nullptr) *sizes = gather.sizes;
  return gather.bytes;
}

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const InvalidImageError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(StoredMetafile, LoadsAsTheHeldOneAndGivesItsBytesInPieces) {
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"enhanced", LongEmf(5000, 0)},
      {"enhanced with bytes after its stated size", LongEmf(4321, 13)},
      {"enhanced, header and end record only", test::BuildEmf({})},
      {"Windows", LongWmf(5001, 1440)},
      {"Windows of resolution 0", LongWmf(777, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Metafile held = LoadMetafile(c.file);
    const Bytes want = MetafileToBytes(held);
    const Stored stored = LoadStored(c.file);
    const Metafile& m = stored.metafile;
    EXPECT_TRUE(m.bytes.empty());
    EXPECT_EQ(m.kind, held.kind);
    EXPECT_EQ(m.widthHmm, held.widthHmm);
    EXPECT_EQ(m.heightHmm, held.heightHmm);
    EXPECT_EQ(m.resolution, held.resolution);
    EXPECT_EQ(m.fileBytes, want.size());
    EXPECT_EQ(MetafileToBytes(m), want);
    for (const std::size_t pieceBytes :
         {std::size_t{22}, std::size_t{23}, std::size_t{999}, std::size_t{3} << 18}) {
      SCOPED_TRACE(pieceBytes);
      std::vector<std::size_t> sizes;
      EXPECT_EQ(Pieces(m, pieceBytes, &sizes), want);
      ASSERT_FALSE(sizes.empty());
      for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], pieceBytes) << i;
      EXPECT_EQ(Pieces(held, pieceBytes), want);
    }
  }
}

TEST(StoredMetafile, RefusesWhatTheHeldLoaderRefusesWithTheSameMessage) {
  const auto emf = [](auto change) {
    test::EmfSpec s;
    change(s);
    Bytes f = test::BuildEmf(s);
    return f;
  };
  const auto wmf = [](auto change) {
    test::WmfSpec s;
    change(s);
    return test::BuildWmf(s);
  };
  Bytes cutWmf = test::BuildWmf({});
  cutWmf.resize(30);
  Bytes cutEmf = LongEmf(300, 0);
  cutEmf.resize(200);
  const Bytes cases[] = {
      emf([](test::EmfSpec& s) { s.statedBytes = 200; }),
      emf([](test::EmfSpec& s) { s.headerSize = 80; }),
      emf([](test::EmfSpec& s) {
        s.headerSize = 100;
        s.statedBytes = 96;
      }),
      emf([](test::EmfSpec& s) { s.signature = 0x464D4521; }),
      wmf([](test::WmfSpec& s) { s.placeable = false; }),
      wmf([](test::WmfSpec& s) { s.type = 3; }),
      wmf([](test::WmfSpec& s) { s.version = 0x200; }),
      cutWmf,
      cutEmf,
      Bytes{1, 2, 3},
  };
  for (const Bytes& file : cases) {
    const std::string held = MessageOf([&] { LoadMetafile(file); });
    EXPECT_NE(held, "(no error)");
    EXPECT_EQ(MessageOf([&] { LoadStored(file); }), held);
  }
}

TEST(StoredMetafile, AFileCutShortAfterItsLoadGivesWhatTheCutFileWouldHaveGiven) {
  const Bytes emf = LongEmf(6000, 40);
  const Bytes wmf = LongWmf(6000, 96);
  const struct {
    const char* name;
    const Bytes& file;
    std::size_t keep;
  } cases[] = {
      {"enhanced, in its records", emf, 3000},
      {"enhanced, one byte short of its stated size", emf, emf.size() - 41},
      {"enhanced, in the bytes after its stated size", emf, emf.size() - 20},
      {"Windows, in its records", wmf, 3001},
      {"Windows, in its headers", wmf, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes cut(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(c.keep));
    // What the cut file gives when loaded whole: its bytes, or the refusal of them.
    std::optional<Bytes> want;
    const std::string refusal = MessageOf([&] { want = MetafileToBytes(LoadMetafile(cut)); });
    for (const std::size_t pieceBytes : {std::size_t{64}, std::size_t{3} << 18}) {
      SCOPED_TRACE(pieceBytes);
      Stored stored = LoadStored(c.file);
      stored.file->CutTo(c.keep);
      std::optional<Bytes> got;
      EXPECT_EQ(MessageOf([&] { got = Pieces(stored.metafile, pieceBytes); }), refusal);
      EXPECT_EQ(got, want);
    }
  }
}

TEST(StoredMetafile, AReadFailureMidwayEndsThePiecesWithIt) {
  for (const Bytes& file : {LongEmf(9000, 0), LongWmf(9000, 96)}) {
    Stored stored = LoadStored(file);
    stored.file->FailAt(5000);
    std::size_t handed = 0;
    struct Count final : ByteSink {
      explicit Count(std::size_t& n) : n_(n) {}
      void Append(const std::uint8_t*, std::size_t size) override { n_ += size; }
      std::size_t& n_;
    } count(handed);
    EXPECT_THROW(MetafileToBytes(stored.metafile, 1000, count), InOutError);
    EXPECT_EQ(handed, 5000u);  // the pieces before the failing one
  }
}

}  // namespace
}  // namespace qb::image
