/*
 * Turns elements into indented text, appended to one chunked body. An element is written whole by
 * recursion, or opened, filled child by child and closed, or has its text pulled from a producer
 * in pieces. CloseElement must be given the name and level that OpenElement got, because it writes
 * the end tag from them alone. When digests are kept, they hear of an element's start before its
 * attributes, text and children, and of its end last.
 */
#include "export/xml_serializer.h"

#include <algorithm>

#include "export/encodings.h"
#include "export/xml_escape.h"

namespace qb {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}  // namespace

void XmlSerializer::AppendRootChild(const XmlElement& element) {
  Serialise(element, 1);
  body_.Append(kCrLf);
}

void XmlSerializer::AppendStartTagOpen(const XmlElement& e, const std::string& indent) {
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
}

void XmlSerializer::OpenElement(const XmlElement& e, int level) {
  if (digests_ != nullptr) {
    digests_->Start(e.name, level);
    for (const auto& [name, value] : e.attributes) digests_->Attribute(name, value);
  }
  AppendStartTagOpen(e, std::string(static_cast<std::size_t>(2 * level), ' '));
  body_.Append('>');
  // The digests are not told this text: Serialise also feeds them text for childless elements
  // only, so both ways of writing an element report the same.
  AppendText(e.text);
  body_.Append(kCrLf);
  for (const auto& c : e.children) AppendElement(*c, level + 1);
}

void XmlSerializer::AppendElement(const XmlElement& element, int level) {
  Serialise(element, level);
  body_.Append(kCrLf);
}

template <typename AppendPiece>
void XmlSerializer::AppendPiecewise(std::string_view name, int level, const TextProducer& produce,
                                    AppendPiece appendPiece, bool percentEncoded) {
  if (digests_ != nullptr) digests_->Start(name, level, percentEncoded);
  body_.Append(std::string(static_cast<std::size_t>(2 * level), ' '));
  body_.Append('<');
  body_.Append(name);
  // The ">" waits for the first piece that holds a byte, so a producer that emits nothing, or only
  // empty pieces, still ends in the short form.
  bool started = false;
  produce([&](std::string_view piece) {
    if (piece.empty()) return;
    if (!started) body_.Append('>');
    started = true;
    appendPiece(piece);
    // The element is still open here, so anything the handler appended to the body would land
    // inside its text.
    if (onPiece_) onPiece_();
  });
  if (started) {
    body_.Append("</");
    body_.Append(name);
    body_.Append('>');
  } else {
    body_.Append("/>");
  }
  ends_.Add(body_.Size());
  body_.Append(kCrLf);
  if (digests_ != nullptr) digests_->End(level);
}

void XmlSerializer::AppendProducedElement(std::string_view name, int level,
                                          const TextProducer& produce) {
  AppendPiecewise(
      name, level, produce,
      [this](std::string_view piece) {
        // The digest takes the piece before escaping, because reading the file back resolves the
        // entities.
        if (digests_ != nullptr) digests_->Text(piece);
        AppendEscaped(body_, piece);
      },
      false);
}

void XmlSerializer::AppendPercentEncodedElement(std::string_view name, int level,
                                                const TextProducer& produceBytes) {
  // This piece still holds raw bytes; the digests are fed further down, where the encoded
  // characters exist.
  AppendPiecewise(
      name, level, produceBytes, [this](std::string_view piece) { AppendPercentEncoded(piece); },
      true);
}

void XmlSerializer::AppendPercentEncoded(std::string_view bytes) {
  // Bytes taken at a time where the chunk being filled has less room than their encoding needs.
  constexpr std::size_t kNearChunkEnd = 64;
  while (!bytes.empty()) {
    std::size_t room = 0;
    char* at = body_.Tail(room);
    // As many bytes as surely fit: three characters each, one spare.
    const std::size_t fit = room > 0 ? (room - 1) / 3 : 0;
    // Encodes in place when all that is left fits or at least 64 bytes do, which takes a room of
    // 193 or more; otherwise a nearly full chunk would be filled in tiny steps.
    if (fit >= bytes.size() || fit >= kNearChunkEnd) {
      const std::size_t take = std::min(fit, bytes.size());
      const std::size_t encoded = PercentEncodeInto(bytes.substr(0, take), at);
      if (digests_ != nullptr) digests_->Text(std::string_view(at, encoded));
      body_.Commit(encoded);
      bytes.remove_prefix(take);
    } else {
      // The chunk's last bytes: a few encoded aside and appended across its end.
      char aside[PercentEncodedBound(kNearChunkEnd)];
      const std::size_t take = std::min(kNearChunkEnd, bytes.size());
      const std::size_t encoded = PercentEncodeInto(bytes.substr(0, take), aside);
      if (digests_ != nullptr) digests_->Text(std::string_view(aside, encoded));
      body_.Append(aside, encoded);
      bytes.remove_prefix(take);
    }
  }
}

void XmlSerializer::CloseElement(std::string_view name, int level) {
  // The children before it ended with CR LF, so the end tag starts a line and needs its own
  // indent.
  body_.Append(std::string(static_cast<std::size_t>(2 * level), ' '));
  body_.Append("</");
  body_.Append(name);
  body_.Append('>');
  ends_.Add(body_.Size());
  body_.Append(kCrLf);
  if (digests_ != nullptr) digests_->End(level);
}

// Writes no CR LF after the element; each caller adds it. The recursion goes as deep as the tree.
void XmlSerializer::Serialise(const XmlElement& e, int level) {
  if (digests_ != nullptr) {
    digests_->Start(e.name, level);
    for (const auto& [name, value] : e.attributes) digests_->Attribute(name, value);
    if (e.children.empty()) digests_->Text(e.text);
  }
  const std::string indent(static_cast<std::size_t>(2 * level), ' ');
  AppendStartTagOpen(e, indent);
  if (!e.children.empty()) {
    body_.Append('>');
    AppendText(e.text);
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
    AppendText(e.text);
    body_.Append("</");
    body_.Append(e.name);
    body_.Append('>');
  } else {
    body_.Append("/>");
  }
  // Recorded before the caller's CR LF, so the position is just past the last ">". Children have
  // recorded theirs by now, which keeps the ends in the order of the file.
  ends_.Add(body_.Size());
  if (digests_ != nullptr) digests_->End(level);
}

void XmlSerializer::AppendText(std::string_view text) {
  // Escaping looks at one byte at a time, so a text cut anywhere gives the same bytes.
  while (text.size() > ChunkedBuffer::kChunkSize) {
    AppendEscaped(body_, text.substr(0, ChunkedBuffer::kChunkSize));
    text.remove_prefix(ChunkedBuffer::kChunkSize);
    // Runs between slices: a text of two and a half chunks calls it twice, one of exactly a chunk
    // not at all.
    if (onLongText_) onLongText_();
  }
  AppendEscaped(body_, text);
}

std::string XmlSerializer::Prefix(const XmlElement& root, std::string_view encoding,
                                  bool hasChildren) {
  // Names go out unescaped, here and in the body, so they must be valid XML names already; only
  // values and texts are escaped.
  std::string p =
      "<?xml version=\"1.0\" encoding=\"" + XmlEscape(encoding) + "\"?>\r\n<" + root.name;
  for (const auto& [name, value] : root.attributes)
    p += " " + name + "=\"" + XmlEscape(value) + "\"";
  p += ">" + XmlEscape(root.text);
  // Without children the end tag follows the text directly; the root never takes the short form.
  if (hasChildren) p += "\r\n";
  return p;
}

std::string XmlSerializer::EndTag(const XmlElement& root) { return "</" + root.name + ">"; }

}  // namespace qb
