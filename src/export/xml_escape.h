// XML escaping of element and attribute texts: & < > ' " become entities, nothing else changes.
#pragma once
#include <string>
#include <string_view>

#include "export/chunked_buffer.h"

namespace qb {

// The position of the first character that needs an entity, or text.size() when none does.
std::size_t FindXmlSpecial(std::string_view text);

void AppendEscaped(ChunkedBuffer& out, std::string_view text);
std::string XmlEscape(std::string_view text);

}  // namespace qb
