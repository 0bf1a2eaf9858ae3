/*
 * Feeds a document to libxml2's push parser and passes on what it finds as Start, End and Text
 * events. ParseXml hangs a State on the parser context's _private field, and the callbacks get it
 * back from there to reach the events and the attribute list. An error libxml2 reports is kept in
 * that State, which stops the feeding, and is thrown only after the context is freed.
 */
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/xml_parser.h"

namespace qb::platform {

namespace {

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text));
}

struct State {
  XmlEvents& events;
  XmlAttributes attributes;
  std::optional<XmlParseError> error;
};

void OnStart(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int,
             const xmlChar**, int attributeCount, int, const xmlChar** attrs) {
  auto* s = static_cast<State*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  // The next element clears this list, so a receiver that needs the attributes after Start must
  // copy them.
  s->attributes.clear();
  // Each attribute: local name, prefix, URI, value start, value end.
  for (int i = 0; i < attributeCount; ++i) {
    // Five pointers an attribute, so i = 2 begins at attrs[10]. The value has no closing zero; its
    // length is a[4] - a[3].
    const xmlChar** a = attrs + std::ptrdiff_t{5} * i;
    s->attributes.emplace_back(
        std::string(View(a[0])),
        std::string(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3])));
  }
  if (prefix != nullptr) {
    const std::string name = std::string(View(prefix)) + ":" + std::string(View(localName));
    s->events.Start(name, s->attributes);
  } else {
    s->events.Start(View(localName), s->attributes);
  }
}

void OnEnd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  static_cast<State*>(static_cast<xmlParserCtxtPtr>(ctx)->_private)->events.End();
}

void OnText(void* ctx, const xmlChar* text, int length) {
  static_cast<State*>(static_cast<xmlParserCtxtPtr>(ctx)->_private)
      ->events.Text(
          std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
}

void OnError(void* ctx, xmlErrorPtr e) {
  auto* s = static_cast<State*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  // Warnings lie below XML_ERR_ERROR and do not end the parse.
  if (e == nullptr || e->level < XML_ERR_ERROR || s->error) return;  // the first error tells
  std::string message = e->message != nullptr ? e->message : "not well-formed";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // libxml2 keeps the column of a parser error in int2.
  s->error.emplace(e->line, e->int2, e->code == XML_ERR_INVALID_CHAR, message);
}

}  // namespace

void ParseXml(const XmlPieces& pieces, XmlEvents& events) {
  xmlSAXHandler sax;
  // Callbacks left null are not called, so comments and processing instructions drop out.
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = OnStart;
  sax.endElementNs = OnEnd;
  sax.characters = OnText;
  sax.cdataBlock = OnText;
  sax.ignorableWhitespace = OnText;
  sax.serror = OnError;
  State state{events, {}, {}};
  xmlParserCtxtPtr ctx = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
  if (ctx == nullptr) throw std::runtime_error("the XML parser cannot be started");
  ctx->_private = &state;
  // No network, no entities substituted; texts of any length (a large image's DATA).
  xmlCtxtUseOptions(ctx, XML_PARSE_NONET | XML_PARSE_HUGE);
  // xmlParseChunk takes its length as an int, so a piece goes in slices of at most 4 MiB: 10 MiB
  // becomes 4, 4 and 2.
  constexpr std::size_t kPiece = std::size_t{1} << 22;
  try {
    bool stopped = false;  // the parser refused a piece without telling why
    for (std::string_view piece = pieces(); !piece.empty() && !state.error && !stopped;
         piece = pieces()) {
      for (std::size_t at = 0; at < piece.size() && !state.error && !stopped; at += kPiece) {
        const std::size_t n = std::min(kPiece, piece.size() - at);
        stopped = xmlParseChunk(ctx, piece.data() + at, static_cast<int>(n), 0) != 0;
      }
    }
    // The closing call marks the end of the document; without it an element still open would go
    // unnoticed.
    if (!state.error) xmlParseChunk(ctx, nullptr, 0, 1);
  } catch (...) {
    xmlFreeParserCtxt(ctx);
    throw;
  }
  const bool wellFormed = ctx->wellFormed != 0;
  xmlFreeParserCtxt(ctx);
  if (state.error) throw *state.error;
  if (!wellFormed) throw XmlParseError(0, 0, false, "not well-formed");
}

bool XmlParserRefusesControlCharacters() { return true; }

}  // namespace qb::platform
