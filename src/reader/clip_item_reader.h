// The reading of one clip-data item: its record, and its data inline or from an image file.
#pragma once
#include <cstdint>

#include "common/byte_stream.h"
#include "model/clip_item.h"

namespace qb {

struct ImportContext;
class SidecarFiles;

// Reads one item record from the stream's position into the item. True: the item is to be kept.
// False: it failed and one import-log line says why. Raises ConvertError (a version that is no
// number) or RangeError (a negative payload length); those end the clip's item reading.
bool ReadClipItem(ImportContext& ctx, ByteStream& stream, std::int32_t itemNumber, SidecarFiles& sidecars,
                  ClipItem& item);

}  // namespace qb
