/*
 * Reads one clip record field by field, the version in its leading tag deciding which fields are
 * present, and then the clip's items. The items follow in the same stream or lie in a data file
 * named after the item number, so the record has to be read first. An exception while items are
 * read becomes a false result, while one from the record's own fields goes on to the caller.
 */
#include "reader/clip_obj.h"

#include "common/errors.h"
#include "common/le_fields.h"
#include "log/log.h"
#include "reader/clip_data.h"
#include "platform/file_stream.h"
#include "reader/import_context.h"
#include "reader/sidecar_files.h"
#include "reader/version_tag.h"

namespace qb {

ClipRecordReader::ClipRecordReader(ImportContext& ctx, const std::string& creator, const TGuid& collId,
                                   std::int32_t auxNumber)
    : ctx_(ctx) {
  clip_.Creator = creator.substr(0, 255);
  clip_.Timestamp = EncodeDateTime(ctx.clock.Now());
  clip_.AuxNumber = auxNumber;
  clip_.ID = ctx.guids.NewGuid();
  clip_.CollID = collId;
  // The prefix takes 9 of the 255 characters, so a creator of 255 characters keeps its first 246
  // here.
  clip_.Title = ("Unknown: " + clip_.Creator).substr(0, 255);
}

ClipRecordReader::~ClipRecordReader() {
  if (clip_.ClipDataList) ClearClipData();
}

bool ClipRecordReader::ReadRecord(ByteStream& stream, SidecarFiles& sidecars) {
  TClipObj& c = clip_;
  std::string tag;
  ReadShortString(stream, tag);
  const std::int32_t v = RecordVersion(tag, true);
  // Version 0 means the leading string is the title itself and not a version tag; reading another
  // string here would shift every field after it.
  if (v != 0) {
    ReadShortString(stream, c.Title);
  } else {
    c.Title = tag;
  }
  ReadShortString(stream, c.Creator);
  if (v >= 400) ReadField(stream, c.Icons);
  ReadField(stream, c.Timestamp);
  ReadLowByteOf32(stream, c.ClipFlag);
  ReadField(stream, c.ItemNumber);
  if (v >= 503) {
    ReadField(stream, c.AuxNumber);
  } else {
    c.AuxNumber = 0;
  }
  ReadField(stream, c.ClipDataCount);
  if (v >= 510) {
    ReadShortString(stream, c.SourceURL);
  } else {
    c.SourceURL.clear();
  }
  if (v >= 530) {
    ReadField(stream, c.Locale);
  } else {
    c.Locale = 0;
  }
  c.ClipDataList.reset();
  ReadField(stream, c.HasDataFile);
  // A null stream makes ReadClipData open the clip's own data file. Items loaded before an
  // exception stay in the list although the result is false.
  try {
    return ReadClipData(c.HasDataFile != 0 ? nullptr : &stream, sidecars);
  } catch (const std::exception&) {
    WriteLog(2, "ReadClipData Failed For Item:", std::to_string(c.ItemNumber) + "[" + c.Title + "]");
    return false;
  }
}

bool ClipRecordReader::ReadClipData(ByteStream* stream, SidecarFiles& sidecars) {
  bool result = false;
  bool anyLoaded = false;
  clip_.ClipDataList = std::make_unique<std::vector<std::unique_ptr<TClipData>>>();
  std::unique_ptr<platform::FileStream> dataFile;
  if (stream == nullptr) {
    const std::string name = "D" + std::to_string(clip_.ItemNumber) + ".DAT";
    try {
      const auto path = sidecars.Find(name);
      if (!path) throw EFileError("Cannot open file \"" + sidecars.PathOf(name) + "\". No such file or directory");
      dataFile = std::make_unique<platform::FileStream>(*path);
      stream = dataFile.get();
    } catch (const EFileError& e) {
      WriteLog(32, "ReadClipData", std::string("Stream Error: ") + e.what());
    }
  }
  if (stream != nullptr) {
    // A count of zero or less reads nothing and gives false. A failed item is dropped, and the
    // loop goes on from where ReadClipItem left the stream.
    for (std::int32_t i = 0; i < clip_.ClipDataCount; ++i) {
      // At least 11 bytes must remain; otherwise no later pass reads anything either.
      if (stream->Position() >= stream->Size() - 10) break;
      auto item = std::make_unique<TClipData>(clip_.ItemNumber);
      result = ReadClipItem(ctx_, *stream, clip_.ItemNumber, sidecars, *item);
      if (result) {
        anyLoaded = true;
        clip_.ClipDataList->push_back(std::move(item));
      }
    }
    // Only a separate data file is counted here; inline items advance the caller's stream instead.
    if (dataFile) ctx_.stats.storeBytes += dataFile->Position();
  }
  // A clip is kept when any of its items loaded: a failing last item must not drop the others.
  return result || anyLoaded;
}

void ClipRecordReader::ClearClipData() {
  if (clip_.ClipDataList) {
    try {
      clip_.ClipDataList->clear();
    } catch (const std::exception& e) {
      WriteLog(2, "TClipObj.ClearClipData", std::string("Error: ") + e.what());
    }
  }
  clip_.ClipDataList.reset();
}

}  // namespace qb
