#include "export/clip_element.h"

#include <algorithm>
#include <future>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "common/errors.h"
#include "export/base64_sink.h"
#include "export/encodings.h"
#include "export/export_context.h"
#include "export/item_data.h"
#include "export/pixel_digest.h"
#include "export/png_text.h"
#include "image/images.h"
#include "model/clip.h"
#include "model/clip_item.h"

namespace qb {

namespace {

std::unique_ptr<XmlElement> TextElement(std::string name, std::string text) {
  auto e = std::make_unique<XmlElement>();
  e->name = std::move(name);
  e->text = std::move(text);
  return e;
}

bool ImageFormat(const ClipItem& item) {
  return item.format == kFormatBitmap || item.format == kFormatMetafilePict;
}

// The DATA text of an image item, in pieces; nothing when the item has no image of the kind its
// format selects.
void ProduceImageItemData(const ExportContext& ctx, const ClipItem& item,
                          const TextPieceEmit& emit) {
  if (item.format == kFormatBitmap && item.bitmap) {
    if (ctx.digests == nullptr) {
      ProducePngText(*item.bitmap, ctx.imageThreads, emit, ctx.imageWorkers);
    } else {
      // The digest of the pixels for the export's check, made beside the encoding.
      std::future<std::uint32_t> pixels =
          std::async(std::launch::async, [&item] { return PixelDigest(*item.bitmap); });
      ProducePngText(*item.bitmap, ctx.imageThreads, emit, ctx.imageWorkers);
      ctx.digests->Image(pixels.get());
    }
  } else if (item.format == kFormatMetafilePict && item.metafile) {
    // The Base64 of the metafile's file form, a piece of it at a time.
    Base64Sink pieces(emit);
    image::MetafileToBytes(*item.metafile, kBase64PieceBytes, pieces);
    pieces.Finish();
  }
}

// Whether the DATA is a metafile whose bytes are read from its file while it is written.
bool StoredMetafileData(const ClipItem& item) {
  return item.format == kFormatMetafilePict && item.metafile && item.metafile->file;
}

// Whether the item's data is read from its file while it is written: a failure of that read takes
// the item back whole rather than leave an empty DATA.
bool ReadWhileWritten(const ClipItem& item) {
  return (!ImageFormat(item) && item.dataBlock) || StoredMetafileData(item);
}

// The ClipData element without its DATA.
XmlElement ClipDataStart(const ExportContext& ctx, const ClipItem& item) {
  XmlElement d;
  d.name = "ClipData";
  d.children.push_back(TextElement("FORMATNAME", item.formatName == "BITMAP"
                                                     ? std::string("PNG")
                                                     : ctx.codePage.ToUtf8(item.formatName)));
  return d;
}

}  // namespace

void ClipElementWriter::Begin(const Clip& clip) {
  if (clip_ != nullptr) End(false);  // a clip never ended leaves nothing
  clip_ = &clip;
}

void ClipElementWriter::StartClip() {
  ExportDocument& doc = ctx_.doc;
  XmlElement& c = AddClipValues();
  if (doc.Marked()) throw std::logic_error("the clip's mark would nest in another");
  // After the element before it was written out by adding this one: the clip starts here.
  doc.Mark();
  open_ = true;
  doc.OpenWritten(c);
}

XmlElement& ClipElementWriter::AddClipValues() {
  ExportDocument& doc = ctx_.doc;
  const Clip& clip = *clip_;
  XmlElement& c = doc.AddElement(doc.Root(), "Clip");
  doc.SetTextChild(c, "TITLE", PercentEncode(clip.title));
  doc.SetTextChild(c, "ID", GuidToText(clip.id));
  doc.SetTextChild(c, "COLLID", GuidToText(clip.collId));
  doc.SetTextChild(c, "CREATOR", ctx_.codePage.ToUtf8(clip.creator));
  doc.SetTextChild(c, "TIMESTAMP", FormatXmlDateTime(clip.timestamp, ctx_.clock.Zone()));
  doc.SetTextChild(c, "SOURCEURL", PercentEncode(clip.sourceUrl));
  doc.SetIntegerChild(c, "LOCALE", clip.locale);
  doc.SetIntegerChild(c, "ICONS", clip.icons);
  return c;
}

void ClipElementWriter::Item(const ClipItem& item) {
  if (clip_ == nullptr) throw std::logic_error("an item without a clip begun");
  ExportDocument& doc = ctx_.doc;
  if (itemMarked_) {
    doc.Unmark();
    itemMarked_ = false;
  }
  if (!open_) StartClip();
  doc.Mark();
  itemMarked_ = true;
  try {
    WriteItem(item);
  } catch (const InOutError& e) {
    if (!ReadWhileWritten(item)) FailItem(item, e.what());
    // The payload failed to read: nothing of the item stays, and the reader leaves it out.
    doc.RollBack();
    itemMarked_ = false;
    throw;
  } catch (const InvalidImageError& e) {
    if (!StoredMetafileData(item)) FailItem(item, e.what());
    // The metafile's file was cut short since it was loaded: as when its load found it so.
    doc.RollBack();
    itemMarked_ = false;
    throw;
  } catch (const std::exception& e) {
    FailItem(item, e.what());
  } catch (...) {
    FailItem(item, "unknown error");
  }
}

void ClipElementWriter::WriteItem(const ClipItem& item) {
  ExportDocument& doc = ctx_.doc;
  doc.OpenWritten(static_cast<const XmlElement&>(ClipDataStart(ctx_, item)));
  if (!ImageFormat(item) && item.dataBlock) {
    const DataBlock& block = *item.dataBlock;
    if (item.format == kFormatText) {
      doc.WritePercentEncodedChild(
          "DATA", [&](const TextPieceEmit& emit) { ProduceTextItemBytes(block, emit); });
    } else {
      doc.WriteProducedChild(
          "DATA", [&](const TextPieceEmit& emit) { ProduceBinaryItemData(block, emit); });
    }
  } else {
    doc.WriteProducedChild(
        "DATA", [&](const TextPieceEmit& emit) { ProduceImageItemData(ctx_, item, emit); });
  }
  doc.CloseWritten();
}

void ClipElementWriter::FailItem(const ClipItem& item, const std::string& cause) {
  // What was written of the item is taken back; it stays as its FORMATNAME and an empty DATA.
  ExportDocument& doc = ctx_.doc;
  doc.RollBack();
  doc.Mark();
  XmlElement d = ClipDataStart(ctx_, item);
  d.children.push_back(TextElement("DATA", {}));
  doc.WriteChild(d);
  throw ConversionError(cause);
}

void ClipElementWriter::DropItem() {
  if (!itemMarked_) return;  // the item was not written
  ctx_.doc.RollBack();
  itemMarked_ = false;
}

void ClipElementWriter::End(bool kept) {
  if (clip_ == nullptr) throw std::logic_error("no clip begun");
  ExportDocument& doc = ctx_.doc;
  if (itemMarked_) doc.Unmark();
  itemMarked_ = false;
  if (!kept) {
    if (open_) doc.RollBack();
    Reset();
    return;
  }
  ctx_.AppendLine(" Saving CLIP [" + clip_->title + "] to XML");
  if (!open_) {
    AddClipValues();  // a clip kept without an item written: its values alone
    Reset();
    return;
  }
  doc.Unmark();
  while (doc.WritingOpen()) doc.CloseWritten();
  Reset();
}

void ClipElementWriter::Reset() {
  clip_ = nullptr;
  open_ = false;
  itemMarked_ = false;
}

}  // namespace qb
