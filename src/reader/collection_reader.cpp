/*
 * Reads a collection file front to back: the header, whose version decides which fields are
 * present, then as many clip records as the header announces or the file holds. The collection
 * goes to the sink before its first clip, and each clip is begun, filled and ended there before
 * the next record is read, so only one clip reader exists at a time. Every outcome also feeds the
 * shared counters, statistics and loss report of the import context. A clip that cannot be kept is
 * counted and the loop goes on.
 */
#include "reader/collection_reader.h"

#include "common/le_fields.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/codepage.h"
#include "platform/file_stream.h"
#include "platform/fs.h"
#include "reader/clip_record_reader.h"
#include "reader/import_context.h"
#include "reader/sidecar_files.h"
#include "reader/store_plan.h"
#include "reader/version_tag.h"

namespace qb {

CollectionReader::CollectionReader(ImportContext& ctx, const Guid& parentId) : ctx_(ctx) {
  coll_.id = ctx.services.guids.NewGuid();
  coll_.parentId = parentId;
}

void CollectionReader::LoadFromFile(SidecarFiles& files, const std::string& path) {
  // The path has to begin with the folder's directory; what remains after cutting that off is the
  // name looked up.
  const std::string name = path.substr(files.Directory().size());
  if (!files.Exists(name)) return;
  platform::FileStream stream(files.RefOf(path));
  ctx_.AppendLine("Importing " + platform::FileNameOf(path));
  ctx_.log.Report(LogLevel::Detail, log_section::kCollectionFile,
                  "FileName: " + platform::PathToAnsi(path));
  ReadCollection(stream, files);
}

std::int32_t ReadCollectionHeader(ByteStream& s, Collection& c) {
  std::string tag;
  ReadShortString(s, tag);
  const std::int32_t v = RecordVersion(tag, false);
  // The fields have no markers, so each version test must match the stored layout exactly: one
  // wrong skip shifts everything behind it. A field absent from an older version keeps the value
  // the collection had, unless it is derived below.
  if (v >= 401) ReadField(s, c.acceptNewClips);
  SkipField(s, 4);
  ReadField(s, c.lmType);
  SkipField(s, 3);
  if (v < 500) SkipField(s, 1);
  std::int32_t retention0 = 0, retention1 = 0;
  // Both limits are stored whatever the type is, so both are read before one is chosen.
  ReadField(s, retention0);
  ReadField(s, retention1);
  ReadField(s, c.newClipsGo);
  ReadShortString(s, c.title);
  if (v >= 500) ReadField(s, c.ilIndex);
  if (v >= 501) SkipField(s, 4);
  if (v >= 502) ReadField(s, c.acceptDuplicates);
  if (v >= 503) SkipField(s, 4);
  if (v >= 504) {
    ReadField(s, c.sortColumn);
    ReadField(s, c.sortAscending);
  }
  if (v >= 505) ReadField(s, c.favorite);
  std::int32_t clipCount = 0;
  ReadField(s, clipCount);

  // The derived values; the arithmetic wraps as 32-bit two's complement.
  switch (c.lmType) {
    case 0:
      c.retentionLimit = retention0;
      break;
    case 1:
      c.retentionLimit = retention1;
      break;
    case 2:
      c.retentionLimit = 250;
      break;
    // Another type leaves the retention limit as it was before the call.
    default:
      break;
  }
  if (v >= 500) {
    // The stored index is two higher than the one kept: 10 becomes 8. Older versions store none,
    // so theirs follows from the type.
    c.ilIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.ilIndex) - 2u);
  } else {
    c.ilIndex = c.lmType == 0 ? 8 : c.lmType == 1 ? 10 : c.lmType == 2 ? 9 : -1;
  }
  if (v >= 504) {
    c.sortColumn = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.sortColumn) + 1u);
    // The sign carries the direction. A stored column 3 becomes 4 when ascending and -4 when not.
    if (c.sortAscending == 0)
      c.sortColumn = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(c.sortColumn));
  } else {
    c.sortColumn = -2;
    c.sortAscending = 0;
  }
  // A stored 10 that is not ascending gives -11 and falls back to -2. Large positive columns pass
  // unchanged.
  if (c.sortColumn < -10) c.sortColumn = -2;
  return clipCount;
}

void CollectionReader::ReadCollection(ByteStream& stream, SidecarFiles& sidecars) {
  const std::int64_t headerStart = stream.Position();
  const std::int32_t clipCount = ReadCollectionHeader(stream, coll_);
  ctx_.stats.storeBytes += stream.Position() - headerStart;
  ctx_.AppendLine("Collection [" + coll_.title + "] has " + std::to_string(clipCount) + " clips");
  ctx_.sink.CollectionRead(coll_);
  ctx_.losses.SetCollectionTitle(ctx_.services.codePage.ToUtf8(coll_.title));
  const std::string fileName = platform::FileNameOf(sidecars.PathOf(kCollectionFileName));
  ++ctx_.stats.collections;  // its element is in the export, whatever becomes of its clips
  // Three announced clips give 300. This is only the starting value: ReadRecord replaces it with
  // the stored number, or with 0 for records before version 503.
  const auto auxNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(clipCount) * 100u);
  for (std::int32_t i = 0; i < clipCount; ++i) {
    ctx_.BetweenClips();
    if (stream.Position() >= stream.Size()) {
      // The file is exhausted: every record still announced would read nothing and be skipped.
      // One line tells how many, so the summary's pointer to the import log is never empty.
      ctx_.counters.clipsSkipped += clipCount - i;
      ctx_.log.Report(LogLevel::Failure, log_section::kCollectionFile,
                      "Error: [" + coll_.title + "] the file ends after " + std::to_string(i) +
                          " of " + std::to_string(clipCount) + " clips; " +
                          std::to_string(clipCount - i) + " skipped");
      ctx_.losses.CollectionFileLost(fileName, "the collection file ends after " +
                                                   std::to_string(i) + " of " +
                                                   std::to_string(clipCount) + " clips");
      break;
    }
    // The difference covers the record and its inline items. Bytes of a separate data file are
    // added by ReadClipData, so nothing counts twice.
    const std::int64_t before = stream.Position();
    ClipRecordReader clip(ctx_, "Import", coll_.id, auxNumber);
    const bool ok = clip.ReadRecord(stream, sidecars);
    ctx_.stats.clips += 1;
    ctx_.stats.storeBytes += stream.Position() - before;
    // The sink is told of the end for skipped clips too, since ReadRecord may already have begun
    // the clip there.
    ctx_.sink.ClipEnded(ok);
    if (ok) {
      ++ctx_.counters.clipsLoaded;
      ++loadedClipCount_;
    } else {
      ++ctx_.counters.clipsSkipped;
      // The reason noted while the clip was read is taken here; the general wording serves when
      // none was noted.
      ctx_.losses.ClipLost(ctx_.services.codePage.ToUtf8(clip.Result().title),
                           ctx_.losses.TakeNote(fileName, "none of its items could be read"));
    }
  }
  // Read as the file stood when opened: one that changed size since (clips added, or its end cut
  // off) was not read to its end.
  if (const auto change = stream.SizeChange()) {
    ctx_.log.Report(LogLevel::Failure, log_section::kCollectionFile, "Error: " + *change);
    // Clips already handed on stay loaded and counted; only the collection is marked as not fully
    // read.
    ++ctx_.counters.collectionsUnread;
    ctx_.losses.CollectionFileLost(fileName, "the collection file changed while it was read: " +
                                                 ctx_.services.codePage.ToUtf8(*change));
  }
}

}  // namespace qb
