// The metafile image object: an enhanced metafile or a placeable Windows metafile.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/file_bytes.h"

namespace qb::image {

// A placeable header whose resolution is 0 is read as this many units per inch.
inline constexpr std::uint16_t kDefaultMetafileResolution = 96;

struct Metafile {
  enum class Kind { Enhanced, Windows };
  Kind kind = Kind::Enhanced;
  std::vector<std::uint8_t> bytes;  // the file's bytes as loaded, when held
  // Otherwise the file they stay in, read a piece at a time as the export takes them, and how
  // many of its bytes the metafile's file form takes: the size an enhanced metafile's header
  // states, a Windows metafile's whole size as loaded.
  std::shared_ptr<const FileBytes> file;
  std::uint64_t fileBytes = 0;
  std::int32_t widthHmm = 0;  // the picture's size in hundredths of a millimetre
  std::int32_t heightHmm = 0;
  std::uint16_t resolution = 0;  // of the placeable header as read (Windows metafiles; 0 kept)
};

// Loads the bytes of a whole metafile file, recognised by content. Raises InvalidImageError for
// data that is neither kind.
Metafile LoadMetafileFromMemory(const std::uint8_t* data, std::size_t size);
// The same, keeping the bytes given as the metafile's own instead of copying them.
Metafile LoadMetafile(std::vector<std::uint8_t> bytes);
// The same checks from the file's headers and its size; its bytes stay in the file. Raises the
// messages LoadMetafile gives for the same bytes, and what the file's reading raises.
Metafile LoadMetafileFromFileBytes(std::shared_ptr<const FileBytes> file);

}  // namespace qb::image
