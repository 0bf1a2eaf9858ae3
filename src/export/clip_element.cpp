#include "export/clip_element.h"

#include <memory>

#include "export/encodings.h"
#include "export/export_context.h"
#include "export/item_data.h"
#include "export/png_text.h"
#include "image/images.h"
#include "model/clip.h"

namespace qb {

namespace {

std::unique_ptr<XmlElement> TextElement(std::string name, std::string text) {
  auto e = std::make_unique<XmlElement>();
  e->name = std::move(name);
  e->text = std::move(text);
  return e;
}

// The DATA text of an image item (held whole: the image is converted at once), empty when the
// item has no image of the kind its format selects.
std::string ImageItemData(const ExportContext& ctx, const ClipItem& item) {
  if (item.format == kFormatBitmap && item.bitmap) {
    return BitmapToPngBase64(*item.bitmap, ctx.imageThreads);
  }
  if (item.format == kFormatMetafilePict && item.metafile) {
    const auto bytes = image::MetafileToBytes(*item.metafile);
    return Base64Encode(bytes.data(), bytes.size());
  }
  return {};
}

// One ClipData element, written into the open Clip element. An error of an image conversion
// leaves the ClipData written with its FORMATNAME and an empty DATA, and goes on.
void WriteClipData(ExportContext& ctx, const ClipItem& item) {
  ExportDocument& doc = ctx.doc;
  XmlElement d;
  d.name = "ClipData";
  d.children.push_back(TextElement(
      "FORMATNAME", item.formatName == "BITMAP" ? std::string("PNG") : ctx.codePage.ToUtf8(item.formatName)));
  const bool imageFormat = item.format == kFormatBitmap || item.format == kFormatMetafilePict;
  if (!imageFormat && item.dataBlock) {
    const DataBlock& block = *item.dataBlock;
    doc.OpenWritten(static_cast<const XmlElement&>(d));
    doc.WriteProducedChild("DATA", [&](const TextPieceEmit& emit) {
      if (item.format == kFormatText) {
        ProduceTextItemData(block, emit);
      } else {
        ProduceBinaryItemData(block, emit);
      }
    });
    doc.CloseWritten();
    return;
  }
  std::string data;
  try {
    data = ImageItemData(ctx, item);
  } catch (...) {
    d.children.push_back(TextElement("DATA", {}));
    doc.WriteChild(d);
    throw;
  }
  d.children.push_back(TextElement("DATA", std::move(data)));
  doc.WriteChild(d);
}

}  // namespace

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
  if (!clip.items || clip.items->empty()) return;
  // The ClipData elements are written one by one and never held as a tree together.
  doc.OpenWritten(c);
  try {
    for (const auto& item : *clip.items) WriteClipData(ctx, *item);
  } catch (...) {
    // What was written stays, as a complete element: the Clip is ended where the error came.
    while (doc.WritingOpen()) doc.CloseWritten();
    throw;
  }
  doc.CloseWritten();
}

}  // namespace qb
