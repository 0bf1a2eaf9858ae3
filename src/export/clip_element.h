// The Clip element: a clip's values and one ClipData element per clipboard format.
#pragma once

namespace qb {

struct ExportContext;
struct Clip;

// The Clip element of a clip with items is written out before this returns, one ClipData at a
// time, so the items may be released as soon as it does.
void SaveClipToXML(ExportContext& ctx, const Clip& clip);

}  // namespace qb
