// Written here: neither zlib nor libdeflate writes literals and runs alone at this speed (zlib's
// Z_HUFFMAN_ONLY and Z_RLE strategies tally one symbol at a time, at about an eighth of it).
#include "image/deflate_runs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "common/le_fields.h"
#include "image/huffman_code.h"

namespace qb::image::deflate {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 18;  // input bytes per block at most
constexpr unsigned kMinRun = 3, kMaxRun = 258;
// The literal/length codes are kept to 11 bits, so that two pairs of literals go into the bit
// buffer between flushes; on predicted rows that costs a few bytes per block.
constexpr unsigned kCodeBits = 11;
constexpr std::size_t kLitLenSymbols = 286, kEndOfBlock = 256;

// The length symbol of each match length 3 to 258, with its extra bits.
struct LengthCode {
  std::uint16_t symbol;
  std::uint8_t extraBits;
  std::uint8_t extra;
};
constexpr std::array<LengthCode, kMaxRun + 1> kLengthCodes = [] {
  constexpr unsigned base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr unsigned bits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  std::array<LengthCode, kMaxRun + 1> t{};
  for (unsigned code = 0; code < 29; ++code) {
    const unsigned end = code == 28 ? 259 : base[code] + (1u << bits[code]);
    for (unsigned n = base[code]; n < end && n <= kMaxRun; ++n) {
      t[n] = {static_cast<std::uint16_t>(257 + code), static_cast<std::uint8_t>(bits[code]),
              static_cast<std::uint8_t>(n - base[code])};
    }
  }
  return t;
}();

// Bits least significant first. Put at most 56 bits between flushes; the buffer it writes into
// has 8 bytes of room past what is written.
class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : start_(out), out_(out) {}
  void Put(std::uint64_t bits, unsigned count) {
    bits_ |= bits << count_;
    count_ += count;
  }
  void Flush() {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out_, &bits_, sizeof bits_);
    } else {
      const auto bytes = ToLittleEndian(bits_);
      std::memcpy(out_, bytes.data(), bytes.size());
    }
    out_ += count_ >> 3;
    bits_ >>= count_ & ~7u;
    count_ &= 7;
  }
  void PutFlushed(std::uint64_t bits, unsigned count) {  // count <= 56
    Put(bits, count);
    Flush();
  }
  // Zero bits to the next byte boundary.
  void Align() {
    if (count_ != 0) count_ = 8;
    Flush();
  }
  std::size_t Size() const { return static_cast<std::size_t>(out_ - start_); }

 private:
  std::uint8_t* start_;
  std::uint8_t* out_;
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;
};

// The code lengths of the literal/length and distance codes as a code-length code, with repeats
// (16: the last length 3 to 6 times, 17 and 18: zeros 3 to 10 and 11 to 138 times).
struct LengthsHeader {
  std::array<std::uint8_t, kLitLenSymbols + 1> symbols{};
  std::array<std::uint8_t, kLitLenSymbols + 1> extra{};
  std::size_t count = 0;
  std::array<std::uint32_t, 19> freq{};
};

LengthsHeader RepeatLengths(const std::uint8_t* lengths, std::size_t n) {
  LengthsHeader h;
  const auto add = [&h](unsigned symbol, unsigned extra) {
    h.symbols[h.count] = static_cast<std::uint8_t>(symbol);
    h.extra[h.count++] = static_cast<std::uint8_t>(extra);
    ++h.freq[symbol];
  };
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t v = lengths[i];
    std::size_t same = 1;
    while (i + same < n && lengths[i + same] == v) ++same;
    i += same;
    if (v == 0) {
      while (same >= 11) {
        const std::size_t take = std::min<std::size_t>(same, 138);
        add(18, static_cast<unsigned>(take - 11));
        same -= take;
      }
      if (same >= 3) {
        add(17, static_cast<unsigned>(same - 3));
        same = 0;
      }
    } else {
      add(v, 0);
      --same;
      while (same >= 3) {
        const std::size_t take = std::min<std::size_t>(same, 6);
        add(16, static_cast<unsigned>(take - 3));
        same -= take;
      }
    }
    for (; same > 0; --same) add(v, 0);
  }
  return h;
}

