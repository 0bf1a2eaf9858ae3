#include "reader/clip_coll.h"

#include "common/le_fields.h"
#include "export/collection_element.h"
#include "export/clip_element.h"
#include "log/log.h"
#include "platform/file_stream.h"
#include "platform/fs.h"
#include "reader/clip_obj.h"
#include "reader/import_context.h"
#include "reader/sidecar_files.h"
#include "reader/version_tag.h"

namespace qb {

TClipColl::TClipColl(ImportContext& ctx) : ID(ctx.guids.NewGuid()), ctx_(ctx) {}

void TClipColl::LoadFromFile(const std::string& path, const std::string& directory) {
  if (!platform::FileExists(path)) return;
  platform::FileStream stream(path);
  ctx_.AppendLine("Importing " + platform::FileNameOf(path));
  WriteLog(32, "TClipColl.LoadFromFile", "FileName: " + path);
  ReadCollection(stream, directory);
}

std::int32_t TClipColl::ReadHeader(ByteStream& s) {
  std::string tag;
  ReadShortString(s, tag);
  const std::int32_t v = RecordVersion(tag, false);
  if (v >= 401) ReadField(s, AcceptNewClips);
  SkipField(s, 4);
  ReadField(s, LMType);
  SkipField(s, 3);
  if (v < 500) SkipField(s, 1);
  std::int32_t retention0 = 0, retention1 = 0;
  ReadField(s, retention0);
  ReadField(s, retention1);
  ReadField(s, NewClipsGo);
  ReadShortString(s, Title);
  if (v >= 500) ReadField(s, ILIndex);
  if (v >= 501) SkipField(s, 4);
  if (v >= 502) ReadField(s, AcceptDuplicates);
  if (v >= 503) SkipField(s, 4);
  if (v >= 504) {
    ReadField(s, SortColumn);
    ReadField(s, SortAscending);
  }
  if (v >= 505) ReadField(s, Favorite);
  std::int32_t clipCount = 0;
  ReadField(s, clipCount);

  // The derived values; the arithmetic wraps as 32-bit two's complement.
  switch (LMType) {
    case 0: RetentionLimit = retention0; break;
    case 1: RetentionLimit = retention1; break;
    case 2: RetentionLimit = 250; break;
    default: break;
  }
  if (v >= 500) {
    ILIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(ILIndex) - 2u);
  } else {
    ILIndex = LMType == 0 ? 8 : LMType == 1 ? 10 : LMType == 2 ? 9 : -1;
  }
  if (v >= 504) {
    SortColumn = static_cast<std::int32_t>(static_cast<std::uint32_t>(SortColumn) + 1u);
    if (SortAscending == 0) SortColumn = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(SortColumn));
  } else {
    SortColumn = -2;
    SortAscending = 0;
  }
  if (SortColumn < -10) SortColumn = -2;
  return clipCount;
}

void TClipColl::ReadCollection(ByteStream& stream, const std::string& directory) {
  const std::int32_t clipCount = ReadHeader(stream);
  ctx_.AppendLine("Collection [" + Title + "] has " + std::to_string(clipCount) + " clips");
  SaveCollToXML();
  SidecarFiles sidecars(directory, ctx_.dataRoot);
  const auto auxNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(clipCount) * 100u);
  for (std::int32_t i = 0; i < clipCount; ++i) {
    ctx_.BetweenClips();
    if (stream.Position() >= stream.Size()) {
      // The file is exhausted: every record still announced would read nothing and be skipped.
      ctx_.counters.ClipsSkipped += clipCount - i;
      break;
    }
    const std::int64_t before = stream.Position();
    TClipObj clip(ctx_, "Import", ID, auxNumber);
    const bool ok = clip.ReadRecord(stream, sidecars);
    ctx_.stats.clips += 1;
    ctx_.stats.storeBytes += stream.Position() - before;
    if (ok) {
      SaveClipToXML(ctx_, clip);
      clip.ClearClipData();
      ++ctx_.counters.ClipsLoaded;
      ++LoadedClipCount;
    } else {
      ++ctx_.counters.ClipsSkipped;
    }
  }
}

void TClipColl::SaveCollToXML() { SaveCollectionToXml(ctx_, *this); }

}  // namespace qb
