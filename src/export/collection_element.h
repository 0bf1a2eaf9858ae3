// The Collection element: a collection's title, identity, parent and settings.
#pragma once

namespace qb {

struct ExportContext;
struct Collection;

void SaveCollectionToXml(ExportContext& ctx, const Collection& coll);

}  // namespace qb
