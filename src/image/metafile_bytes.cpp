// MetafileToBytes: an enhanced metafile as its bytes, a Windows metafile as a placeable file.
#include <algorithm>
#include <memory>
#include <string>

#include "common/errors.h"
#include "common/le_span.h"
#include "common/rounding.h"
#include "image/images.h"

namespace qb::image {
namespace {

constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;

void Put16(std::uint8_t* at, std::uint16_t value) {
  const auto le = ToLittleEndian(value);
  at[0] = le[0];
  at[1] = le[1];
}

std::vector<std::uint8_t> EnhancedBytes(const Metafile& m) {
  const LeSpan bytes(m.bytes.data(), m.bytes.size());
  if (!bytes.Holds(48, 4))
    throw InvalidImageError("Invalid metafile: the enhanced-metafile header is incomplete.");
  const auto stated = bytes.At<std::uint32_t>(48);
  if (stated > bytes.size())
    throw InvalidImageError("Invalid metafile: the bytes are fewer than its header states.");
  return {m.bytes.begin(), m.bytes.begin() + stated};
}

// The placeable header the export gives a Windows metafile, into its first kPlaceableSize bytes:
// its handle, origin and reserved words zero.
void PutPlaceableHeader(const Metafile& m, std::uint8_t* h) {
  const std::int64_t perInch = m.resolution == 0 ? kDefaultMetafileResolution : m.resolution;
  // The picture's extent in units of 1/perInch inch; the fields keep their low 16 bits.
  const auto right =
      static_cast<std::uint16_t>(DivRoundHalfAway(std::int64_t{m.widthHmm} * perInch, 2540));
  const auto bottom =
      static_cast<std::uint16_t>(DivRoundHalfAway(std::int64_t{m.heightHmm} * perInch, 2540));
  std::fill(h, h + kPlaceableSize, std::uint8_t{0});
  Put16(h + 0, 0xCDD7);
  Put16(h + 2, 0x9AC6);
  Put16(h + 10, right);
  Put16(h + 12, bottom);
  Put16(h + 14, static_cast<std::uint16_t>(perInch));
  std::uint16_t checksum = 0;
  for (std::size_t at = 0; at < 20; at += 2) checksum ^= FromLittleEndian<std::uint16_t>(h + at);
  Put16(h + 20, checksum);
}

std::vector<std::uint8_t> PlaceableBytes(const Metafile& m) {
  if (m.bytes.size() < kPlaceableSize)
    throw InvalidImageError("Invalid metafile: the placeable header is incomplete.");
  std::vector<std::uint8_t> out(m.bytes.size());
  PutPlaceableHeader(m, out.data());
  std::copy(m.bytes.begin() + kPlaceableSize, m.bytes.end(), out.begin() + kPlaceableSize);
  return out;
}

// The file form of a metafile left in its file, read from there a piece at a time.
void FileBytePieces(const Metafile& m, std::size_t pieceBytes, ByteSink& sink) {
  pieceBytes = std::max(pieceBytes, kPlaceableSize);  // the header is made in the first piece
  const bool enhanced = m.kind == Metafile::Kind::Enhanced;
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(pieceBytes, m.fileBytes));
  const std::unique_ptr<std::uint8_t[]> piece(new std::uint8_t[want]);
  for (std::uint64_t done = 0; done < m.fileBytes;) {
    const auto ask = static_cast<std::size_t>(std::min<std::uint64_t>(want, m.fileBytes - done));
    const std::size_t got = FillFrom(*m.file, done, piece.get(), ask);
    // A file cut short since it was loaded: an enhanced metafile misses records its header
    // counts; a Windows metafile is what its file holds, as long as that holds its headers.
    if (got < ask && enhanced) {
      throw InvalidImageError("Invalid metafile: the file is shorter than its header states.");
    }
    if (got < ask && done + got < kPlaceableSize + kWmfHeaderSize) {
      throw InvalidImageError("Invalid metafile: the file is too short for a Windows metafile.");
    }
    if (done == 0 && !enhanced) PutPlaceableHeader(m, piece.get());
    if (got > 0) sink.Append(piece.get(), got);
    if (got < ask) return;
    done += got;
  }
}

}  // namespace

std::vector<std::uint8_t> MetafileToBytes(const Metafile& metafile) {
  if (metafile.file) {
    std::vector<std::uint8_t> out;
    struct Gather final : ByteSink {
      explicit Gather(std::vector<std::uint8_t>& to) : out(to) {}
      void Append(const std::uint8_t* data, std::size_t size) override {
        out.insert(out.end(), data, data + size);
      }
      std::vector<std::uint8_t>& out;
    } gather(out);
    FileBytePieces(metafile, std::size_t{1} << 20, gather);
    return out;
  }
  return metafile.kind == Metafile::Kind::Enhanced ? EnhancedBytes(metafile)
                                                   : PlaceableBytes(metafile);
}

void MetafileToBytes(const Metafile& metafile, std::size_t pieceBytes, ByteSink& sink) {
  if (metafile.file) {
    FileBytePieces(metafile, pieceBytes, sink);
    return;
  }
  const std::vector<std::uint8_t> bytes = MetafileToBytes(metafile);
  for (std::size_t at = 0; at < bytes.size(); at += pieceBytes) {
    sink.Append(bytes.data() + at, std::min(pieceBytes, bytes.size() - at));
  }
}

}  // namespace qb::image
