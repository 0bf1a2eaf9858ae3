// The DATA text of an item's inline block, made in pieces so that a large block never needs its
// whole text held: percent-encoded text up to the first byte 0, or the Base64 of all its bytes.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qb {

struct DataBlock;

using TextPieceEmit = std::function<void(std::string_view)>;

// Bytes of the block taken per piece of Base64: a multiple of 3, so the pieces join up exactly.
inline constexpr std::size_t kBase64PieceBytes = std::size_t{3} << 18;  // 768 KiB in, 1 MiB out
// Bytes of the block taken per piece of percent-encoded text.
inline constexpr std::size_t kTextPieceBytes = std::size_t{1} << 18;

// The bytes of the text before it is percent-encoded, in pieces, for a writer that encodes them
// where they go.
void ProduceTextItemBytes(const DataBlock& block, const TextPieceEmit& emit);
void ProduceBinaryItemData(const DataBlock& block, const TextPieceEmit& emit);

}  // namespace qb
