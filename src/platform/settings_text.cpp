#include "platform/settings_text.h"

#include <exception>

#include "platform/fs.h"
#include "platform/whole_file.h"

namespace qb::platform {

std::optional<std::string> ReadSettingsText(const std::string& path, std::string* whyNot) {
  if (whyNot != nullptr) whyNot->clear();
  if (path.empty() || KindOf(path) == PathKind::Missing) return std::nullopt;
  const auto refuse = [&](const std::string& why) -> std::optional<std::string> {
    if (whyNot != nullptr) *whyNot = why;
    return std::nullopt;
  };
  try {
    // Opened only when it is a regular file, never waiting on a FIFO's writer.
    const auto bytes = ReadWholeFile(path, kMaxSettingsFileBytes);
    if (!bytes) {
      return refuse("\"" + path + "\" is larger than " +
                    std::to_string(kMaxSettingsFileBytes >> 20) + " MiB, so it was not read.");
    }
    return std::string(bytes->begin(), bytes->end());
  } catch (const std::exception& e) {
    std::string why = e.what();
    if (!why.empty() && why.back() != '.') why += '.';  // the system's reasons come without a stop
    return refuse(why + " It was not read.");
  }
}

}  // namespace qb::platform
