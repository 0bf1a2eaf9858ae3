// A small JSON reader for the corpus's reference files (objects, arrays, strings, numbers,
// literals).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qb::test {

struct Json {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> members;

  bool IsNull() const { return type == Type::Null; }
  bool Has(const std::string& key) const { return members.count(key) != 0; }
  // The member, or a null value when there is none.
  const Json& operator[](const std::string& key) const;
};

// Raises std::runtime_error for text that is not JSON.
Json ParseJson(const std::string& text);
Json ReadJsonFile(const std::string& path);

}  // namespace qb::test
