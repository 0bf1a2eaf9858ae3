// The reading of one clip record of a collection, and of its clip-data items inline or from its
// data file, each handed over to the import's sink as soon as it is read.
#pragma once
#include <cstdint>
#include <string>

#include "common/byte_stream.h"
#include "common/guid.h"
#include "model/clip.h"
#include "model/clip_item.h"
#include "reader/stream_payload.h"

namespace qb {

struct ImportContext;
class SidecarFiles;

class ClipRecordReader {
 public:
  // The clip starts with the values of a new clip: the creator, now, a new ID, the collection's
  // ID and the auxiliary number; reading the record replaces those it holds.
  ClipRecordReader(ImportContext& ctx, const std::string& creator, const Guid& collId,
                   std::int32_t auxNumber);
  ClipRecordReader(const ClipRecordReader&) = delete;
  ClipRecordReader& operator=(const ClipRecordReader&) = delete;

  // Reads the record at the stream's position and the clip's items: hands the clip to the sink
  // (ClipBegun), then each item that loads (ClipItemRead). True: export the clip; the caller ends
  // the clip at the sink either way (ClipEnded).
  bool ReadRecord(ByteStream& stream, SidecarFiles& sidecars);

  // The clip's values; it stays as it is until the reader goes.
  const Clip& Result() const { return clip_; }

 private:
  bool ReadClipData(ByteStream* stream, SidecarFiles& sidecars);
  // Hands the item that loaded over to the sink. False: it is left out. converted is set false for
  // an item kept without its data, its conversion having failed (told in the import log).
  bool HandOver(const ClipItem& item, StreamPayload& payloads, const std::string& recordsFile,
                bool& converted);
  // False: the item is left out after all (its metafile's file failed to read), with a line.
  bool HandOverItem(const ClipItem& item, StreamPayload& payloads);

  ImportContext& ctx_;
  Clip clip_;
};

}  // namespace qb
