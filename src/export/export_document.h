// The export document: the XML tree of the export file, the writer of its exact bytes and the
// sink they go to, put together, and the save with its progress events.
//
// Only the newest element below the root is held as a tree. When the next one is added, the
// earlier one is serialised into the document body, and where its elements end is noted in a
// record that does not grow with their number (for the progress events of the save: see
// ElementEnds). So memory follows the size of the export text, and an element is never changed
// after a later sibling below the root was added.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/output_sink.h"
#include "export/xml_serializer.h"
#include "export/xml_tree.h"

namespace qb {

class ExportDocument final : private ElementSealer {
 public:
  // bytes: how many bytes of the file are written by the event: up to the declaration's or the
  // element's end, or for an element ending in a body chunk before the last, up to that chunk's
  // end (see ElementEnds).
  using ProgressHandler = std::function<void(ExportDocument&, std::int64_t bytes)>;
  // Opens the sink the export file is written into; raises FileError.
  using SinkFactory = std::function<std::unique_ptr<OutputSink>()>;

  explicit ExportDocument(std::string rootName);
  ExportDocument(const ExportDocument&) = delete;
  ExportDocument& operator=(const ExportDocument&) = delete;
  ~ExportDocument();

  XmlElement& Root() { return tree_.Root(); }
  void SetProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }

  void AddAttribute(XmlElement& element, std::string name, std::string text) {
    tree_.AddAttribute(element, std::move(name), std::move(text));
  }
  XmlElement& AddElement(XmlElement& parent, std::string name) {
    if (&parent == &tree_.Root() && WritingOpen())
      throw std::logic_error("an element is still open for writing");
    if (&parent == &tree_.Root() && Marked()) throw std::logic_error("a mark is still set");
    return tree_.AddElement(parent, std::move(name));
  }
  // Sets the text of the parent's first child of that name (ASCII letter case aside), appending
  // the child when there is none.
  void SetTextChild(XmlElement& parent, std::string_view name, std::string text) {
    tree_.SetTextChild(parent, name, std::move(text));
  }
  void SetIntegerChild(XmlElement& parent, std::string_view name, std::int32_t value) {
    SetTextChild(parent, name, std::to_string(value));
  }
  void SetEncoding(std::string encoding) { encoding_ = std::move(encoding); }
  // Keeps digests of every element below the root from now on, for a check of the file.
  void KeepDigests(WrittenDigests* digests) { serializer_.KeepDigests(digests); }

  // All elements below the given one, at every depth (the serialised ones too, for the root).
  std::int32_t CountNodes(const XmlElement& element) const {
    return static_cast<std::int32_t>(tree_.CountNodes(element) +
                                     (&element == &tree_.Root() ? writtenNodes_ : 0));
  }

  // Writing an element below the root while its later children are made, so that they never have
  // to be held all at once. OpenWritten takes the newest element below the root as it stands (it
  // must have children) out of the tree and writes its start tag and children; then each
  // WriteChild, WriteProducedChild and nested OpenWritten / CloseWritten goes into the element
  // open last, and CloseWritten ends it. The bytes are those the tree would have given.
  void OpenWritten(XmlElement& newestBelowRoot);
  void OpenWritten(const XmlElement& child);
  void WriteChild(const XmlElement& child);
  // A child without children whose text comes in pieces; its short form when they hold nothing.
  void WriteProducedChild(std::string_view name, const TextProducer& produce);
  // The same, its text the percent encoding of the bytes produceBytes hands over in pieces.
  void WritePercentEncodedChild(std::string_view name, const TextProducer& produceBytes);
  void CloseWritten();
  // Whether an element is open for writing.
  bool WritingOpen() const { return !openNames_.empty(); }

  // Marks where the written text stands, so that what is written after it can be taken back:
  // RollBack cuts it away as if it had never been written (its bytes, nodes, element ends and
  // the elements opened or closed since), from the file too when it went there already. Marks
  // nest; Unmark and RollBack take the newest. Only what OpenWritten & co. write may lie after a
  // mark: no element is added below the root until the mark is gone.
  void Mark();
  // Keeps what was written after the newest mark and forgets the mark.
  void Unmark();
  // A write error met while the file is cut back is raised by SaveDocument.
  void RollBack();
  bool Marked() const { return !marks_.empty(); }

  // Begins the export file while the document grows: each filled part of the text goes to the
  // sink (opened once the first part is filled) at once, on a thread of its own, and is freed.
  // The declaration and the root's attributes must be final by then. SaveDocument completes the
  // file; a document released without saving removes it. A write error is raised by SaveDocument.
  void StreamTo(SinkFactory openSink) { openSink_ = std::move(openSink); }

  // Completes the export file begun by StreamTo: the sink's temporary is renamed over the export
  // file when complete, so a failed save leaves an earlier file as it was and no temporary.
  // Raises FileError naming the path and the system's reason; an error from the progress handler
  // also removes the temporary.
  void SaveDocument();

  // The serialised size of what the body holds so far (for tests and figures).
  std::size_t BodyBytes() const { return serializer_.Size(); }

 private:
  void Seal(const XmlElement& element) override;
  void Save();
  void Raise(std::int64_t bytes);
  void Flush(bool all);
  // The events of the elements written once the first `written` bytes of the body are.
  void RaiseElementEvents(std::int64_t base, std::uint64_t written);

  XmlTree tree_;
  XmlSerializer serializer_;  // each sealed root child, followed by CR LF
  SinkFactory openSink_;      // set by StreamTo
  std::string encoding_;
  ProgressHandler progress_;
  std::vector<std::string> openNames_;  // the elements open for writing, outermost first
  std::int64_t writtenNodes_ = 0;       // elements written by OpenWritten & co.
  struct WrittenMark {
    std::size_t body;    // the body's size
    std::int64_t nodes;  // writtenNodes_
    std::vector<std::string> openNames;
  };
  std::vector<WrittenMark> marks_;  // outermost first

  std::string streamedPrefix_;
  std::unique_ptr<OutputSink> stream_;  // the begun export file
  std::exception_ptr streamError_;
};

}  // namespace qb
