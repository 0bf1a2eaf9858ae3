/*
 * Body text gathers in the serializer and leaves it through Flush, which runs after the writing
 * calls and from inside the serializer's handlers, but does so only once StreamTo has set a sink
 * factory. The first chunks to come out open the sink and put the prefix ahead of themselves. Save
 * then waits for the sink, confirms that the prefix still holds, raises the events and adds the
 * root's end tag. The serializer's size, writtenNodes_ and openNames_ must stay in step, as marks
 * record and restore them together. An error in opening the sink or cutting it back is held in
 * streamError_ until Save.
 */
#include "export/export_document.h"

#include <stdexcept>

namespace qb {

namespace {

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

ExportDocument::ExportDocument(std::string rootName) : tree_(std::move(rootName), *this) {
  // The handlers keep a pointer to this document, so it must stay at one address, which the
  // deleted copying ensures.
  serializer_.SetPieceHandler([this] {
    if (openSink_) Flush(false);
  });
  // A long text (a large image's DATA) is written as it is appended, not copied whole first.
  serializer_.OnLongTextProgress([this] {
    if (openSink_) Flush(false);
  });
}

namespace {
// Counts the element itself too: one with two childless children gives 3.
std::int64_t NodesOf(const XmlElement& e) {
  std::int64_t n = 1;
  for (const auto& c : e.children) n += NodesOf(*c);
  return n;
}
}  // namespace

void ExportDocument::OpenWritten(XmlElement& newestBelowRoot) {
  if (WritingOpen()) throw std::logic_error("an element is open for writing already");
  if (tree_.Root().children.empty() || tree_.Root().children.back().get() != &newestBelowRoot) {
    throw std::logic_error("only the newest element below the root can be written open");
  }
  // Taken out of the tree first, or sealing the newest element would write it a second time. It
  // dies at the end of this call, so the caller's reference is dead afterwards.
  const std::unique_ptr<XmlElement> element = tree_.DetachNewest();
  OpenWritten(static_cast<const XmlElement&>(*element));
}

void ExportDocument::OpenWritten(const XmlElement& child) {
  if (child.children.empty()) throw std::logic_error("an element written open needs children");
  // The level is the number of open elements plus one, taken before the name is pushed: 1 for a
  // child of the root, 2 inside one open element.
  serializer_.OpenElement(child, static_cast<int>(openNames_.size()) + 1);
  openNames_.push_back(child.name);
  writtenNodes_ += NodesOf(child);
  if (openSink_) Flush(false);
}

void ExportDocument::WriteChild(const XmlElement& child) {
  if (!WritingOpen()) throw std::logic_error("no element is open for writing");
  serializer_.AppendElement(child, static_cast<int>(openNames_.size()) + 1);
  writtenNodes_ += NodesOf(child);
  if (openSink_) Flush(false);
}

void ExportDocument::WriteProducedChild(std::string_view name, const TextProducer& produce) {
  if (!WritingOpen()) throw std::logic_error("no element is open for writing");
  serializer_.AppendProducedElement(name, static_cast<int>(openNames_.size()) + 1, produce);
  writtenNodes_ += 1;
  if (openSink_) Flush(false);
}

void ExportDocument::WritePercentEncodedChild(std::string_view name,
                                              const TextProducer& produceBytes) {
  if (!WritingOpen()) throw std::logic_error("no element is open for writing");
  serializer_.AppendPercentEncodedElement(name, static_cast<int>(openNames_.size()) + 1,
                                          produceBytes);
  writtenNodes_ += 1;
  if (openSink_) Flush(false);
}

void ExportDocument::CloseWritten() {
  if (!WritingOpen()) throw std::logic_error("no element is open for writing");
  const std::string name = std::move(openNames_.back());
  openNames_.pop_back();
  // The name is popped first, so the end tag gets the same level as its start tag did.
  serializer_.CloseElement(name, static_cast<int>(openNames_.size()) + 1);
  if (openSink_) Flush(false);
}

void ExportDocument::Mark() {
  // The names are copied whole, since elements open now may be closed after the mark and must then
  // be open again after a rollback. The serializer's own mark is pushed and popped alongside,
  // keeping both stacks equally deep.
  marks_.push_back(WrittenMark{serializer_.Size(), writtenNodes_, openNames_});
  serializer_.PushMark();
}

void ExportDocument::Unmark() {
  if (marks_.empty()) throw std::logic_error("no mark is set");
  marks_.pop_back();
  serializer_.PopMark();
}

void ExportDocument::RollBack() {
  if (marks_.empty()) throw std::logic_error("no mark is set");
  WrittenMark mark = std::move(marks_.back());
  marks_.pop_back();
  writtenNodes_ = mark.nodes;
  openNames_ = std::move(mark.openNames);
  if (serializer_.RollBack(mark.body) || !stream_ || streamError_) return;
  // Part of what is cut away went to the file already.
  try {
    // Body sizes leave out the prefix, but the file begins with it: a 60-byte prefix and a mark at
    // body byte 1000 cut the file to 1060.
    stream_->CutTo(static_cast<std::int64_t>(streamedPrefix_.size() + mark.body));
  } catch (...) {
    streamError_ = std::current_exception();
  }
}

ExportDocument::~ExportDocument() = default;

void ExportDocument::Seal(const XmlElement& element) {
  serializer_.AppendRootChild(element);
  if (openSink_) Flush(false);
}

void ExportDocument::Flush(bool all) {
  // Chunks are taken out before the error is looked at, so after a failure they are dropped here
  // and do not pile up in memory.
  std::vector<ChunkedBuffer::Chunk> chunks = all ? serializer_.TakeAll() : serializer_.TakeFilled();
  if (chunks.empty() || streamError_) return;
  if (!stream_) {
    try {
      std::unique_ptr<OutputSink> sink = openSink_();
      streamedPrefix_ = XmlSerializer::Prefix(tree_.Root(), encoding_, true);
      sink->Write(streamedPrefix_);
      // Kept only once the prefix is written; if that fails, the local sink is destroyed and
      // stream_ stays null.
      stream_ = std::move(sink);
    } catch (...) {
      streamError_ = std::current_exception();
      return;
    }
  }
  for (auto& c : chunks) stream_->Enqueue(std::move(c));
}

void ExportDocument::Raise(std::int64_t bytes) {
  if (progress_) progress_(*this, bytes);
}

void ExportDocument::RaiseElementEvents(std::int64_t base, std::uint64_t written) {
  // Ends are counted from the start of the body, so the base moves them to file positions: an end
  // at 500 behind a 60-byte prefix is reported as 560.
  serializer_.Ends().ReportUpTo(
      written, [&](std::uint64_t end) { Raise(base + static_cast<std::int64_t>(end)); });
}

void ExportDocument::SaveDocument() {
  if (!openSink_) throw std::logic_error("the export file was not begun");
  try {
    Save();
  } catch (...) {
    stream_.reset();  // a failed save leaves no temporary behind, also while the document lives on
    throw;
  }
}

void ExportDocument::Save() {
  if (WritingOpen()) throw std::logic_error("an element is still open for writing");
  if (Marked()) throw std::logic_error("a mark is still set");
  // The last root child is still a tree here; it must be sealed before the final flush to be part
  // of the file.
  tree_.SealNewest();
  Flush(true);
  if (streamError_) std::rethrow_exception(streamError_);
  const std::string prefix =
      XmlSerializer::Prefix(tree_.Root(), encoding_, tree_.HasSealed() || writtenNodes_ > 0);
  if (!stream_) {
    // A document without children fills no part before the save: the file is begun now.
    std::unique_ptr<OutputSink> sink = openSink_();
    sink->Write(prefix);
    streamedPrefix_ = prefix;
    stream_ = std::move(sink);
  }
  // Just past the declaration's closing mark: in "<?xml?>" it is found at 5, giving 7.
  const auto declaration = static_cast<std::int64_t>(prefix.find("?>") + 2);
  // The text is in the file already; what is left is to wait for it and raise the events.
  stream_->Drain();
  // The prefix went out with the first chunk, so an encoding or root attribute changed since then
  // would be missing from the file.
  if (prefix != streamedPrefix_)
    throw std::logic_error("the declaration changed after the export file was begun");
  // Held locally from here on, so an exception from a progress handler destroys the sink before it
  // is committed.
  std::unique_ptr<OutputSink> out = std::move(stream_);
  Raise(0);
  Raise(declaration);
  RaiseElementEvents(static_cast<std::int64_t>(prefix.size()), serializer_.Size());
  out->Write(XmlSerializer::EndTag(tree_.Root()));
  Raise(out->Written());
  out->Write(kCrLf);
  Raise(out->Written());
  out->Commit();
}

}  // namespace qb
