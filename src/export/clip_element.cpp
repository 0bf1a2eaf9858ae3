#include "export/clip_element.h"

#include <cstring>

#include "export/encodings.h"
#include "export/export_context.h"
#include "image/images.h"
#include "model/clip_obj.h"

namespace qb {

std::string TextItemData(const TDataBlock& block) {
  // The text ends at the first byte 0, or with the block.
  const auto* first = block.bytes.data();
  const void* nul = block.bytes.empty() ? nullptr : std::memchr(first, 0, block.bytes.size());
  const std::size_t n = nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - first)
                                       : block.bytes.size();
  return PercentEncode(std::string_view(reinterpret_cast<const char*>(first), n));
}

std::string BinaryItemData(const TDataBlock& block) {
  // The exact bytes, zeros included: replacing them would corrupt every binary format.
  return Base64Encode(block.bytes.data(), block.bytes.size());
}

void SaveClipToXML(ExportContext& ctx, const TClipObj& clip) {
  ctx.AppendLine(" Saving CLIP [" + clip.Title + "] to XML");
  ExportDocument& doc = ctx.doc;
  XmlElement& c = doc.AddElement(doc.Root(), "Clip");
  doc.SetTextChild(c, "TITLE", PercentEncode(clip.Title));
  doc.SetTextChild(c, "ID", GuidToText(clip.ID));
  doc.SetTextChild(c, "COLLID", GuidToText(clip.CollID));
  doc.SetTextChild(c, "CREATOR", ctx.codePage.ToUtf8(clip.Creator));
  doc.SetTextChild(c, "TIMESTAMP", FormatXmlDateTime(clip.Timestamp, ctx.clock.Zone()));
  doc.SetTextChild(c, "SOURCEURL", PercentEncode(clip.SourceURL));
  doc.SetIntegerChild(c, "LOCALE", clip.Locale);
  doc.SetIntegerChild(c, "ICONS", clip.Icons);
  if (!clip.ClipDataList) return;
  for (const auto& item : *clip.ClipDataList) {
    XmlElement& d = doc.AddElement(c, "ClipData");
    doc.SetTextChild(d, "FORMATNAME", item->FormatName == "BITMAP" ? std::string("PNG") : ctx.codePage.ToUtf8(item->FormatName));
    doc.AddElement(d, "DATA");
    std::string data;
    switch (item->Format) {
      case kFormatText:
        if (item->DataBlock) data = TextItemData(*item->DataBlock);
        break;
      case kFormatBitmap:
        if (item->BitmapImage) {
          const auto png = image::BitmapToPng(*item->BitmapImage, ctx.imageThreads);
          data = Base64Encode(png.data(), png.size());
        }
        break;
      case kFormatMetafilePict:
        if (item->MetafileImage) {
          const auto bytes = image::MetafileToBytes(*item->MetafileImage);
          data = Base64Encode(bytes.data(), bytes.size());
        }
        break;
      default:
        if (item->DataBlock) data = BinaryItemData(*item->DataBlock);
        break;
    }
    if (!data.empty()) doc.SetTextChild(d, "DATA", std::move(data));
  }
}

}  // namespace qb
