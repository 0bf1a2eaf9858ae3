// The text forms of values in the export: percent-encoding, Base64, date-time, GUID, decimal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/guid.h"

namespace qb {

// Bytes outside A-Z a-z 0-9, space, "-", "." and "_" become "%XX" (upper-case hex). The text
// holds none of the characters XML writes as entities.
std::string PercentEncode(std::string_view bytes);
// Writes the percent encoding of the bytes into out, which holds PercentEncodedBound(size)
// characters (three a byte, and one spare for the encoder's four-byte stores); returns how many
// it wrote.
std::size_t PercentEncodeInto(std::string_view bytes, char* out);
constexpr std::size_t PercentEncodedBound(std::size_t size) { return size * 3 + 1; }
// RFC 4648 Base64, standard alphabet, padded, no line breaks.
std::string Base64Encode(const std::uint8_t* data, std::size_t size);
inline std::string Base64Encode(std::string_view bytes) {
  return Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
// Writes the Base64 of the bytes into out, which holds Base64Length(size) characters.
void Base64EncodeInto(const std::uint8_t* data, std::size_t size, char* out);
constexpr std::size_t Base64Length(std::size_t size) { return (size + 2) / 3 * 4; }

// "yyyy-mm-ddThh:nn:ss.zzz" and the suffix of the bias in force ("Z" for none or unknown).
std::string FormatXmlDateTime(DateTime value, const std::optional<TimeZoneBias>& zone);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::string GuidToText(const Guid& guid);

}  // namespace qb
