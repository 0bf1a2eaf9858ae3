// The loss report in words: one line for each lost clip, item and collection file, the lines the
// command line shows after its summary, and the whole report as the file lost-clips.txt holds it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "reader/loss_report.h"

namespace qb {

inline constexpr const char* kLossReportName = "lost-clips.txt";
inline constexpr std::size_t kLossLinesShown = 10;

// "Collection "Recipes" (Long-Term/Recipes), clip "Soup", its Bitmap item: its image file
// I401.bmp is missing (I401.bmp)."
std::string LossLine(const LostEntry& entry);

// The first `shown` lines, then "... and N more" for the rest.
std::vector<std::string> LossLinesShown(const LossReport& report, std::size_t shown);

// The whole report, UTF-8, each line ended by a newline.
std::string LossReportText(const LossReport& report);

}  // namespace qb
