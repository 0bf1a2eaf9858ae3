// The progress log of the walk as the run passes it on: lines go to the shell unchanged, and the
// walk's figures become the share of the store read.
#pragma once
#include "run/run_shell.h"

namespace qb {

class ReadingProgress final : public WalkProgressLog {
 public:
  explicit ReadingProgress(RunShell& shell) : shell_(shell) {}

  void AppendLine(const std::string& line) override { shell_.AppendLine(line); }
  void ReplaceLastLine(const std::string& line) override { shell_.ReplaceLastLine(line); }
  // Sets the indicator when the share changes, then lets the shell show the figures.
  void WalkProgress(const WalkStats& stats) override;

 private:
  RunShell& shell_;
  int shown_ = -1;
};

}  // namespace qb
