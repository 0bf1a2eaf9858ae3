// The export of what the reader hands over: each collection and each clip becomes its element
// below the root of the export document, at once and in the order they come; a clip's items are
// written as they come, and a clip or item the reader leaves out is taken back.
#pragma once
#include "export/clip_element.h"
#include "export/export_context.h"
#include "model/import_sink.h"

namespace qb {

// Catches nothing: an error of a writer goes on to the reader, as an error of that collection.
class ExportSink final : public ImportSink {
 public:
  explicit ExportSink(ExportContext ctx) : ctx_(ctx) {}
  ExportSink(const ExportSink&) = delete;
  ExportSink& operator=(const ExportSink&) = delete;

  void CollectionRead(const Collection& collection) override;
  void ClipBegun(const Clip& clip) override { clip_.Begin(clip); }
  void ClipItemRead(const ClipItem& item) override { clip_.Item(item); }
  void ClipItemDropped() override { clip_.DropItem(); }
  void ClipEnded(bool kept) override { clip_.End(kept); }

 private:
  ExportContext ctx_;
  ClipElementWriter clip_{ctx_};  // after the context it writes through
};

}  // namespace qb
