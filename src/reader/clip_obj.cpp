#include "reader/clip_obj.h"

#include "common/errors.h"
#include "common/le_fields.h"
#include "log/log.h"
#include "platform/file_stream.h"
#include "reader/import_context.h"
#include "reader/sidecar_files.h"
#include "reader/version_tag.h"

namespace qb {

TClipObj::TClipObj(ImportContext& ctx, const std::string& creator, const TGuid& collId, std::int32_t auxNumber)
    : Creator(creator.substr(0, 255)),
      Timestamp(EncodeDateTime(ctx.clock.Now())),
      AuxNumber(auxNumber),
      ID(ctx.guids.NewGuid()),
      CollID(collId),
      ctx_(ctx) {
  Title = ("Unknown: " + Creator).substr(0, 255);
}

TClipObj::~TClipObj() {
  if (ClipDataList) ClearClipData();
}

bool TClipObj::ReadRecord(ByteStream& stream, SidecarFiles& sidecars) {
  std::string tag;
  ReadShortString(stream, tag);
  const std::int32_t v = RecordVersion(tag, true);
  if (v != 0) {
    ReadShortString(stream, Title);
  } else {
    Title = tag;
  }
  ReadShortString(stream, Creator);
  if (v >= 400) ReadField(stream, Icons);
  ReadField(stream, Timestamp);
  ReadLowByteOf32(stream, ClipFlag);
  ReadField(stream, ItemNumber);
  if (v >= 503) {
    ReadField(stream, AuxNumber);
  } else {
    AuxNumber = 0;
  }
  ReadField(stream, ClipDataCount);
  if (v >= 510) {
    ReadShortString(stream, SourceURL);
  } else {
    SourceURL.clear();
  }
  if (v >= 530) {
    ReadField(stream, Locale);
  } else {
    Locale = 0;
  }
  ClipDataList.reset();
  ReadField(stream, HasDataFile);
  try {
    return ReadClipData(HasDataFile != 0 ? nullptr : &stream, sidecars);
  } catch (const std::exception&) {
    WriteLog(2, "ReadClipData Failed For Item:", std::to_string(ItemNumber) + "[" + Title + "]");
    return false;
  }
}

bool TClipObj::ReadClipData(ByteStream* stream, SidecarFiles& sidecars) {
  bool result = false;
  bool anyLoaded = false;
  ClipDataList = std::make_unique<std::vector<std::unique_ptr<TClipData>>>();
  std::unique_ptr<platform::FileStream> dataFile;
  if (stream == nullptr) {
    const std::string name = "D" + std::to_string(ItemNumber) + ".DAT";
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
    for (std::int32_t i = 0; i < ClipDataCount; ++i) {
      // At least 11 bytes must remain; otherwise no later pass reads anything either.
      if (stream->Position() >= stream->Size() - 10) break;
      auto item = std::make_unique<TClipData>(ItemNumber);
      result = item->LoadFromStream(ctx_, *stream, ItemNumber, sidecars);
      if (result) {
        anyLoaded = true;
        ClipDataList->push_back(std::move(item));
      }
    }
    if (dataFile) ctx_.stats.storeBytes += dataFile->Position();
  }
  // A clip is kept when any of its items loaded: a failing last item must not drop the others.
  return result || anyLoaded;
}

void TClipObj::ClearClipData() {
  if (ClipDataList) {
    try {
      ClipDataList->clear();
    } catch (const std::exception& e) {
      WriteLog(2, "TClipObj.ClearClipData", std::string("Error: ") + e.what());
    }
  }
  ClipDataList.reset();
}

}  // namespace qb
