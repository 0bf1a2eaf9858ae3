/*
 * Logs a collection's title and adds one Collection element under the document's root, with text
 * children for its title and identity and integer children for its settings.
 */
#include "export/collection_element.h"

#include "export/encodings.h"
#include "export/export_context.h"
#include "model/collection.h"

namespace qb {

void SaveCollectionToXml(ExportContext& ctx, const Collection& c) {
  ctx.AppendLine("Saving COLL [" + c.title + "] to XML");
  ExportDocument& doc = ctx.doc;
  // Adding an element writes out the one before it, so all children are set here before anything
  // else is added to the root.
  XmlElement& e = doc.AddElement(doc.Root(), "Collection");
  // The title is percent-encoded here, while the log line above takes it as it is held.
  doc.SetTextChild(e, "TITLE", PercentEncode(c.title));
  doc.SetTextChild(e, "ID", GuidToText(c.id));
  doc.SetTextChild(e, "PARENT", GuidToText(c.parentId));
  doc.SetIntegerChild(e, "LMTYPE", c.lmType);
  doc.SetIntegerChild(e, "LISTTYPE", c.listType);
  doc.SetIntegerChild(e, "ILINDEX", c.ilIndex);
  doc.SetIntegerChild(e, "RETENTIONLIMIT", c.retentionLimit);
  doc.SetIntegerChild(e, "NEWCLIPSGO", c.newClipsGo);
  doc.SetIntegerChild(e, "ACCEPTNEWCLIPS", c.acceptNewClips);
  doc.SetIntegerChild(e, "ACCEPTDUPLICATES", c.acceptDuplicates);
  doc.SetIntegerChild(e, "SORTCOLUMN", c.sortColumn);
  doc.SetIntegerChild(e, "SORTASCENDING", c.sortAscending);
  doc.SetIntegerChild(e, "SORTKEY", c.sortKey);
  doc.SetIntegerChild(e, "FAVORITE", c.favorite);
}

}  // namespace qb
