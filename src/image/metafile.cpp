#include "image/metafile.h"

#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/le_span.h"
#include "common/rounding.h"

namespace qb::image {
namespace {

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEmfMinHeader = 88;
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;
// Bytes read of a file left in place to check its headers: more than either kind's take.
constexpr std::size_t kHeadBytes = 128;

[[noreturn]] void Invalid(const std::string& what) {
  throw InvalidImageError("Invalid metafile: " + what + ".");
}

// file: the file's first bytes, at least as far as the header reaches where it holds that many;
// fileSize: all of its bytes.
Metafile LoadEnhanced(const LeSpan& file, std::uint64_t fileSize) {
  if (!file.Holds(0, kEmfMinHeader))
    Invalid("the file is too short for an enhanced-metafile header");
  const auto recordSize = file.At<std::uint32_t>(4);
  const auto fileBytes = file.At<std::uint32_t>(48);
  if (recordSize < kEmfMinHeader || recordSize % 4 != 0) {
    Invalid("the header record's size " + std::to_string(recordSize) + " is not valid");
  }
  if (recordSize > fileBytes) Invalid("the header record is larger than the metafile");
  if (fileBytes > fileSize) Invalid("the file is shorter than its header states");
  Metafile m;
  m.kind = Metafile::Kind::Enhanced;
  // The frame rectangle is held in hundredths of a millimetre.
  m.widthHmm = static_cast<std::int32_t>(std::int64_t{file.At<std::int32_t>(32)} -
                                         file.At<std::int32_t>(24));
  m.heightHmm = static_cast<std::int32_t>(std::int64_t{file.At<std::int32_t>(36)} -
                                          file.At<std::int32_t>(28));
  return m;
}

Metafile LoadPlaceable(const LeSpan& file) {
  if (!file.Holds(0, kPlaceableSize + kWmfHeaderSize))
    Invalid("the file is too short for a Windows metafile");
  const auto type = file.At<std::uint16_t>(kPlaceableSize);
  const auto headerWords = file.At<std::uint16_t>(kPlaceableSize + 2);
  const auto version = file.At<std::uint16_t>(kPlaceableSize + 4);
  if (type != 1 && type != 2)
    Invalid("the metafile type " + std::to_string(type) + " is not valid");
  if (headerWords != kWmfHeaderSize / 2) Invalid("the metafile header size is not valid");
  if (version != 0x0100 && version != 0x0300) Invalid("the metafile version is not valid");
  Metafile m;
  m.kind = Metafile::Kind::Windows;
  m.resolution = file.At<std::uint16_t>(14);
  const std::int64_t perInch = m.resolution == 0 ? kDefaultMetafileResolution : m.resolution;
  const std::int64_t width = std::int64_t{file.At<std::int16_t>(10)} - file.At<std::int16_t>(6);
  const std::int64_t height = std::int64_t{file.At<std::int16_t>(12)} - file.At<std::int16_t>(8);
  m.widthHmm = static_cast<std::int32_t>(DivRoundHalfAway(width * 2540, perInch));
  m.heightHmm = static_cast<std::int32_t>(DivRoundHalfAway(height * 2540, perInch));
  return m;
}

// The metafile that the bytes hold, without its bytes: file holds the file's first bytes (all of
// them, or at least kHeadBytes), fileSize counts all of them.
Metafile Recognise(const LeSpan& file, std::uint64_t fileSize) {
  if (file.Holds(0, 4) && file.At<std::uint32_t>(0) == kPlaceableKey) return LoadPlaceable(file);
  if (file.Holds(0, 44) && file.At<std::uint32_t>(0) == kEmrHeader &&
      file.At<std::uint32_t>(40) == kEmfSignature) {
    return LoadEnhanced(file, fileSize);
  }
  Invalid("neither an enhanced metafile nor a placeable Windows metafile");
}

}  // namespace

Metafile LoadMetafileFromMemory(const std::uint8_t* data, std::size_t size) {
  Metafile m = Recognise(LeSpan(data, size), size);
  m.bytes.assign(data, data + size);
  return m;
}

Metafile LoadMetafile(std::vector<std::uint8_t> bytes) {
  Metafile m = Recognise(LeSpan(bytes.data(), bytes.size()), bytes.size());
  m.bytes = std::move(bytes);
  return m;
}

Metafile LoadMetafileFromFileBytes(std::shared_ptr<const FileBytes> file) {
  const std::uint64_t stated = file->Size();
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(stated, kHeadBytes)));
  const std::size_t got = FillFrom(*file, 0, head.data(), head.size());
  // A file that ends before its stated size is as long as its bytes are.
  const std::uint64_t size = got < head.size() ? got : stated;
  const LeSpan span(head.data(), got);
  Metafile m = Recognise(span, size);
  m.fileBytes = m.kind == Metafile::Kind::Enhanced ? span.At<std::uint32_t>(48) : size;
  m.file = std::move(file);
  return m;
}

}  // namespace qb::image
