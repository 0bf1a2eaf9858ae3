// The reading of one clip record of a collection, and of its clip-data items inline or from its
// data file.
#pragma once
#include <cstdint>
#include <string>

#include "common/byte_stream.h"
#include "common/guid.h"
#include "model/clip.h"

namespace qb {

struct ImportContext;
class SidecarFiles;

class ClipRecordReader {
 public:
  // The clip starts with the values of a new clip: the creator, now, a new ID, the collection's
  // ID and the auxiliary number; reading the record replaces those it holds.
  ClipRecordReader(ImportContext& ctx, const std::string& creator, const Guid& collId, std::int32_t auxNumber);
  ~ClipRecordReader();
  ClipRecordReader(const ClipRecordReader&) = delete;
  ClipRecordReader& operator=(const ClipRecordReader&) = delete;

  // Reads the record at the stream's position and the clip's items. True: export the clip.
  bool ReadRecord(ByteStream& stream, SidecarFiles& sidecars);
  // Releases the clip's items.
  void ClearClipData();

  const Clip& Result() const { return clip_; }

 private:
  bool ReadClipData(ByteStream* stream, SidecarFiles& sidecars);

  ImportContext& ctx_;
  Clip clip_;
};

}  // namespace qb
