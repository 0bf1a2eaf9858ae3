#include "export/clip_element.h"

#include <cstring>

#include "export/encodings.h"
#include "export/images.h"
#include "reader/clip_obj.h"
#include "reader/import_context.h"

namespace qb {

std::string TextItemData(const TDataBlock& block) {
  // The text ends at the first byte 0; the block's zero tail, if any, is such a byte.
  const auto* first = block.bytes.data();
  const void* nul = block.bytes.empty() ? nullptr : std::memchr(first, 0, block.bytes.size());
  const std::size_t n = nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - first)
                                       : block.bytes.size();
  return PercentEncode(std::string_view(reinterpret_cast<const char*>(first), n));
}

std::string BinaryItemData(const TDataBlock& block) {
  // The exact bytes, zeros included: replacing them would corrupt every binary format.
  const std::size_t held = block.bytes.size();
  if (block.size == held) return Base64Encode(block.bytes.data(), held);
  std::string out(Base64Length(static_cast<std::size_t>(block.size)), 'A');
  const std::size_t whole = held / 3 * 3;
  Base64EncodeInto(block.bytes.data(), whole, out.data());
  // The last held bytes share a group with the first zeros of the tail; the rest of the tail is
  // zero groups, "AAAA" each, already in place, and the final group carries the padding.
  const std::uint8_t group[3] = {held > whole ? block.bytes[whole] : std::uint8_t{0},
                                 held > whole + 1 ? block.bytes[whole + 1] : std::uint8_t{0}, 0};
  const std::size_t groupLen = static_cast<std::size_t>(block.size) - whole < 3 ? static_cast<std::size_t>(block.size) - whole : 3;
  Base64EncodeInto(group, groupLen, out.data() + whole / 3 * 4);
  const std::size_t rest = static_cast<std::size_t>(block.size) % 3;
  if (rest != 0 && static_cast<std::size_t>(block.size) - whole > 3) {
    const std::uint8_t zeros[2] = {0, 0};
    Base64EncodeInto(zeros, rest, out.data() + out.size() - 4);
  }
  return out;
}

void SaveClipToXML(ImportContext& ctx, const TClipObj& clip) {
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
          const auto png = BitmapToPng(*item->BitmapImage, ctx.imageThreads);
          data = Base64Encode(png.data(), png.size());
        }
        break;
      case kFormatMetafilePict:
        if (item->MetafileImage) {
          const auto bytes = MetafileToBytes(*item->MetafileImage);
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
