// Written here: zlib and libdeflate build their Huffman codes inside their compressors and offer
// no call that builds one for symbols the caller has counted.
#include "image/huffman_code.h"

#include <algorithm>
#include <vector>

namespace qb::image::deflate {

void HuffmanLengths(const std::uint32_t* freq, std::size_t count, unsigned maxBits,
                    std::uint8_t* lengths) {
  struct Node {
    std::uint64_t weight;
    int left, right;  // -1 for a leaf
    int symbol;
  };
  std::vector<Node> nodes;
  nodes.reserve(2 * count);
  for (std::size_t s = 0; s < count; ++s) {
    lengths[s] = 0;
    if (freq[s] != 0) nodes.push_back({freq[s], -1, -1, static_cast<int>(s)});
  }
  for (std::size_t s = 0; nodes.size() < 2 && s < count; ++s) {
    if (freq[s] == 0) nodes.push_back({1, -1, -1, static_cast<int>(s)});
  }
  // Leaves by weight (symbol order on ties), then the two-queue merge: the leaves and the
  // merged nodes are each in order of weight.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const Node& a, const Node& b) { return a.weight < b.weight; });
  const std::size_t leaves = nodes.size();
  std::size_t nextLeaf = 0, nextMerged = leaves;
  const auto take = [&]() {
    if (nextLeaf < leaves &&
        (nextMerged >= nodes.size() || nodes[nextLeaf].weight <= nodes[nextMerged].weight)) {
      return static_cast<int>(nextLeaf++);
    }
    return static_cast<int>(nextMerged++);
  };
  for (std::size_t i = 1; i < leaves; ++i) {
    const int a = take(), b = take();
    nodes.push_back({nodes[a].weight + nodes[b].weight, a, b, -1});
  }
  // Depths from the root down (children always come before their parent).
  std::vector<unsigned> depth(nodes.size(), 0);
  for (std::size_t i = nodes.size(); i-- > leaves;) {
    depth[nodes[i].left] = depth[i] + 1;
    depth[nodes[i].right] = depth[i] + 1;
  }
  // Too long codes are cut to maxBits, then the deepest codes that are shorter are lengthened
  // until the code fits (Kraft's sum of 2^-length at most 1); the leaves are in order of
  // weight, so the rarest symbols lose first.
  std::vector<unsigned> len(leaves);
  std::uint64_t kraft = 0;  // in units of 2^-maxBits
  for (std::size_t i = 0; i < leaves; ++i) {
    len[i] = std::min(depth[i], maxBits);
    kraft += std::uint64_t{1} << (maxBits - len[i]);
  }
  const std::uint64_t full = std::uint64_t{1} << maxBits;
  while (kraft > full) {
    std::size_t pick = leaves;
    for (std::size_t i = 0; i < leaves; ++i) {
      if (len[i] < maxBits && (pick == leaves || len[i] > len[pick])) pick = i;
    }
    kraft -= std::uint64_t{1} << (maxBits - len[pick] - 1);
    ++len[pick];
  }
  // Room left by the cut goes back, a step at a time, to the most frequent symbol that can take
  // it, until the code is complete (the smallest share always fits what is left).
  while (kraft < full) {
    for (std::size_t i = leaves; i-- > 0;) {
      const std::uint64_t share = std::uint64_t{1} << (maxBits - len[i]);
      if (len[i] > 1 && kraft + share <= full) {
        kraft += share;
        --len[i];
        break;
      }
    }
  }
  for (std::size_t i = 0; i < leaves; ++i)
    lengths[nodes[i].symbol] = static_cast<std::uint8_t>(len[i]);
}

void CanonicalCodes(const std::uint8_t* lengths, std::size_t count, std::uint16_t* codes) {
  unsigned perLength[16] = {};
  for (std::size_t s = 0; s < count; ++s) ++perLength[lengths[s]];
  perLength[0] = 0;
  unsigned next[16] = {};
  unsigned code = 0;
  for (unsigned bits = 1; bits < 16; ++bits) {
    code = (code + perLength[bits - 1]) << 1;
    next[bits] = code;
  }
  for (std::size_t s = 0; s < count; ++s) {
    const unsigned n = lengths[s];
    if (n == 0) {
      codes[s] = 0;
      continue;
    }
    unsigned c = next[n]++, reversed = 0;
    for (unsigned b = 0; b < n; ++b, c >>= 1) reversed = reversed << 1 | (c & 1);
    codes[s] = static_cast<std::uint16_t>(reversed);
  }
}

}  // namespace qb::image::deflate
