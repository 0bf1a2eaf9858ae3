/*
 * A collection is complete in one call, while a clip's state lives in clip_ between calls.
 */
#include "export/export_sink.h"

#include "export/collection_element.h"

namespace qb {

void ExportSink::CollectionRead(const Collection& collection) {
  SaveCollectionToXml(ctx_, collection);
}

}  // namespace qb
