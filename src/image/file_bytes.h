// The bytes of a file an image keeps in place instead of holding them: a large bitmap's rows, a
// large metafile's records. The caller provides the reading; this layer makes no system call.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qb::image {

// The bytes of the file an image was loaded from. Safe to call from several threads at once.
class FileBytes {
 public:
  virtual ~FileBytes() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads up to count bytes at offset and returns how many were read (fewer only at the end of
  // the file). Raises the platform's error when the read fails.
  virtual std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const = 0;
};

// Reads from offset until out holds count bytes or the file ends; returns how many were read.
std::size_t FillFrom(const FileBytes& file, std::uint64_t offset, std::uint8_t* out,
                     std::size_t count);

}  // namespace qb::image
