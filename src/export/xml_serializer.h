// The writer of the export text: the exact bytes of each sealed element (two spaces of indent a
// level, CR LF line ends, the short form of an empty element, entities for special characters),
// appended to the body, with a record of where the elements end for the save's progress events.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "export/chunked_buffer.h"
#include "export/element_ends.h"
#include "export/xml_tree.h"

namespace qb {

class XmlSerializer {
 public:
  // Appends an element below the root and the CR LF after it.
  void AppendRootChild(const XmlElement& element);
  // Called after each chunk's worth of a text longer than a chunk, so that the filled chunks can
  // be taken and written while the rest of the text is appended.
  void OnLongTextProgress(std::function<void()> hook) { onLongText_ = std::move(hook); }

  // Every byte the body ever held, taken chunks included.
  std::size_t Size() const { return body_.Size(); }
  std::vector<ChunkedBuffer::Chunk> TakeFilled() { return body_.TakeFilled(); }
  std::vector<ChunkedBuffer::Chunk> TakeAll() { return body_.TakeAll(); }
  // Where the appended elements end, in the order of the file.
  ElementEnds& Ends() { return ends_; }

  // The declaration, its CR LF and the root's start tag with its text, and a CR LF after that
  // when the root has children.
  static std::string Prefix(const XmlElement& root, std::string_view encoding, bool hasChildren);
  static std::string EndTag(const XmlElement& root);

 private:
  void Serialise(const XmlElement& e, int level);
  void AppendText(std::string_view text);

  ChunkedBuffer body_;
  ElementEnds ends_;
  std::function<void()> onLongText_;
};

}  // namespace qb
