#include "export/export_sink.h"

#include "export/clip_element.h"
#include "export/collection_element.h"

namespace qb {

void ExportSink::CollectionRead(const Collection& collection) { SaveCollectionToXml(ctx_, collection); }

void ExportSink::ClipRead(const Clip& clip) { SaveClipToXML(ctx_, clip); }

}  // namespace qb
