/*
 * Parses JSON by recursive descent with a single cursor into the text. The first character of a
 * value selects its kind, and arrays and objects call back into the same routine for what they
 * hold. Each step leaves the cursor just behind what it consumed, so the caller goes on from
 * there. Lookups in the resulting tree yield a shared null value for an absent key.
 */
#include "images/mini_json.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qb::test {
namespace {

class Parser {
 public:
  // Keeps a reference, so the text must outlive the parser.
  explicit Parser(const std::string& t) : t_(t) {}

  Json Document() {
    Json v = Value();
    Space();
    if (at_ != t_.size()) Fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(at_));
  }
  void Space() {
    while (at_ < t_.size() &&
           (t_[at_] == ' ' || t_[at_] == '\n' || t_[at_] == '\r' || t_[at_] == '\t'))
      ++at_;
  }
  bool Take(char c) {
    Space();
    if (at_ < t_.size() && t_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail("unexpected character");
  }
  // Needs at_ within the text, which Value has checked; compare stops at the end of the text, so a
  // cut-off "tru" simply does not match.
  bool Word(const char* w) {
    const std::string s(w);
    if (t_.compare(at_, s.size(), s) != 0) return false;
    at_ += s.size();
    return true;
  }

  Json Value() {
    Space();
    if (at_ >= t_.size()) Fail("end of text");
    Json v;
    const char c = t_[at_];
    if (c == '{') {
      ++at_;
      v.type = Json::Type::Object;
      // The loop below demands at least one member, so "{}" has to be handled first.
      if (Take('}')) return v;
      do {
        Space();
        const std::string key = String();
        Expect(':');
        // A repeated key overwrites the earlier member.
        v.members[key] = Value();
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      ++at_;
      v.type = Json::Type::Array;
      if (Take(']')) return v;
      do v.items.push_back(Value());
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      v.type = Json::Type::String;
      v.text = String();
    } else if (Word("true")) {
      v.type = Json::Type::Bool;
      v.boolean = true;
    } else if (Word("false")) {
      v.type = Json::Type::Bool;
    } else if (Word("null")) {
      v.type = Json::Type::Null;
    } else {
      std::size_t used = 0;
      v.type = Json::Type::Number;
      // Converts from a copy of at most 32 characters; used is the length of the number, so for
      // "12,3" it is 2 and the comma is left for the caller.
      v.number = std::stod(t_.substr(at_, 32), &used);
      at_ += used;
    }
    return v;
  }

  std::string String() {
    if (at_ >= t_.size() || t_[at_] != '"') Fail("expected a string");
    ++at_;
    std::string s;
    while (at_ < t_.size() && t_[at_] != '"') {
      char c = t_[at_++];
      if (c == '\\') {
        if (at_ >= t_.size()) Fail("end of text in an escape");
        c = t_[at_++];
        switch (c) {
          case 'n':
            s += '\n';
            break;
          case 't':
            s += '\t';
            break;
          case 'r':
            s += '\r';
            break;
          case 'b':
            s += '\b';
            break;
          case 'f':
            s += '\f';
            break;
          case 'u':
            s += '?';
            // This may move at_ past the end, which the < and >= tests below still catch.
            at_ += 4;
            break;  // not needed by the fields read here
          default:
            s += c;
        }
      } else {
        s += c;
      }
    }
    if (at_ >= t_.size()) Fail("end of text in a string");
    ++at_;
    return s;
  }

  const std::string& t_;
  std::size_t at_ = 0;
};

}  // namespace

const Json& Json::operator[](const std::string& key) const {
  // Static, so the returned reference stays valid and lookups can be chained through absent keys.
  static const Json null;
  const auto it = members.find(key);
  return it == members.end() ? null : it->second;
}

Json ParseJson(const std::string& text) { return Parser(text).Document(); }

Json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::stringstream s;
  s << in.rdbuf();
  return ParseJson(s.str());
}

}  // namespace qb::test
