// The Clip element: a clip's values and one ClipData element per clipboard format.
#pragma once
#include <string>

namespace qb {

struct ExportContext;
struct Clip;
struct DataBlock;

void SaveClipToXML(ExportContext& ctx, const Clip& clip);

// The DATA text of an item by its format (empty when the item has no data of that kind).
std::string TextItemData(const DataBlock& block);
std::string BinaryItemData(const DataBlock& block);

}  // namespace qb
