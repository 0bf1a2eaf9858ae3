// The Clip element: a clip's values and one ClipData element per clipboard format, written out as
// the items are handed over, one at a time, and taken back again when the clip is not kept.
#pragma once
#include <string>

namespace qb {

struct Clip;
struct ClipItem;
struct ExportContext;
struct XmlElement;

// Follows ImportSink's calls for a clip (see model/import_sink.h). The Clip element is begun with
// the first item; what is written of an item or a clip left out is cut away again (see
// ExportDocument::Mark), so the export holds exactly what it would hold had only the kept items
// been handed over after the reading.
class ClipElementWriter {
 public:
  explicit ClipElementWriter(ExportContext& ctx) : ctx_(ctx) {}  // the context outlives the writer

  // The clip stays as it is until End.
  void Begin(const Clip& clip);
  // Writes the item's ClipData. Raises an InOutError of the payload's read, or for a metafile
  // whose bytes stay in its file an InOutError or InvalidImageError of their read, after taking
  // back what was written of the item. Any other error of its conversion (an image that cannot be
  // read or encoded, memory that runs out) leaves the ClipData with its FORMATNAME and an empty
  // DATA and raises ConversionError with the cause; the clip's later items are written as ever.
  void Item(const ClipItem& item);
  // Takes back the item written last.
  void DropItem();
  // kept: the Clip element is ended; otherwise all of it is taken back.
  void End(bool kept);

 private:
  void StartClip();
  XmlElement& AddClipValues();
  void WriteItem(const ClipItem& item);
  [[noreturn]] void FailItem(const ClipItem& item, const std::string& cause);
  void Reset();

  ExportContext& ctx_;
  const Clip* clip_ = nullptr;
  bool open_ = false;        // the Clip element is begun, its mark set
  bool itemMarked_ = false;  // the item written last has a mark of its own
};

}  // namespace qb
