// What the benchmark stores' clips hold: the words of office clips, in lines of random length (the
// same for the same seed), and an item of a format with its payload.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fixtures/v5_writer.h"

namespace qb::bench {

class Words {
 public:
  explicit Words(unsigned seed) : rng_(seed) {
    const char* pool[] = {"the",    "clip",    "board",   "meeting", "budget", "notes",
                          "report", "quarter", "address", "phone",   "recipe", "flour",
                          "window", "server",  "config",  "value",   "return", "string"};
    for (const char* w : pool) words_.emplace_back(w);
  }
  std::string Text(std::size_t size) {
    std::string s;
    s.reserve(size + 16);
    while (s.size() < size) {
      s += words_[rng_() % words_.size()];
      s += (rng_() % 12 == 0) ? "\r\n" : " ";
    }
    s.resize(size);
    return s;
  }
  std::size_t Between(std::size_t lo, std::size_t hi) { return lo + rng_() % (hi - lo + 1); }

 private:
  std::mt19937 rng_;
  std::vector<std::string> words_;
};

inline fixtures::ItemSpec Item(const std::string& name, std::uint16_t number, std::string payload) {
  fixtures::ItemSpec i;
  i.formatName = name;
  i.format = number;
  i.payload = std::move(payload);
  return i;
}

}  // namespace qb::bench
