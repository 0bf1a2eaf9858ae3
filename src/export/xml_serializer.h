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
#include "export/written_digests.h"
#include "export/xml_tree.h"

namespace qb {

// A text made in pieces: calls emit with each piece, in order.
using TextProducer = std::function<void(const std::function<void(std::string_view)>& emit)>;

class XmlSerializer {
 public:
  // Appends an element below the root and the CR LF after it.
  void AppendRootChild(const XmlElement& element);
  // Called after each chunk's worth of a text longer than a chunk, so that the filled chunks can
  // be taken and written while the rest of the text is appended.
  void OnLongTextProgress(std::function<void()> hook) { onLongText_ = std::move(hook); }

  // An element written while its children are still coming, at its level (1: below the root):
  // its start tag, its text and the children it holds now, each with the CR LF after it. It must
  // have children, and ends with CloseElement.
  void OpenElement(const XmlElement& element, int level);
  // A complete element and the CR LF after it.
  void AppendElement(const XmlElement& element, int level);
  // An element without children whose text comes in pieces (escaped as they come), and the CR LF
  // after it; the short form when no piece holds a byte.
  void AppendProducedElement(std::string_view name, int level, const TextProducer& produce);
  // The same for a text that is the percent encoding of bytes that come in pieces: each piece is
  // encoded straight into the body (the encoding needs no entities).
  void AppendPercentEncodedElement(std::string_view name, int level,
                                   const TextProducer& produceBytes);
  // The end tag of an open element and the CR LF after it.
  void CloseElement(std::string_view name, int level);
  // Called after each piece of a produced text, so filled chunks can be handed on while a long
  // text is still being made.
  void SetPieceHandler(std::function<void()> handler) { onPiece_ = std::move(handler); }

  // Tells digests of every element and text below the root from now on (none: nobody).
  void KeepDigests(WrittenDigests* digests) { digests_ = digests; }

  // Every byte the body ever held, taken chunks included.
  std::size_t Size() const { return body_.Size(); }
  std::vector<ChunkedBuffer::Chunk> TakeFilled() { return body_.TakeFilled(); }
  std::vector<ChunkedBuffer::Chunk> TakeAll() { return body_.TakeAll(); }
  // Marks where the body stands, so that what follows can be cut away again; marks nest.
  void PushMark() {
    ends_.PushMark();
    if (digests_ != nullptr) digests_->PushMark();
  }
  // Forgets the newest mark; what follows it stays.
  void PopMark() {
    ends_.PopMark();
    if (digests_ != nullptr) digests_->PopMark();
  }
  // Cuts the body back to `size`, where it stood at the newest mark, and drops the mark. False:
  // bytes already taken were cut, which whoever took them must drop too.
  bool RollBack(std::size_t size) {
    ends_.RollBack();
    if (digests_ != nullptr) digests_->RollBack();
    return body_.CutTo(size);
  }
  // Where the appended elements end, in the order of the file.
  ElementEnds& Ends() { return ends_; }

  // The declaration, its CR LF and the root's start tag with its text, and a CR LF after that
  // when the root has children.
  static std::string Prefix(const XmlElement& root, std::string_view encoding, bool hasChildren);
  static std::string EndTag(const XmlElement& root);

 private:
  void Serialise(const XmlElement& e, int level);
  // The indent, "<", the name and the attributes of an element's start tag, not yet closed.
  void AppendStartTagOpen(const XmlElement& e, const std::string& indent);
  void AppendText(std::string_view text);
  template <typename AppendPiece>
  void AppendPiecewise(std::string_view name, int level, const TextProducer& produce,
                       AppendPiece appendPiece, bool percentEncoded);
  void AppendPercentEncoded(std::string_view bytes);

  ChunkedBuffer body_;
  ElementEnds ends_;
  std::function<void()> onPiece_;
  std::function<void()> onLongText_;
  WrittenDigests* digests_ = nullptr;
};

}  // namespace qb
