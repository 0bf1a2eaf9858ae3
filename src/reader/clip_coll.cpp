/*
 * Reads a collection file front to back: a header whose fields depend on its version, then the
 * clip records it announces. ReadCollection has ReadHeader fill coll_, passes that to the sink,
 * and only then goes through the clips, handing over and clearing each one that loads before the
 * next is read. What was loaded, skipped and consumed is tallied in the import context.
 */
#include "reader/clip_coll.h"

#include "common/le_fields.h"
#include "log/log.h"
#include "platform/file_stream.h"
#include "platform/fs.h"
#include "reader/clip_obj.h"
#include "reader/import_context.h"
#include "reader/sidecar_files.h"
#include "reader/version_tag.h"

namespace qb {

CollectionReader::CollectionReader(ImportContext& ctx, const TGuid& parentId) : ctx_(ctx) {
  // A new ID, not one from the file; each clip's reader is given it in ReadCollection.
  coll_.ID = ctx.guids.NewGuid();
  coll_.ParentID = parentId;
}

void CollectionReader::LoadFromFile(const std::string& path, const std::string& directory) {
  if (!platform::FileExists(path)) return;
  platform::FileStream stream(path);
  ctx_.AppendLine("Importing " + platform::FileNameOf(path));
  WriteLog(32, "TClipColl.LoadFromFile", "FileName: " + path);
  ReadCollection(stream, directory);
}

// Returns the announced clip count. Fields are found by position alone, so each read or skip must
// stay in file order under its version test; one too few shifts all that follow.
std::int32_t CollectionReader::ReadHeader(ByteStream& s) {
  TClipColl& c = coll_;
  std::string tag;
  ReadShortString(s, tag);
  const std::int32_t v = RecordVersion(tag, false);
  if (v >= 401) ReadField(s, c.AcceptNewClips);
  SkipField(s, 4);
  ReadField(s, c.LMType);
  SkipField(s, 3);
  if (v < 500) SkipField(s, 1);
  std::int32_t retention0 = 0, retention1 = 0;
  ReadField(s, retention0);
  ReadField(s, retention1);
  ReadField(s, c.NewClipsGo);
  ReadShortString(s, c.Title);
  if (v >= 500) ReadField(s, c.ILIndex);
  if (v >= 501) SkipField(s, 4);
  if (v >= 502) ReadField(s, c.AcceptDuplicates);
  if (v >= 503) SkipField(s, 4);
  if (v >= 504) {
    ReadField(s, c.SortColumn);
    ReadField(s, c.SortAscending);
  }
  if (v >= 505) ReadField(s, c.Favorite);
  std::int32_t clipCount = 0;
  ReadField(s, clipCount);

  // The derived values; the arithmetic wraps as 32-bit two's complement.
  switch (c.LMType) {
    case 0: c.RetentionLimit = retention0; break;
    case 1: c.RetentionLimit = retention1; break;
    case 2: c.RetentionLimit = 250; break;
    default: break;
  }
  if (v >= 500) {
    c.ILIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.ILIndex) - 2u);
  } else {
    c.ILIndex = c.LMType == 0 ? 8 : c.LMType == 1 ? 10 : c.LMType == 2 ? 9 : -1;
  }
  if (v >= 504) {
    c.SortColumn = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.SortColumn) + 1u);
    // The sign carries the direction: stored column 3 becomes 4, or -4 when descending. Adding 1
    // first lets column 0 have a sign as well.
    if (c.SortAscending == 0) c.SortColumn = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(c.SortColumn));
  } else {
    c.SortColumn = -2;
    c.SortAscending = 0;
  }
  // Stored column 9 descending gives -10 and stays; 10 gives -11 and falls back to -2.
  if (c.SortColumn < -10) c.SortColumn = -2;
  return clipCount;
}

void CollectionReader::ReadCollection(ByteStream& stream, const std::string& directory) {
  const std::int32_t clipCount = ReadHeader(stream);
  ctx_.AppendLine("Collection [" + coll_.Title + "] has " + std::to_string(clipCount) + " clips");
  ctx_.sink.CollectionRead(coll_);
  SidecarFiles sidecars(directory, ctx_.dataRoot);
  // One number for all clips of the file: 250 clips give 25000. The unsigned product wraps where a
  // signed one would overflow.
  const auto auxNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(clipCount) * 100u);
  for (std::int32_t i = 0; i < clipCount; ++i) {
    ctx_.BetweenClips();
    if (stream.Position() >= stream.Size()) {
      // The file is exhausted: every record still announced would read nothing and be skipped.
      ctx_.counters.ClipsSkipped += clipCount - i;
      break;
    }
    const std::int64_t before = stream.Position();
    ClipRecordReader clip(ctx_, "Import", coll_.ID, auxNumber);
    const bool ok = clip.ReadRecord(stream, sidecars);
    // Records that fail count here too, with the bytes they took.
    ctx_.stats.clips += 1;
    ctx_.stats.storeBytes += stream.Position() - before;
    if (ok) {
      ctx_.sink.ClipRead(clip.Clip());
      clip.ClearClipData();
      ++ctx_.counters.ClipsLoaded;
      ++loadedClipCount_;
    } else {
      ++ctx_.counters.ClipsSkipped;
    }
  }
}

}  // namespace qb
