#include "reader/clip_record_reader.h"

#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/le_fields.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "reader/clip_item_reader.h"
#include "reader/import_context.h"
#include "reader/sidecar_files.h"
#include "reader/store_plan.h"
#include "reader/version_tag.h"

namespace qb {

ClipRecordReader::ClipRecordReader(ImportContext& ctx, const std::string& creator,
                                   const Guid& collId, std::int32_t auxNumber)
    : ctx_(ctx) {
  clip_.creator = creator.substr(0, 255);
  clip_.timestamp = EncodeDateTime(ctx.services.clock.Now());
  clip_.auxNumber = auxNumber;
  clip_.id = ctx.services.guids.NewGuid();
  clip_.collId = collId;
  clip_.title = ("Unknown: " + clip_.creator).substr(0, 255);
}

bool ClipRecordReader::ReadRecord(ByteStream& stream, SidecarFiles& sidecars) {
  Clip& c = clip_;
  std::string tag;
  ReadShortString(stream, tag);
  const std::int32_t v = RecordVersion(tag, true);
  if (v != 0) {
    ReadShortString(stream, c.title);
  } else {
    c.title = tag;
  }
  ReadShortString(stream, c.creator);
  if (v >= 400) ReadField(stream, c.icons);
  ReadField(stream, c.timestamp);
  ReadLowByteOf32(stream, c.clipFlag);
  ReadField(stream, c.itemNumber);
  if (v >= 503) {
    ReadField(stream, c.auxNumber);
  } else {
    c.auxNumber = 0;
  }
  ReadField(stream, c.clipDataCount);
  if (v >= 510) {
    ReadShortString(stream, c.sourceUrl);
  } else {
    c.sourceUrl.clear();
  }
  if (v >= 530) {
    ReadField(stream, c.locale);
  } else {
    c.locale = 0;
  }
  ReadField(stream, c.hasDataFile);
  ctx_.sink.ClipBegun(c);
  try {
    return ReadClipData(c.hasDataFile != 0 ? nullptr : &stream, sidecars);
  } catch (const std::exception& e) {
    ctx_.log.Report(LogLevel::Failure, log_section::kClipItemFailed,
                    std::to_string(c.itemNumber) + "[" + c.title + "]");
    ctx_.losses.Note("", "its items could not be read: " + ctx_.services.codePage.ToUtf8(e.what()));
    return false;
  }
}

bool ClipRecordReader::ReadClipData(ByteStream* stream, SidecarFiles& sidecars) {
  bool result = false;
  bool anyLoaded = false;
  std::int32_t itemsLost = 0;  // told only for a clip that is kept: a skipped clip counts whole
  std::unique_ptr<ByteStream> dataFile;
  // The file the items' records lie in, for the lines of items whose data cannot be converted.
  std::string recordsFile = sidecars.PathOf("_COLL.QB4");
  if (stream == nullptr) {
    const std::string name = ClipDataFileName(clip_.itemNumber);
    try {
      const auto path = sidecars.Find(name);
      if (!path) {
        ctx_.losses.Note(name, "its clip data file " + name + " is missing");
        throw FileError("Cannot open file \"" + sidecars.PathOf(name) +
                        "\". No such file or directory");
      }
      dataFile = sidecars.OpenStream(*path);
      recordsFile = *path;
      stream = dataFile.get();
    } catch (const FileError& e) {
      ctx_.log.Report(LogLevel::Detail, log_section::kClipDataFile,
                      std::string("Stream Error: ") + e.what());
    } catch (const InOutError& e) {
      ctx_.log.Report(LogLevel::Failure, log_section::kClipDataFile,
                      std::string("Stream Error: ") + e.what());
      ctx_.losses.Note(name, "its clip data file " + name +
                                 " cannot be read: " + ctx_.services.codePage.ToUtf8(e.what()));
    }
  }
  // The items left out, with why, told once the clip is known to be kept or skipped.
  std::vector<std::pair<std::string, LossCause>> lostItems;
  const auto itemLost = [&](const std::string& format, const std::string& fallback) {
    lostItems.emplace_back(ctx_.services.codePage.ToUtf8(format),
                           ctx_.losses.TakeNote(platform::FileNameOf(recordsFile), fallback));
  };
  if (stream != nullptr) {
    StreamPayload payloads(*stream);
    try {
      for (std::int32_t i = 0; i < clip_.clipDataCount; ++i) {
        // At least 11 bytes must remain; otherwise no later pass reads anything either.
        if (stream->Position() >= stream->Size() - 10) break;
        ClipItem item(clip_.itemNumber);
        result = ReadClipItem(ctx_, *stream, clip_.itemNumber, sidecars, item, &payloads);
        bool converted = true;
        if (result) result = HandOver(item, payloads, recordsFile, converted);
        if (result) {
          anyLoaded = true;  // in the export, with or without its data
        }
        if (!result || !converted) {
          ++itemsLost;
          itemLost(item.formatName, "it could not be read");
        } else if (ctx_.losses.HasNote()) {
          // Kept with less than it announced: told, though not counted as lost.
          const LossCause cut = ctx_.losses.TakeNote(platform::FileNameOf(recordsFile), "");
          ctx_.losses.ItemLost(ctx_.services.codePage.ToUtf8(clip_.title),
                               ctx_.services.codePage.ToUtf8(item.formatName), cut);
        }
      }
      // Read as the file stood when opened: one that changed size since is told and counts an
      // item lost (what it holds beyond that size, or the bytes it no longer holds).
      if (dataFile) {
        if (const auto change = dataFile->SizeChange()) {
          ctx_.log.Report(LogLevel::Failure, log_section::kClipDataFile,
                          "Stream Error: " + *change);
          ++itemsLost;
          ctx_.losses.Note("", "changed while it was read", true);
          itemLost("", "");
        }
      }
    } catch (const InOutError& e) {
      // The data file fails to read: the item being read is left out with a line, the items read
      // before it stay. A failing collection file is the collection's matter and goes on up.
      if (!dataFile) throw;
      ctx_.log.Report(LogLevel::Failure, log_section::kClipDataFile,
                      std::string("Stream Error: ") + e.what());
      result = false;
      ++itemsLost;
      ctx_.losses.Note("", "cannot be read: " + ctx_.services.codePage.ToUtf8(e.what()), true);
      itemLost("", "");
    }
    if (dataFile) ctx_.stats.storeBytes += dataFile->Position();
  }
  // A clip is kept when any of its items loaded: a failing last item must not drop the others.
  const bool kept = result || anyLoaded;
  if (kept) {
    ctx_.counters.itemsSkipped += itemsLost;
    for (const auto& [format, cause] : lostItems)
      ctx_.losses.ItemLost(ctx_.services.codePage.ToUtf8(clip_.title), format, cause);
  } else if (!lostItems.empty()) {
    // The clip is skipped whole: its entry says why each of its items was lost.
    std::string why;
    for (const auto& [format, cause] : lostItems) {
      const std::string reason = cause.fileFirst ? cause.file + " " + cause.reason : cause.reason;
      why += (why.empty() ? "" : "; ") + (format.empty() ? reason : format + ": " + reason);
    }
    ctx_.losses.Note(lostItems.front().second.file, why);
  } else if (!ctx_.losses.HasNote()) {
    // No item was there to read: the file the records lie in ends first (within the clip's record
    // or before its items), or the record announces none.
    const std::string file = platform::FileNameOf(recordsFile);
    if (stream == nullptr || stream->Position() >= stream->Size() - 10) {
      const std::string items = clip_.clipDataCount == 1 ? std::string("item")
                                : clip_.clipDataCount > 1
                                    ? std::to_string(clip_.clipDataCount) + " items"
                                    : std::string("items");
      ctx_.losses.Note(file, "ends before the clip's " + items, true);
    } else {
      ctx_.losses.Note(file, "its record announces no items");
    }
  }
  return kept;
}

bool ClipRecordReader::HandOver(const ClipItem& item, StreamPayload& payloads,
                                const std::string& recordsFile, bool& converted) {
  try {
    return HandOverItem(item, payloads);
  } catch (const ConversionError& e) {
    // The item stays without its data: it costs that item only, the clip goes on.
    const std::string& file = item.imageFile.empty() ? recordsFile : item.imageFile;
    ReportConversionError(ctx_.log, item, file, e.what());
    ctx_.losses.Note(platform::FileNameOf(file),
                     std::string("its data could not be converted: ") + e.what());
    converted = false;
    return true;
  }
}

bool ClipRecordReader::HandOverItem(const ClipItem& item, StreamPayload& payloads) {
  if (item.metafile && item.metafile->file) return HandOverStoredMetafile(ctx_, item);
  ctx_.sink.ClipItemRead(
      item);  // reads a payload left in the file; a failure leaves nothing of the item
  const DataBlock* block = item.dataBlock.get();
  if (block == nullptr || block->Held()) return true;
  try {
    // What the sink did not read of the payload is read as the item's own bytes were always read.
    payloads.ReadTo(block->offset + block->length);
  } catch (const InOutError&) {
    ctx_.sink.ClipItemDropped();
    throw;
  }
  return true;
}

}  // namespace qb
