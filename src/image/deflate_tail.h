// The end of a complete raw deflate stream: where its final block begins and ends (found by
// walking its blocks without producing their data), and how to unmark that block so that more
// deflate data can follow.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qb::image::deflate {

struct FinalBlock {
  std::uint64_t headerBit = 0;  // the bit that marks the block as final
  std::uint64_t endBit = 0;     // the bit after the block's last code
};

// Empty when the bytes are not a complete, well-formed deflate stream.
std::optional<FinalBlock> FindFinalBlock(const std::uint8_t* data, std::size_t size);

// Turns a complete raw deflate stream into the first part of a longer one: its final block is
// no longer final, and an empty stored block brings it to a byte boundary, as a sync flush
// leaves a stream. False (and the bytes unchanged) when the stream is not well formed.
bool MakeJoinable(std::vector<std::uint8_t>& stream);
// The same in place: stream holds size bytes and has room for kJoinableExtra more. Returns the
// joinable stream's size, or empty (and the bytes unchanged) when the stream is not well formed.
inline constexpr std::size_t kJoinableExtra = 5;
std::optional<std::size_t> MakeJoinable(std::uint8_t* stream, std::size_t size);

}  // namespace qb::image::deflate
