/*
 * Decides whether an output folder lies in the store by comparing folder identities, and finds the
 * folder and name a write through links would reach. StoreFolder::Holds hands the walk up from an
 * open folder to FindWithin, which compares each level with the identity kept by
 * StoreFolder::Open. Failures are reported through errno, so it must survive from the failing call
 * until it is read.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/output_folder.h"

namespace qb::platform {

namespace {

// Deeper than any folder tree a system lets a path reach; a walk that goes on is broken.
constexpr int kMostLevels = 1 << 16;

std::filesystem::path FromUtf8(const std::string& path) {
  // The char8_t string marks the bytes as UTF-8; a plain string would be read in the system's
  // narrow encoding on Windows.
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string ToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

WithinAnswer Unknown() { return WithinAnswer{Within::Unknown, std::strerror(errno)}; }

}  // namespace

WithinAnswer FindWithin(UpwardWalk& walk, const DirIdentity& store) {
  std::optional<DirIdentity> here = walk.Here();
  for (int level = 0; level < kMostLevels; ++level) {
    if (!here) return Unknown();
    if (*here == store) return WithinAnswer{Within::Inside, {}};
    if (!walk.Up()) return Unknown();
    const std::optional<DirIdentity> parent = walk.Here();
    // The root is its own parent, so the same identity twice ends the walk. A parent without an
    // identity becomes an empty here, and the next pass answers Unknown.
    if (parent && *parent == *here) return WithinAnswer{Within::Outside, {}};  // the root
    here = parent;
  }
  errno = ELOOP;
  return Unknown();
}

std::optional<WriteTarget> ResolveForWriting(const std::string& path) {
  WriteTarget target;
  target.kind = KindOf(path);
  // A link is followed even when its target does not exist yet: writing through it would create
  // the target. The number of steps is bounded, as the system bounds it.
  std::filesystem::path p = FromUtf8(path);
  for (int step = 0;; ++step) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(p, ec);
    if (ec || !std::filesystem::is_symlink(status)) break;
    // Steps 0 to 39 follow 40 links; a 41st fails.
    if (step == 40) {
      errno = ELOOP;
      return std::nullopt;
    }
    const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) {
      errno = ec.value();
      return std::nullopt;
    }
    // A relative target counts from the link's folder: a/l pointing to ../b/f gives a/../b/f.
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  const std::string resolved = ToUtf8(p);
  target.folder = FolderOf(resolved);
  target.name = FileNameOf(resolved);
  return target;
}

std::string OutputFolder::PathOf(const std::string& name) const {
  // Joining a separator to an empty path would name the root.
  if (path_.empty()) return name;
  return EndsWithSeparator(path_) ? path_ + name : path_ + kPathSeparator + name;
}

std::optional<StoreFolder> StoreFolder::Open(const std::string& path, std::string* whyNot) {
  std::optional<OutputFolder> folder = OutputFolder::Open(path, whyNot);
  if (!folder) return std::nullopt;
  const std::optional<DirIdentity> identity = folder->Identity();
  if (!identity) {
    if (whyNot != nullptr) *whyNot = std::strerror(errno);
    return std::nullopt;
  }
  return StoreFolder(std::move(*folder), *identity);
}

WithinAnswer StoreFolder::Holds(const OutputFolder& folder) const {
  const std::unique_ptr<UpwardWalk> walk = folder.WalkUp();
  return FindWithin(*walk, identity_);
}

bool StoreFolder::MayBeOneOfItsFiles(const EntryInfo& file) const {
  // Hard links cannot cross devices, so another device rules the file out.
  return file.kind != PathKind::Missing && file.links > 1 &&
         file.identity.device == identity_.device;
}

}  // namespace qb::platform
