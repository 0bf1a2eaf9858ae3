// Single-core throughput of the text encodings of the export.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "export/encodings.h"
#include "export/xml_escape.h"
#include "platform/memory.h"

namespace {

// The seed is fixed, so a given n and kind yield the same bytes in every run. Binary input keeps
// the low byte of each draw, so all 256 values can occur.
std::string Bytes(std::size_t n, bool text) {
  std::mt19937 rng(1);
  std::string s(n, '\0');
  for (auto& c : s)
    c = text ? static_cast<char>("abcdefghij klmnopqrstuvwxyz ABCDEF.-_0123456789"[rng() % 48])
             : static_cast<char>(rng());
  return s;
}

void BM_Base64(benchmark::State& state) {
  const std::string in = Bytes(static_cast<std::size_t>(state.range(0)), false);
  // The output buffer is sized once, outside the timed loop, so its allocation is not measured.
  std::string out(qb::Base64Length(in.size()), '\0');
  for (auto _ : state) {
    qb::Base64EncodeInto(reinterpret_cast<const std::uint8_t*>(in.data()), in.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void BM_PercentEncodeText(benchmark::State& state) {
  const std::string in = Bytes(static_cast<std::size_t>(state.range(0)), true);
  // The result is made and destroyed inside the timed loop, so that cost is part of the figure,
  // unlike in BM_Base64.
  for (auto _ : state) benchmark::DoNotOptimize(qb::PercentEncode(in));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

// Prose: words, punctuation and line ends, about one byte in ten encoded, as in real text.
void BM_PercentEncodeProse(benchmark::State& state) {
  std::mt19937 rng(2);
  std::string in;
  // A pass adds 2 to 9 equal letters and a separator of 1 to 3 bytes, so the input can end up to
  // 11 bytes over the requested size; the rate therefore uses in.size().
  while (in.size() < static_cast<std::size_t>(state.range(0))) {
    in.append(2 + rng() % 8, static_cast<char>('a' + rng() % 26));
    in += rng() % 3 == 0 ? (rng() % 3 == 0 ? std::string_view(",\r\n") : std::string_view(": "))
                         : std::string_view(" ");
  }
  for (auto _ : state) benchmark::DoNotOptimize(qb::PercentEncode(in));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void BM_PercentEncodeBinary(benchmark::State& state) {
  const std::string in = Bytes(static_cast<std::size_t>(state.range(0)), false);
  for (auto _ : state) benchmark::DoNotOptimize(qb::PercentEncode(in));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void BM_XmlEscapeBase64Text(benchmark::State& state) {
  // The Base64 alphabet has none of the characters XML escapes, so this measures the path where
  // nothing is replaced. The rate counts the Base64 characters: 1 MiB of raw bytes gives about 1.4
  // million.
  const std::string in = qb::Base64Encode(Bytes(static_cast<std::size_t>(state.range(0)), false));
  qb::ChunkedBuffer* out = nullptr;
  for (auto _ : state) {
    // A fresh buffer per iteration keeps the output from growing, and puts its setup and release
    // into the measured time.
    qb::ChunkedBuffer buffer;
    out = &buffer;
    qb::AppendEscaped(buffer, in);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void BM_XmlEscapeScan(benchmark::State& state) {
  const std::string in = Bytes(static_cast<std::size_t>(state.range(0)), true);
  for (auto _ : state) benchmark::DoNotOptimize(qb::FindXmlSpecial(in));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

}  // namespace

BENCHMARK(BM_Base64)->Arg(1 << 20)->Arg(16 << 20);
BENCHMARK(BM_PercentEncodeText)->Arg(1 << 20);
BENCHMARK(BM_PercentEncodeProse)->Arg(1 << 20);
BENCHMARK(BM_PercentEncodeBinary)->Arg(1 << 20);
BENCHMARK(BM_XmlEscapeBase64Text)->Arg(1 << 20);
BENCHMARK(BM_XmlEscapeScan)->Arg(1 << 20);
// The allocator is set up as the programs set it up (freed large blocks are kept for reuse).
int main(int argc, char** argv) {
  // Comes before any benchmark runs, because timed loops such as that of BM_XmlEscapeBase64Text
  // fill and free large buffers.
  qb::platform::TuneAllocatorForLargeBlocks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
