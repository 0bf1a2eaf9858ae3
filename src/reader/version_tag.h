// Record versions, taken from the length-prefixed tag that begins every record.
#pragma once
#include <cstdint>
#include <string_view>

namespace qb {

// The lenient number conversion of tag digits: blanks, a sign, "$"/"x"/"0x" for hexadecimal, then
// digits up to the first that does not belong. A stop before the end drops the sign; no digit is 0.
std::int32_t LenientNumber(std::string_view text);

// The version of a collection header ("COLL" tags) or a clip record ("COLL" or "CLIP" tags when
// clipTags): an 8-character tag with that prefix gives the number in characters 6 to 8; any
// other tag gives 0.
std::int32_t RecordVersion(std::string_view tag, bool clipTags);

// The version of a clip-data item record: a tag of 10 or more characters beginning "TCLIPDATA"
// gives characters 11 to 13 converted strictly as a decimal number (ConvertError otherwise);
// any other tag gives 0.
std::int32_t ClipDataVersion(std::string_view tag);

}  // namespace qb
