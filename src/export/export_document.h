// The export document: the XML tree of the export file and the writer of its exact bytes.
//
// Only the newest element below the root is held as a tree. When the next one is added, the
// earlier one is serialised into the document body, with the byte offset at which each of its
// elements ends (for the progress events of the save). So memory follows the size of the export
// text, and an element is never changed after a later sibling below the root was added.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/background_writer.h"
#include "export/chunked_buffer.h"
#include "export/temp_file.h"

namespace qb {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<std::unique_ptr<XmlElement>> children;
};

class ExportDocument {
 public:
  // bytes: how many bytes of the file were written when the event is raised.
  using ProgressHandler = std::function<void(ExportDocument&, std::int64_t bytes)>;

  explicit ExportDocument(std::string rootName);

  XmlElement& Root() { return root_; }
  void SetProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }

  void AddAttribute(XmlElement& element, std::string name, std::string text);
  XmlElement& AddElement(XmlElement& parent, std::string name);
  // Sets the text of the parent's first child of that name (ASCII letter case aside), appending
  // the child when there is none.
  void SetTextChild(XmlElement& parent, std::string_view name, std::string text);
  void SetIntegerChild(XmlElement& parent, std::string_view name, std::int32_t value);
  void SetEncoding(std::string encoding) { encoding_ = std::move(encoding); }

  // All elements below the given one, at every depth (the serialised ones too, for the root).
  std::int32_t CountNodes(const XmlElement& element) const;

  // Begins the export file while the document grows: each filled part of the text goes to a
  // temporary file beside the path at once, on a thread of its own, and is freed. The declaration
  // and the root's attributes must be final by then. SaveDocument(path) completes the file; a
  // document released without saving removes it. A write error is raised by SaveDocument.
  void StreamTo(std::string path) { streamPath_ = std::move(path); }

  // Writes the export file: into a temporary file in the same folder, renamed over the path when
  // complete, so a failed save leaves an earlier file as it was. Raises EFileError naming the
  // path and the system's reason; an error from the progress handler also removes the temporary.
  void SaveDocument(const std::string& path);

  // The serialised size of what the body holds so far (for tests and figures).
  std::size_t BodyBytes() const { return body_.Size(); }

 private:
  void SealNewest();
  void Serialise(const XmlElement& e, int level);
  std::string Prefix(bool hasChildren) const;  // declaration, CR LF, root start tag (and CR LF)
  void Raise(std::int64_t bytes);
  void Flush(bool all);
  void RaiseElementEvents(std::int64_t base);

  XmlElement root_;
  std::string encoding_;
  ProgressHandler progress_;
  ChunkedBuffer body_;                 // each sealed root child, followed by CR LF
  std::deque<std::uint64_t> ends_;     // body offset where each sealed element ends, in save order
  std::int64_t sealedNodes_ = 0;       // elements in the body

  std::string streamPath_;
  std::string streamedPrefix_;
  std::unique_ptr<TempFile> file_;            // declared before the writer that writes into it
  std::unique_ptr<BackgroundWriter> writer_;
  std::exception_ptr streamError_;
};

}  // namespace qb
