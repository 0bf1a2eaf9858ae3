// The export of what the reader hands over: each collection and each clip becomes its element
// below the root of the export document, at once and in the order they come.
#pragma once
#include "export/export_context.h"
#include "model/import_sink.h"

namespace qb {

// Catches nothing: an error of a writer goes on to the reader, as an error of that collection.
class ExportSink final : public ImportSink {
 public:
  explicit ExportSink(ExportContext ctx) : ctx_(ctx) {}

  void CollectionRead(const Collection& collection) override;
  void ClipRead(const Clip& clip) override;

 private:
  ExportContext ctx_;
};

}  // namespace qb
