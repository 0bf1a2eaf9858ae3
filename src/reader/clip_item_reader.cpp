#include "reader/clip_item_reader.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "common/errors.h"
#include "common/le_fields.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/codepage.h"
#include "reader/image_file.h"
#include "reader/import_context.h"
#include "reader/sidecar_files.h"
#include "reader/store_plan.h"
#include "reader/version_tag.h"

namespace qb {

namespace {

constexpr const char* kSection = log_section::kItemRead;

bool LoadInline(ImportContext& ctx, ByteStream& stream, PayloadSource* payloads, ClipItem& item) {
  LogReporter& log = ctx.log;
  std::int32_t length = 0;
  ReadField(stream, length);
  if (length < 0) throw RangeError("Range check error");
  // A length beyond the end of the file is damage: the block takes the bytes that exist rather
  // than gigabytes of zeros that never were data.
  const std::int64_t left = std::max<std::int64_t>(0, stream.Size() - stream.Position());
  const auto held = static_cast<std::size_t>(std::min<std::int64_t>(length, left));
  if (held < static_cast<std::size_t>(length)) {
    log.Report(LogLevel::Detail, kSection,
               "Payload Cut Short: " + std::to_string(length) + " bytes announced, " +
                   std::to_string(held) +
                   " in the file For Item: " + std::to_string(item.itemNumber));
    ctx.losses.Note("",
                    "ends " + std::to_string(length - static_cast<std::int64_t>(held)) +
                        " bytes early; the item keeps the " + std::to_string(held) + " bytes there",
                    true);
  }
  if (payloads != nullptr && held > kHeldPayloadBytes) {
    // Too large to hold: read where it lies once the item is handed over.
    auto block = std::make_unique<DataBlock>();
    block->source = payloads;
    block->offset = static_cast<std::uint64_t>(stream.Position());
    block->length = held;
    item.dataBlock = std::move(block);
    return true;
  }
  try {
    auto block = std::make_unique<DataBlock>();
    block->bytes.resize(held);
    const std::size_t got = held > 0 ? stream.Read(block->bytes.data(), held) : 0;
    block->bytes.resize(got);
    item.dataBlock = std::move(block);
  } catch (const std::bad_alloc&) {
    // No memory for the block: the item counts as read without data, and its payload is
    // skipped so the next record is read from its own first byte.
    item.dataBlock.reset();
    stream.Skip(length);
  }
  return true;
}

void ReportImageLoadError(ImportContext& ctx, const std::string& path, std::int32_t itemNumber,
                          const std::string& why) {
  const std::string name = platform::FileNameOf(path);
  ctx.losses.Note(
      name, "its image file " + name + " cannot be loaded: " + ctx.services.codePage.ToUtf8(why));
  ctx.log.Report(LogLevel::Failure, kSection,
                 "Image Load Error: " + platform::PathToAnsi(path) +
                     "For Item: " + std::to_string(itemNumber) + ", " + why);
}

// The bitmap file of the next item number, when the folder holds one, is loaded while this one is
// encoded (items are numbered in the order they are written, as a rule; a guess that proves wrong
// costs a read, nothing else).
void ReadNextBitmapAhead(SidecarFiles& sidecars, std::int32_t itemNumber) {
  if (itemNumber == std::numeric_limits<std::int32_t>::max()) return;
  const std::string name = ImageFileNames(itemNumber + 1, 1).front();
  if (const auto path = sidecars.Planned(name))
    sidecars.ReadAhead().Start(*path, sidecars.RefOf(*path));
}

// The image file's bytes that were read, or that are kept open to be read, go to the store's
// bytes read when the file is loaded, once however many of the clip's items load it.
bool LoadImage(ImportContext& ctx, std::uint8_t storageType, SidecarFiles& sidecars,
               ClipItem& item) {
  LogReporter& log = ctx.log;
  std::optional<std::string> path;
  std::string named;
  for (const std::string& name : ImageFileNames(item.itemNumber, storageType)) {
    named = name;  // the last one tried names the file that is missing
    path = sidecars.Find(name);
    if (path) break;
  }
  if (!path) {
    log.Report(LogLevel::Detail, kSection,
               "Missing File: " + platform::PathToAnsi(sidecars.PathOf(named)) +
                   "For Item: " + std::to_string(item.itemNumber));
    ctx.losses.Note(named, "its image file " + named + " is missing");
    return false;
  }
  item.imageFile = *path;
  std::int64_t fileBytes = 0;
  const auto countRead = [&] {
    if (fileBytes > 0 && sidecars.FirstCounted(*path)) ctx.stats.storeBytes += fileBytes;
  };
  try {
    if (storageType == 1) {
      std::optional<image::Bitmap> ahead = sidecars.ReadAhead().Take(*path, &fileBytes);
      item.bitmap = std::make_unique<image::Bitmap>(
          ahead ? std::move(*ahead) : LoadBitmapFromFile(sidecars.RefOf(*path), &fileBytes));
      ReadNextBitmapAhead(sidecars, item.itemNumber);
    } else {
      item.metafile = std::make_unique<image::Metafile>(
          LoadMetafileFromFile(sidecars.RefOf(*path), &fileBytes));
    }
    countRead();
  } catch (const std::exception& e) {
    // An image that cannot be loaded or read (a read the system fails too) costs this item only;
    // the clip's other items are read on.
    countRead();
    item.bitmap.reset();
    item.metafile.reset();
    ReportImageLoadError(ctx, *path, item.itemNumber, e.what());
    return false;
  }
  return true;
}

}  // namespace

bool ReadClipItem(ImportContext& ctx, ByteStream& stream, std::int32_t itemNumber,
                  SidecarFiles& sidecars, ClipItem& item, PayloadSource* payloads) {
  item.itemNumber = itemNumber;
  std::string tag;
  ReadShortString(stream, tag);
  const std::int32_t version = ClipDataVersion(tag);

  std::uint8_t storageType = 0;
  ReadLowByteOf32(stream, storageType);
  ReadShortString(stream, item.formatName);
  std::uint16_t formatNumber = 0;
  ReadField(stream, formatNumber);
  item.format = formatNumber;
  if (item.format > 512) item.format = ctx.services.formats.Register(item.formatName);
  ReadField(stream, item.auxValue);
  if (version >= 510) {
    ReadField(stream, item.auxFlag);
  } else {
    item.auxFlag = 1;
  }

  switch (storageType) {
    case 0:
      return LoadInline(ctx, stream, payloads, item);
    case 1:
    case 2:
      return LoadImage(ctx, storageType, sidecars, item);
    default:
      ctx.log.Report(LogLevel::Detail, kSection,
                     "Bad Format_Type Encountered During Load: " + std::to_string(storageType) +
                         "\r\nFormat Num: " + std::to_string(item.format) + " Format Name: \"" +
                         item.formatName + "\"\r\nFor Item: " + std::to_string(item.itemNumber));
      ctx.losses.Note(
          "",
          "holds its record with an unknown kind of storage (" + std::to_string(storageType) + ")",
          true);
      return false;
  }
}

void ReportConversionError(LogReporter& log, const ClipItem& item, const std::string& file,
                           const std::string& cause) {
  log.Report(LogLevel::Failure, kSection,
             "Conversion Error: " + platform::PathToAnsi(file) +
                 "For Item: " + std::to_string(item.itemNumber) + ", " + cause);
}

bool HandOverStoredMetafile(ImportContext& ctx, const ClipItem& item) {
  const std::string path = *StoredMetafilePath(*item.metafile);
  try {
    ctx.sink.ClipItemRead(item);
  } catch (const ConversionError&) {
    throw;
  } catch (const InOutError& e) {
    ReportImageLoadError(ctx, path, item.itemNumber, ImageErrorText(e, path));
    return false;
  } catch (const InvalidImageError& e) {
    ReportImageLoadError(ctx, path, item.itemNumber, ImageErrorText(e, path));
    return false;
  }
  try {
    ReadRestOfStoredMetafile(*item.metafile);
  } catch (const std::exception& e) {
    ctx.sink.ClipItemDropped();
    ReportImageLoadError(ctx, path, item.itemNumber, e.what());
    return false;
  }
  return true;
}

}  // namespace qb
