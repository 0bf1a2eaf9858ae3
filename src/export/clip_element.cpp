#include "export/clip_element.h"

#include <cstring>

#include "export/encodings.h"
#include "export/export_context.h"
#include "export/png_text.h"
#include "image/images.h"
#include "model/clip.h"

namespace qb {

std::string TextItemData(const DataBlock& block) {
  // The text ends at the first byte 0, or with the block.
  const auto* first = block.bytes.data();
  const void* nul = block.bytes.empty() ? nullptr : std::memchr(first, 0, block.bytes.size());
  const std::size_t n = nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - first)
                                       : block.bytes.size();
  return PercentEncode(std::string_view(reinterpret_cast<const char*>(first), n));
}

std::string BinaryItemData(const DataBlock& block) {
  // The exact bytes, zeros included: replacing them would corrupt every binary format.
  return Base64Encode(block.bytes.data(), block.bytes.size());
}

void SaveClipToXML(ExportContext& ctx, const Clip& clip) {
  ctx.AppendLine(" Saving CLIP [" + clip.title + "] to XML");
  ExportDocument& doc = ctx.doc;
  XmlElement& c = doc.AddElement(doc.Root(), "Clip");
  doc.SetTextChild(c, "TITLE", PercentEncode(clip.title));
  doc.SetTextChild(c, "ID", GuidToText(clip.id));
  doc.SetTextChild(c, "COLLID", GuidToText(clip.collId));
  doc.SetTextChild(c, "CREATOR", ctx.codePage.ToUtf8(clip.creator));
  doc.SetTextChild(c, "TIMESTAMP", FormatXmlDateTime(clip.timestamp, ctx.clock.Zone()));
  doc.SetTextChild(c, "SOURCEURL", PercentEncode(clip.sourceUrl));
  doc.SetIntegerChild(c, "LOCALE", clip.locale);
  doc.SetIntegerChild(c, "ICONS", clip.icons);
  if (!clip.items) return;
  for (const auto& item : *clip.items) {
    XmlElement& d = doc.AddElement(c, "ClipData");
    doc.SetTextChild(d, "FORMATNAME", item->formatName == "BITMAP" ? std::string("PNG") : ctx.codePage.ToUtf8(item->formatName));
    doc.AddElement(d, "DATA");
    std::string data;
    switch (item->format) {
      case kFormatText:
        if (item->dataBlock) data = TextItemData(*item->dataBlock);
        break;
      case kFormatBitmap:
        if (item->bitmap) data = BitmapToPngBase64(*item->bitmap, ctx.imageThreads);
        break;
      case kFormatMetafilePict:
        if (item->metafile) {
          const auto bytes = image::MetafileToBytes(*item->metafile);
          data = Base64Encode(bytes.data(), bytes.size());
        }
        break;
      default:
        if (item->dataBlock) data = BinaryItemData(*item->dataBlock);
        break;
    }
    if (!data.empty()) doc.SetTextChild(d, "DATA", std::move(data));
  }
}

}  // namespace qb
