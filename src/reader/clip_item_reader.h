// The reading of one clip-data item: its record, and its data inline or from an image file.
#pragma once
#include <cstdint>
#include <string>

#include "common/byte_stream.h"
#include "model/clip_item.h"
#include "model/payload_source.h"

namespace qb {

class LogReporter;
struct ImportContext;
class SidecarFiles;

// Inline payloads up to this size are read into memory with their record; larger ones are left
// in their file as a reference, when the caller gives a source for them.
inline constexpr std::uint64_t kHeldPayloadBytes = std::uint64_t{1} << 16;

// Reads one item record from the stream's position into the item. True: the item is to be kept.
// False: it failed and one import-log line says why. Raises ConvertError (a version that is no
// number) or RangeError (a negative payload length); those end the clip's item reading.
// payloads: the stream's source of payloads too large to hold. An item whose block refers to it
// returns with the stream at the payload's first byte; whoever takes the item reads it from there.
bool ReadClipItem(ImportContext& ctx, ByteStream& stream, std::int32_t itemNumber,
                  SidecarFiles& sidecars, ClipItem& item, PayloadSource* payloads = nullptr);

// Hands over an item that loaded whose metafile's bytes stay in its file: the sink reads them as it
// exports them, and what it leaves of the file is read after it. A failure of either read costs the
// item as a failure of its load would have, with the same import-log line: the sink leaves
// nothing of it (ClipItemDropped when the failure came after it). False: the item is left out.
// A ConversionError of the sink goes on to the caller.
bool HandOverStoredMetafile(ImportContext& ctx, const ClipItem& item);

// The import-log line of an item whose data the export could not convert (it stays without data):
// the file its data came from and the cause.
void ReportConversionError(LogReporter& log, const ClipItem& item, const std::string& file,
                           const std::string& cause);

}  // namespace qb