constexpr std::uint8_t kLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// One dynamic block of data[0, size) with the runs given (positions relative to data).

inline unsigned PairAt(const std::uint8_t* p) { return unsigned{p[0]} << 8 | p[1]; }

// pairs: room for the tables of two literals.
template <typename Runs>
void WriteBlock(const std::uint8_t* data, std::size_t size, const Runs& runs, bool final,
                const std::array<std::uint32_t, kLitLenSymbols>& freq, RunCoder::PairTables& pairs,
                BitWriter& out) {
  // The codes: every literal/length symbol that occurs, and one distance code (distance 1) of
  // one bit, which inflate takes as a code of its own.
  std::array<std::uint8_t, kLitLenSymbols + 1> lengths{};
  HuffmanLengths(freq.data(), kLitLenSymbols, kCodeBits, lengths.data());
  std::size_t litCount = kLitLenSymbols;
  while (litCount > 257 && lengths[litCount - 1] == 0) --litCount;
  std::array<std::uint16_t, kLitLenSymbols> codes{};
  CanonicalCodes(lengths.data(), kLitLenSymbols, codes.data());
  lengths[litCount] = 1;  // the distance code, right after the literal/length lengths
  const LengthsHeader h = RepeatLengths(lengths.data(), litCount + 1);
  std::array<std::uint8_t, 19> clLengths{};
  std::array<std::uint16_t, 19> clCodes{};
  HuffmanLengths(h.freq.data(), 19, 7, clLengths.data());
  CanonicalCodes(clLengths.data(), 19, clCodes.data());
  std::size_t clCount = 19;
  while (clCount > 4 && clLengths[kLengthOrder[clCount - 1]] == 0) --clCount;

  out.Put(final ? 1 : 0, 1);
  out.Put(2, 2);  // dynamic Huffman codes
  out.Put(litCount - 257, 5);
  out.Put(0, 5);  // one distance code
  out.PutFlushed(clCount - 4, 4);
  for (std::size_t i = 0; i < clCount; ++i) out.PutFlushed(clLengths[kLengthOrder[i]], 3);
  static constexpr std::uint8_t kRepeatBits[3] = {2, 3, 7};
  for (std::size_t i = 0; i < h.count; ++i) {
    const unsigned s = h.symbols[i];
    out.Put(clCodes[s], clLengths[s]);
    out.PutFlushed(h.extra[i], s >= 16 ? kRepeatBits[s - 16] : 0);
  }

  // The symbols: literals two at a time, by tables of the codes of every two bytes (22 bits at
  // most) and their lengths, which are built in a fraction of the time they save; two such pairs
  // fit between flushes.
  for (unsigned a = 0; a < 256; ++a) {
    const std::uint32_t first = codes[a], shift = lengths[a];
    std::uint32_t* row = pairs.codes.data() + (a << 8);
    std::uint8_t* rowLengths = pairs.lengths.data() + (a << 8);
    for (unsigned b = 0; b < 256; ++b) {
      row[b] = first | std::uint32_t{codes[b]} << shift;
      rowLengths[b] = static_cast<std::uint8_t>(shift + lengths[b]);
    }
  }
  const auto literals = [&](std::size_t from, std::size_t to) {
    std::size_t i = from;
    for (; i + 4 <= to; i += 4) {
      const unsigned x = PairAt(data + i), y = PairAt(data + i + 2);
      out.Put(pairs.codes[x], pairs.lengths[x]);
      out.PutFlushed(pairs.codes[y], pairs.lengths[y]);
    }
    for (; i < to; ++i) out.PutFlushed(codes[data[i]], lengths[data[i]]);
  };
  std::size_t at = 0;
  for (const auto& run : runs) {
    literals(at, run.at);
    const LengthCode& lc = kLengthCodes[run.length];
    out.Put(codes[lc.symbol], lengths[lc.symbol]);
    out.Put(lc.extra, lc.extraBits);
    out.PutFlushed(0, 1);  // distance 1
    at = run.at + run.length;
  }
  literals(at, size);
  out.PutFlushed(codes[kEndOfBlock], lengths[kEndOfBlock]);
}

}  // namespace

