#include "export/export_document.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// The file being written: a temporary beside the target, removed unless it was renamed.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : target_(target) {
    for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
      path_ = target + ".part" + (attempt == 0 ? std::string() : std::to_string(attempt));
      file_ = platform::CreateForWriting(path_);
      if (file_ == nullptr && errno != EEXIST) break;
    }
    if (file_ == nullptr) Fail("Cannot create file");
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  ~TempFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_) platform::RemoveFileQuietly(path_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void Write(const char* data, std::size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) Fail("Cannot write file");
    written_ += static_cast<std::int64_t>(size);
  }
  void Write(std::string_view s) { Write(s.data(), s.size()); }
  std::int64_t Written() const { return written_; }

  void Commit() {
    if (!platform::SyncFile(file_)) Fail("Cannot write file");
    const int rc = std::fclose(file_);
    file_ = nullptr;
    if (rc != 0) Fail("Cannot write file");
    if (!platform::ReplaceFile(path_, target_)) Fail("Cannot create file");
    committed_ = true;
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw EFileError(std::string(what) + " \"" + target_ + "\". " + std::strerror(errno));
  }

  std::string target_;
  std::string path_;
  std::FILE* file_ = nullptr;
  std::int64_t written_ = 0;
  bool committed_ = false;
};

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

std::string ExportDocument::RootStartTag() const {
  std::string tag = "<" + root_.name;
  for (const auto& [name, value] : root_.attributes) tag += " " + name + "=\"" + XmlEscape(value) + "\"";
  return tag + ">";
}

void ExportDocument::Raise(std::int64_t bytes) {
  if (progress_) progress_(*this, bytes);
}

void ExportDocument::SaveDocument(const std::string& path) {
  SealNewest();
  TempFile out(path);
  Raise(0);
  out.Write("<?xml version=\"1.0\" encoding=\"" + XmlEscape(encoding_) + "\"?>");
  Raise(out.Written());
  out.Write(kCrLf);
  const bool hasChildren = sealedNodes_ > 0;
  out.Write(RootStartTag());
  out.Write(XmlEscape(root_.text));
  if (hasChildren) {
    out.Write(kCrLf);
    // The body goes out piece by piece; each element's event comes once its end is written.
    const std::int64_t base = out.Written();
    auto next = ends_.begin();
    std::uint64_t done = 0;
    body_.ForEachPiece([&](const char* data, std::size_t size) {
      out.Write(data, size);
      done += size;
      for (; next != ends_.end() && *next <= done; ++next) Raise(base + static_cast<std::int64_t>(*next));
    });
  }
  out.Write("</" + root_.name + ">");
  Raise(out.Written());
  out.Write(kCrLf);
  Raise(out.Written());
  out.Commit();
}

}  // namespace qb
