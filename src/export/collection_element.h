// The Collection element: a collection's title, identity, parent and settings.
#pragma once

namespace qb {

struct ExportContext;
struct TClipColl;

void SaveCollectionToXml(ExportContext& ctx, const TClipColl& coll);

}  // namespace qb