void RunCoder::Compress(const std::uint8_t* data, std::size_t size, bool last,
                        std::vector<std::uint8_t>& out) {
  // At most 15 bits a byte, a header and the stored block's 5 bytes per block, 8 bytes of slack.
  const std::size_t room = size * 2 + (size / kBlockBytes + 1) * 320 + 64;
  if (room > capacity_) {
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(room);
    capacity_ = room;
  }
  if (!pairs_) pairs_ = std::make_unique_for_overwrite<PairTables>();
  BitWriter bits(buffer_.get());
  std::array<std::array<std::uint32_t, 256>, 4> counts;
  for (std::size_t start = 0; start < size || start == 0; start += kBlockBytes) {
    const std::size_t n = std::min(kBlockBytes, size - start);
    const std::uint8_t* p = data + start;
    runs_.clear();
    for (auto& c : counts) c.fill(0);
    std::array<std::uint32_t, kLitLenSymbols> freq{};
    // Every byte counted as a literal, in four tables so that counts of the same byte do not
    // wait for one another; the bytes of runs are taken off as the runs are found.
    // The runs: bytes equal to the one before them. Shorter runs than a word are left to the
    // literals (a predicted row's commonest byte, 0, has a short code: a few of them cost about as
    // much as a length code), so only words at multiples of 8 are looked at, in the same pass:
    // every run of 15 bytes or more holds one that is all the byte before it (a word equal to the
    // word one byte earlier). From there the run is grown both ways.
    std::size_t end = 1;  // bytes before are coded; the first byte is always a literal
    std::size_t w = 0;
    for (; w + 8 <= n; w += 8) {
      for (std::size_t k = 0; k < 8; k += 4) {
        ++counts[0][p[w + k]];
        ++counts[1][p[w + k + 1]];
        ++counts[2][p[w + k + 2]];
        ++counts[3][p[w + k + 3]];
      }
      if (w < 8 || w < end || Load64(p + w - 1) != Load64(p + w)) continue;
      const std::uint8_t v = p[w - 1];
      const std::uint64_t all = 0x0101010101010101ull * v;
      // Grown by whole words where they are there to read, without a branch per byte: backwards
      // by the bytes equal to v just before p[w - 1] (at most 8: a longer run would have been met
      // at the word before), forwards by whole words, then by the bytes equal to v in the next.
      std::size_t from = w, to = w + 8;
      if (w >= 9) {
        const std::uint64_t before = Load64(p + w - 9) ^ all;  // p[w - 2] in the top byte
        const std::size_t back =
            before == 0 ? 8 : static_cast<std::size_t>(std::countl_zero(before)) / 8;
        from = std::max(w - back, end);
      } else {
        while (from > end && p[from - 2] == v) --from;
      }
      while (to + 8 <= n && Load64(p + to) == all) to += 8;
      if (to + 8 <= n) {
        to += static_cast<std::size_t>(std::countr_zero(Load64(p + to) ^ all)) / 8;
      } else {
        while (to < n && p[to] == v) ++to;
      }
      while (to - from >= kMinRun) {
        const std::size_t length = std::min<std::size_t>(to - from, kMaxRun);
        runs_.push_back({static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(length)});
        ++freq[kLengthCodes[length].symbol];
        counts[0][v] -= static_cast<std::uint32_t>(length);  // made up by the other tables' sum
        from += length;
      }
      end = from;  // up to two bytes after the last whole run stay literals
    }
    for (; w < n; ++w) ++counts[0][p[w]];
    for (unsigned b = 0; b < 256; ++b)
      freq[b] = counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b];
    freq[kEndOfBlock] = 1;
    const bool final = last && start + n >= size;
    WriteBlock(p, n, runs_, final, freq, *pairs_, bits);
    if (size == 0) break;
  }
  if (!last) {
    bits.PutFlushed(0, 3);  // an empty stored block, not final
    bits.Align();
    static constexpr std::uint8_t kEmptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
    out.insert(out.end(), buffer_.get(), buffer_.get() + bits.Size());
    out.insert(out.end(), std::begin(kEmptyStored), std::end(kEmptyStored));
    return;
  }
  bits.Align();
  out.insert(out.end(), buffer_.get(), buffer_.get() + bits.Size());
}

}  // namespace qb::image::deflate
