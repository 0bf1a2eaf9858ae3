// Read-only byte streams: a read that meets the end delivers a short count and never throws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Delivers up to count bytes; fewer at the end of the stream. A failing read raises InOutError.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::int64_t Position() const = 0;
  virtual std::int64_t Size() const = 0;
  // Moves forward without delivering; returns the bytes skipped (fewer at the end).
  virtual std::int64_t Skip(std::int64_t count);
  // A text naming the file and its sizes when it changed size since it was opened (it was cut or
  // grew while read); nothing when it did not, or when the stream cannot tell.
  virtual std::optional<std::string> SizeChange() const { return std::nullopt; }
};

// Bytes held in memory (tests and fuzzing).
class MemoryStream final : public ByteStream {
 public:
  MemoryStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  explicit MemoryStream(const std::vector<std::uint8_t>& bytes)
      : data_(bytes.data()), size_(bytes.size()) {}

  std::size_t Read(void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return static_cast<std::int64_t>(pos_); }
  std::int64_t Size() const override { return static_cast<std::int64_t>(size_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace qb
