// The system's XML parser over a document in memory (libxml2's push parser; on Windows XmlLite,
// which every Windows ships), telling each element and text as it goes; several may run at once,
// one on each thread.
#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::platform {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

class XmlEvents {
 public:
  virtual ~XmlEvents() = default;
  virtual void Start(std::string_view name, const XmlAttributes& attributes) = 0;
  virtual void End() = 0;
  // Character data in pieces (whitespace included, entities replaced).
  virtual void Text(std::string_view piece) = 0;
};

// Where and why the document is not well-formed, as the parser tells it.
class XmlParseError : public std::runtime_error {
 public:
  XmlParseError(long atLine, long atColumn, bool badCharacter, const std::string& message)
      : std::runtime_error(message),
        line(atLine),
        column(atColumn),
        invalidCharacter(badCharacter) {}
  long line;
  long column;
  bool invalidCharacter;  // a character XML does not allow, such as a raw control character
};

// The document's next piece, empty at its end; what it raises ends the parse and is passed on.
using XmlPieces = std::function<std::string_view()>;

// Parses the pieces as one whole document, libxml2 a piece at a time (so a document of any size
// is never held whole), XmlLite over all of them gathered. Raises XmlParseError where it is not
// well-formed, or std::runtime_error when the parser cannot be had.
void ParseXml(const XmlPieces& pieces, XmlEvents& events);

// Whether the parser refuses every character XML does not allow (libxml2 does; XmlLite under
// Wine lets raw control characters pass).
bool XmlParserRefusesControlCharacters();

}  // namespace qb::platform
