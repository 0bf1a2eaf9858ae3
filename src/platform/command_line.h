// The program's arguments as UTF-8 texts, whatever characters they hold.
#pragma once
#include <string>
#include <vector>

namespace qb::platform {

// The arguments of main, the program's name first. Windows hands main its arguments in the ANSI
// code page, so there they are read again from the wide command line; elsewhere they are argv.
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;

  int Count() const { return static_cast<int>(pointers_.size()) - 1; }
  // argv-shaped: Count() texts and a null pointer after them, valid while this lives.
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

}  // namespace qb::platform
