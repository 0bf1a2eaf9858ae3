#include "export/collection_element.h"

#include "export/encodings.h"
#include "export/export_context.h"
#include "model/clip_coll.h"

namespace qb {

void SaveCollectionToXml(ExportContext& ctx, const TClipColl& c) {
  ctx.AppendLine("Saving COLL [" + c.Title + "] to XML");
  ExportDocument& doc = ctx.doc;
  XmlElement& e = doc.AddElement(doc.Root(), "Collection");
  doc.SetTextChild(e, "TITLE", PercentEncode(c.Title));
  doc.SetTextChild(e, "ID", GuidToText(c.ID));
  doc.SetTextChild(e, "PARENT", GuidToText(c.ParentID));
  doc.SetIntegerChild(e, "LMTYPE", c.LMType);
  doc.SetIntegerChild(e, "LISTTYPE", c.ListType);
  doc.SetIntegerChild(e, "ILINDEX", c.ILIndex);
  doc.SetIntegerChild(e, "RETENTIONLIMIT", c.RetentionLimit);
  doc.SetIntegerChild(e, "NEWCLIPSGO", c.NewClipsGo);
  doc.SetIntegerChild(e, "ACCEPTNEWCLIPS", c.AcceptNewClips);
  doc.SetIntegerChild(e, "ACCEPTDUPLICATES", c.AcceptDuplicates);
  doc.SetIntegerChild(e, "SORTCOLUMN", c.SortColumn);
  doc.SetIntegerChild(e, "SORTASCENDING", c.SortAscending);
  doc.SetIntegerChild(e, "SORTKEY", c.SortKey);
  doc.SetIntegerChild(e, "FAVORITE", c.Favorite);
}

}  // namespace qb
