// The Clip element: a clip's values and one ClipData element per clipboard format.
#pragma once
#include <string>

namespace qb {

struct ExportContext;
struct TClipObj;
struct TDataBlock;

void SaveClipToXML(ExportContext& ctx, const TClipObj& clip);

// The DATA text of an item by its format (empty when the item has no data of that kind).
std::string TextItemData(const TDataBlock& block);
std::string BinaryItemData(const TDataBlock& block);

}  // namespace qb
