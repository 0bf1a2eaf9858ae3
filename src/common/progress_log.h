// The progress log a run shows: the lines the reader and the writers append as they go.
#pragma once
#include <string>

namespace qb {

class ProgressLog {
 public:
  virtual ~ProgressLog() = default;

  // Lines are UTF-8.
  virtual void AppendLine(const std::string& line) = 0;
  virtual void ReplaceLastLine(const std::string& line) = 0;
};

}  // namespace qb
