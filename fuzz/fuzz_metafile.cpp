// Fuzzes the metafile loader and MetafileToBytes: the only error allowed is InvalidImageError, and
// the bytes for the export keep to the loaded file's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/errors.h"
#include "image/images.h"
#include "image/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qb::image::Metafile metafile;
  try {
    metafile = qb::image::LoadMetafileFromMemory(data, size);
  } catch (const qb::InvalidImageError&) {
    return 0;
  }
  if (metafile.bytes.size() != size) std::abort();
  const auto bytes = qb::image::MetafileToBytes(metafile);
  if (metafile.kind == qb::image::Metafile::Kind::Windows ? bytes.size() != size
                                                          : bytes.size() > size)
    std::abort();
  return 0;
}
