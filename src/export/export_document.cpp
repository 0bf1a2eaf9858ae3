#include "export/export_document.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "common/errors.h"
#include "export/xml_escape.h"
#include "platform/fs.h"

namespace qb {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::int32_t CountBelow(const XmlElement& e) {
  std::int32_t n = 0;
  for (const auto& c : e.children) n += 1 + CountBelow(*c);
  return n;
}

}  // namespace

ExportDocument::ExportDocument(std::string rootName) { root_.name = std::move(rootName); }

void ExportDocument::AddAttribute(XmlElement& element, std::string name, std::string text) {
  element.attributes.emplace_back(std::move(name), std::move(text));
}

XmlElement& ExportDocument::AddElement(XmlElement& parent, std::string name) {
  if (&parent == &root_) SealNewest();
  auto child = std::make_unique<XmlElement>();
  child->name = std::move(name);
  parent.children.push_back(std::move(child));
  return *parent.children.back();
}

void ExportDocument::SetTextChild(XmlElement& parent, std::string_view name, std::string text) {
  for (auto& c : parent.children) {
    if (SameNameIgnoringCase(c->name, name)) {
      c->text = std::move(text);
      return;
    }
  }
  AddElement(parent, std::string(name)).text = std::move(text);
}

void ExportDocument::SetIntegerChild(XmlElement& parent, std::string_view name, std::int32_t value) {
  SetTextChild(parent, name, std::to_string(value));
}

std::int32_t ExportDocument::CountNodes(const XmlElement& element) const {
  if (&element != &root_) return CountBelow(element);
  return static_cast<std::int32_t>(sealedNodes_ + CountBelow(root_));
}

void ExportDocument::SealNewest() {
  if (root_.children.empty()) return;
  Serialise(*root_.children.back(), 1);
  body_.Append(kCrLf);
  sealedNodes_ += 1 + CountBelow(*root_.children.back());
  root_.children.clear();
  if (!streamPath_.empty()) Flush(false);
}

void ExportDocument::Flush(bool all) {
  std::vector<ChunkedBuffer::Chunk> chunks = all ? body_.TakeAll() : body_.TakeFilled();
  if (chunks.empty() || streamError_) return;
  if (!writer_) {
    try {
      file_ = std::make_unique<TempFile>(streamPath_);
      streamedPrefix_ = Prefix(true);
      file_->Write(streamedPrefix_);
      writer_ = std::make_unique<BackgroundWriter>(*file_);
    } catch (...) {
      streamError_ = std::current_exception();
      file_.reset();
      return;
    }
  }
  for (auto& c : chunks) writer_->Enqueue(std::move(c));
}

void ExportDocument::Serialise(const XmlElement& e, int level) {
  const std::string indent(static_cast<std::size_t>(2 * level), ' ');
  body_.Append(indent);
  body_.Append('<');
  body_.Append(e.name);
  for (const auto& [name, value] : e.attributes) {
    body_.Append(' ');
    body_.Append(name);
    body_.Append("=\"");
    AppendEscaped(body_, value);
    body_.Append('"');
  }
  if (!e.children.empty()) {
    body_.Append('>');
    AppendEscaped(body_, e.text);
    body_.Append(kCrLf);
    for (const auto& c : e.children) {
      Serialise(*c, level + 1);
      body_.Append(kCrLf);
    }
    body_.Append(indent);
    body_.Append("</");
    body_.Append(e.name);
    body_.Append('>');
  } else if (!e.text.empty()) {
    body_.Append('>');
    AppendEscaped(body_, e.text);
    body_.Append("</");
    body_.Append(e.name);
    body_.Append('>');
  } else {
    body_.Append("/>");
  }
  ends_.push_back(body_.Size());
}

std::string ExportDocument::Prefix(bool hasChildren) const {
  std::string p = "<?xml version=\"1.0\" encoding=\"" + XmlEscape(encoding_) + "\"?>\r\n<" + root_.name;
  for (const auto& [name, value] : root_.attributes) p += " " + name + "=\"" + XmlEscape(value) + "\"";
  p += ">" + XmlEscape(root_.text);
  if (hasChildren) p += "\r\n";
  return p;
}

void ExportDocument::Raise(std::int64_t bytes) {
  if (progress_) progress_(*this, bytes);
}

void ExportDocument::RaiseElementEvents(std::int64_t base) {
  for (const std::uint64_t end : ends_) Raise(base + static_cast<std::int64_t>(end));
}

void ExportDocument::SaveDocument(const std::string& path) {
  if (!streamPath_.empty() && path != streamPath_) {
    throw std::logic_error("the export file was begun under another name");
  }
  SealNewest();
  const bool hasChildren = sealedNodes_ > 0;
  const std::string prefix = Prefix(hasChildren);
  const auto declaration = static_cast<std::int64_t>(prefix.find("?>") + 2);
  std::unique_ptr<TempFile> out;
  if (!streamPath_.empty()) {
    Flush(true);
    if (streamError_) std::rethrow_exception(streamError_);
  }
  if (writer_) {
    // The text is in the file already; what is left is to wait for it and raise the events.
    writer_->Finish();
    writer_.reset();
    if (prefix != streamedPrefix_) throw std::logic_error("the declaration changed after the export file was begun");
    out = std::move(file_);
    Raise(0);
    Raise(declaration);
    RaiseElementEvents(static_cast<std::int64_t>(prefix.size()));
  } else {
    out = std::make_unique<TempFile>(path);
    Raise(0);
    out->Write(prefix.substr(0, static_cast<std::size_t>(declaration)));
    Raise(out->Written());
    out->Write(prefix.substr(static_cast<std::size_t>(declaration)));
    // The body goes out piece by piece; each element's event comes once its end is written.
    const std::int64_t base = out->Written();
    auto next = ends_.begin();
    std::uint64_t done = 0;
    for (const auto& chunk : body_.TakeAll()) {
      out->Write(chunk.data.get(), chunk.size);
      done += chunk.size;
      for (; next != ends_.end() && *next <= done; ++next) Raise(base + static_cast<std::int64_t>(*next));
    }
  }
  out->Write("</" + root_.name + ">");
  Raise(out->Written());
  out->Write(kCrLf);
  Raise(out->Written());
  out->Commit();
}

}  // namespace qb
