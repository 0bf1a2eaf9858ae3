#include "image/deflate_tail.h"

#include <array>
#include <bit>
#include <cstring>

#include "common/le_fields.h"

namespace qb::image::deflate {
namespace {

// Bits in stream order (least significant first); bytes past the end read as zero and are
// noticed through Overran().
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Makes at least 56 bits available to Peek and Drop.
  void Fill() {
    if (count_ < 56) Refill();
  }
  // The next n bits (n <= 32) without taking them; Fill first.
  std::uint32_t Peek(unsigned n) const {
    return static_cast<std::uint32_t>(buffer_ & ((std::uint64_t{1} << n) - 1));
  }
  void Drop(unsigned n) {
    buffer_ >>= n;
    count_ -= n;
    position_ += n;
  }
  std::uint32_t Take(unsigned n) {  // n <= 32
    Fill();
    const std::uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  // Moves to the next byte boundary, then past count whole bytes.
  void SkipBytes(std::uint64_t count) {
    position_ = (position_ + 7) / 8 * 8 + count * 8;
    next_ = static_cast<std::size_t>(position_ / 8 < size_ ? position_ / 8 : size_);
    buffer_ = 0;
    count_ = 0;
  }
  void AlignToByte() { Take(static_cast<unsigned>((8 - position_ % 8) % 8)); }
  std::uint64_t Position() const { return position_; }
  unsigned Available() const { return count_; }
  bool Overran() const { return position_ > std::uint64_t{size_} * 8; }

 private:
  void Refill() {
    if (next_ + 8 <= size_) {
      buffer_ |= Load64(data_ + next_) << count_;
      next_ += (63 - count_) / 8;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      const std::uint64_t byte = next_ < size_ ? data_[next_] : 0;
      buffer_ |= byte << count_;
      count_ += 8;
      ++next_;
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  std::uint64_t buffer_ = 0;
  unsigned count_ = 0;
  std::uint64_t position_ = 0;
};

// A canonical Huffman code: a table of the codes up to kFastBits long (where it is asked for),
// and a walk over the code lengths for the rest.
class Huffman {
 public:
  static constexpr unsigned kFastBits = 10;

  // fastTable: whether Fast and Decode are used (DecodeLong needs no table).
  bool Build(const std::uint8_t* lengths, unsigned n, bool fastTable = true) {
    counts_.fill(0);
    for (unsigned i = 0; i < n; ++i) ++counts_[lengths[i]];
    counts_[0] = 0;
    int left = 1;
    for (unsigned len = 1; len <= 15; ++len) {
      left = left * 2 - counts_[len];
      if (left < 0) return false;  // more codes than the lengths allow
    }
    std::array<std::uint16_t, 16> offsets{};
    for (unsigned len = 1; len < 15; ++len)
      offsets[len + 1] = static_cast<std::uint16_t>(offsets[len] + counts_[len]);
    for (unsigned s = 0; s < n; ++s) {
      if (lengths[s] != 0) symbols_[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }
    if (!fastTable) return true;
    fast_.fill(0);
    unsigned code = 0, index = 0;
    for (unsigned len = 1; len <= 15; ++len) {
      for (unsigned k = 0; k < counts_[len]; ++k, ++code, ++index) {
        if (len > kFastBits) continue;
        unsigned reversed = 0;
        for (unsigned b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
        for (unsigned i = reversed; i < (1u << kFastBits); i += 1u << len) {
          fast_[i] = static_cast<std::uint16_t>(symbols_[index] << 4 | len);
        }
      }
      code <<= 1;
    }
    return true;
  }

  // The table entry for the next bits: the symbol times 16 plus the code's length, or 0 for a
  // code longer than kFastBits (or none).
  std::uint16_t Fast(const BitReader& in) const { return fast_[in.Peek(kFastBits)]; }

  // The next symbol, or -1 for bits that are no code; Fill first.
  int Decode(BitReader& in) const {
    const std::uint16_t e = Fast(in);
    if (e != 0) {
      in.Drop(e & 15u);
      return e >> 4;
    }
    return DecodeLong(in);
  }

  int DecodeLong(BitReader& in) const {
    int code = 0, first = 0, index = 0;
    for (unsigned len = 1; len <= 15; ++len) {
      code |= static_cast<int>(in.Take(1));
      const int count = counts_[len];
      if (code - first < count) return symbols_[static_cast<std::size_t>(index + code - first)];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  std::array<std::uint16_t, 1u << kFastBits> fast_{};
  std::array<std::uint16_t, 16> counts_{};
  std::array<std::uint16_t, 320> symbols_{};
};

constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                      4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                      9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// What a code is, in the top byte of a Skips entry; the low byte is the bits to skip.
struct SkipKind {
  static constexpr std::uint16_t kLiterals = 0, kLength = 1 << 8, kEnd = 2 << 8, kDistance = 3 << 8,
                                 kSlow = 4 << 8, kInvalid = 5 << 8;
  static constexpr std::uint16_t kKind = 0xFF00;
};

// What the next bits of a block's compressed data are, for a walk that only skips them: a table
// of every code up to kBits long, giving how many bits to skip (the code and its extra bits) and
// what it is. A code the table lacks (longer, or none) is left to Huffman::DecodeLong.
template <unsigned kBits>
class Skips : SkipKind {
 public:
  // lengths: the code lengths of n symbols; distance: whether they are the distance code.
  void Build(const std::uint8_t* lengths, unsigned n, bool distance) {
    table_.fill(kSlow);
    std::array<std::uint16_t, 16> counts{}, next{};
    for (unsigned i = 0; i < n; ++i) ++counts[lengths[i]];
    counts[0] = 0;
    for (unsigned len = 1; len < 16; ++len)
      next[len] = static_cast<std::uint16_t>((next[len - 1] + counts[len - 1]) << 1);
    for (unsigned sym = 0; sym < n; ++sym) {
      const unsigned len = lengths[sym];
      if (len == 0) continue;
      const unsigned code = next[len]++;
      if (len > kBits) continue;
      unsigned reversed = 0;
      for (unsigned b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
      const std::uint16_t entry = EntryOf(sym, len, distance);
      for (unsigned i = reversed; i < (1u << kBits); i += 1u << len) table_[i] = entry;
    }
  }

  std::uint16_t At(std::uint32_t bits) const { return table_[bits]; }

 private:
  static std::uint16_t EntryOf(unsigned sym, unsigned len, bool distance) {
    if (distance) {
      if (sym >= 30) return kInvalid;
      return static_cast<std::uint16_t>(kDistance | (len + kDistanceExtra[sym]));
    }
    if (sym < 256) return static_cast<std::uint16_t>(kLiterals | len);
    if (sym == 256) return static_cast<std::uint16_t>(kEnd | len);
    if (sym > 285) return kInvalid;
    return static_cast<std::uint16_t>(kLength | (len + kLengthExtra[sym - 257]));
  }

  std::array<std::uint16_t, 1u << kBits> table_{};
};

// A block's literal/length and distance codes: their skip tables, and the codes themselves for
// the long ones.
struct BlockCodes {
  Huffman lit, dist;
  // Sizes that are quick to fill for the many small blocks of a screen's segment and still hold
  // most codes of a photograph's.
  static constexpr unsigned kLitBits = 11, kDistBits = 9;
  Skips<kLitBits> litSkips;
  Skips<kDistBits> distSkips;

  bool Build(const std::uint8_t* litLengths, unsigned nlit, const std::uint8_t* distLengths,
             unsigned ndist) {
    if (!lit.Build(litLengths, nlit, false) || !dist.Build(distLengths, ndist, false)) return false;
    litSkips.Build(litLengths, nlit, false);
    distSkips.Build(distLengths, ndist, true);
    return true;
  }
};

bool FixedCodes(BlockCodes& codes) {
  std::array<std::uint8_t, 288> l{};
  for (unsigned i = 0; i < 288; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
  std::array<std::uint8_t, 30> d{};
  d.fill(5);
  return codes.Build(l.data(), 288, d.data(), 30);
}

bool DynamicCodes(BitReader& in, BlockCodes& codes) {
  static constexpr std::array<std::uint8_t, 19> kOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                       11, 4,  12, 3, 13, 2, 14, 1, 15};
  const unsigned nlit = in.Take(5) + 257, ndist = in.Take(5) + 1, nclen = in.Take(4) + 4;
  if (nlit > 286 || ndist > 30) return false;
  std::array<std::uint8_t, 19> clen{};
  for (unsigned i = 0; i < nclen; ++i) clen[kOrder[i]] = static_cast<std::uint8_t>(in.Take(3));
  Huffman lengthCode;
  if (!lengthCode.Build(clen.data(), 19)) return false;
  std::array<std::uint8_t, 320> lengths{};
  for (unsigned i = 0; i < nlit + ndist;) {
    in.Fill();
    const int sym = lengthCode.Decode(in);
    if (sym < 0 || in.Overran()) return false;
    if (sym < 16) {
      lengths[i++] = static_cast<std::uint8_t>(sym);
      continue;
    }
    std::uint8_t value = 0;
    unsigned repeat = 0;
    if (sym == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + in.Take(2);
    } else {
      repeat = sym == 17 ? 3 + in.Take(3) : 11 + in.Take(7);
    }
    if (i + repeat > nlit + ndist) return false;
    while (repeat-- > 0) lengths[i++] = value;
  }
  if (lengths[256] == 0) return false;  // no end-of-block code
  return codes.Build(lengths.data(), nlit, lengths.data() + nlit, ndist);
}

// Skips a distance code and its extra bits; false for bits that are no distance code.
bool SkipDistance(BitReader& in, const BlockCodes& codes) {
  in.Fill();
  const std::uint16_t d = codes.distSkips.At(in.Peek(BlockCodes::kDistBits));
  if ((d & SkipKind::kKind) == SkipKind::kDistance) {
    in.Drop(d & 0xFFu);
    return true;
  }
  if ((d & SkipKind::kKind) != SkipKind::kSlow) return false;
  const int dsym = codes.dist.DecodeLong(in);
  if (dsym < 0 || dsym >= 30) return false;
  in.Fill();
  in.Drop(kDistanceExtra[static_cast<std::size_t>(dsym)]);
  return true;
}

// Skips the codes of a block up to and past its end-of-block code. A literal and a length code
// take the same path: the distance after a length is skipped by a count that is 0 after a
// literal, so that the walk does not branch on what each code is (which no predictor guesses).
bool CompressedData(BitReader& in, const BlockCodes& codes) {
  for (;;) {
    if (in.Overran()) return false;  // bytes past the end read as zero: stop there
    // After a fill, 56 bits are there: a length code with its extra bits (20) and a distance code
    // with its extra bits (28).
    in.Fill();
    const std::uint16_t e = codes.litSkips.At(in.Peek(BlockCodes::kLitBits));
    const std::uint16_t kind = e & SkipKind::kKind;
    if (kind > SkipKind::kLength) {
      if (kind == SkipKind::kEnd) {
        in.Drop(e & 0xFFu);
        return !in.Overran();
      }
      if (kind != SkipKind::kSlow) return false;
      const int sym = codes.lit.DecodeLong(in);
      if (sym < 0 || sym > 285) return false;
      if (sym < 256) continue;
      if (sym == 256) return !in.Overran();
      in.Fill();
      in.Drop(kLengthExtra[static_cast<std::size_t>(sym - 257)]);
      if (!SkipDistance(in, codes)) return false;
      continue;
    }
    in.Drop(e & 0xFFu);
    const std::uint16_t d = codes.distSkips.At(in.Peek(BlockCodes::kDistBits));
    const bool length = kind == SkipKind::kLength;
    if (length && (d & SkipKind::kKind) != SkipKind::kDistance) {
      if (!SkipDistance(in, codes)) return false;
      continue;
    }
    in.Drop(length ? d & 0xFFu : 0u);
  }
}

}  // namespace

std::optional<FinalBlock> FindFinalBlock(const std::uint8_t* data, std::size_t size) {
  BitReader in(data, size);
  BlockCodes codes;
  for (;;) {
    const std::uint64_t header = in.Position();
    const bool final = in.Take(1) != 0;
    const unsigned type = in.Take(2);
    if (type == 0) {
      in.AlignToByte();
      const std::uint32_t len = in.Take(16), nlen = in.Take(16);
      if (len != (~nlen & 0xFFFFu)) return std::nullopt;
      in.SkipBytes(len);
    } else if (type == 3 || !(type == 1 ? FixedCodes(codes) : DynamicCodes(in, codes)) ||
               !CompressedData(in, codes)) {
      return std::nullopt;
    }
    if (in.Overran()) return std::nullopt;
    if (final) return FinalBlock{header, in.Position()};
  }
}

std::optional<std::size_t> MakeJoinable(std::uint8_t* stream, std::size_t size) {
  const std::optional<FinalBlock> last = FindFinalBlock(stream, size);
  if (!last) return std::nullopt;
  std::size_t end = static_cast<std::size_t>((last->endBit + 7) / 8);
  stream[static_cast<std::size_t>(last->headerBit / 8)] &=
      static_cast<std::uint8_t>(~(1u << (last->headerBit % 8)));
  const unsigned used = static_cast<unsigned>(last->endBit % 8);  // bits of the last byte in use
  if (used != 0) stream[end - 1] &= static_cast<std::uint8_t>((1u << used) - 1);
  // The empty stored block: three zero header bits from endBit on, zero padding to the byte
  // boundary, then LEN 0 and NLEN 0xFFFF. The header fits into the last byte when it has three
  // bits to spare.
  if (used == 0 || used > 5) stream[end++] = 0;
  for (const unsigned b : {0x00u, 0x00u, 0xFFu, 0xFFu})
    stream[end++] = static_cast<std::uint8_t>(b);
  return end;
}

bool MakeJoinable(std::vector<std::uint8_t>& stream) {
  const std::size_t size = stream.size();
  stream.resize(size + kJoinableExtra);
  const std::optional<std::size_t> joined = MakeJoinable(stream.data(), size);
  stream.resize(joined ? *joined : size);
  return joined.has_value();
}

}  // namespace qb::image::deflate
