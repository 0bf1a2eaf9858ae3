// The Collection element: a collection's title, identity, parent and settings.
#pragma once

namespace qb {

struct ImportContext;
class TClipColl;

void SaveCollectionToXml(ImportContext& ctx, const TClipColl& coll);

}  // namespace qb
