#include "reader/store_size.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <system_error>
#include <vector>

#include "reader/directory_walk.h"
#include "reader/sidecar_files.h"

namespace qb {

namespace {

// Image files by upper-cased name, each the name the sidecar lookup takes: the one in the letter
// case the reader builds (I<number> and a lower-case extension), else the first by its bytes.
using ImageNames = std::map<std::string, std::string>;

void NoteImage(ImageNames& images, const std::string& name) {
  std::string upper = AsciiUpper(name);
  std::string built = upper;
  for (std::size_t i = built.size() - 3; i < built.size(); ++i) built[i] = static_cast<char>(built[i] - 'A' + 'a');
  const auto [it, added] = images.emplace(std::move(upper), name);
  if (!added && it->second != built && (name == built || name < it->second)) it->second = name;
}

std::int64_t ImageBytes(const platform::DirHandle& folder, const ImageNames& images) {
  std::int64_t bytes = 0;
  for (const auto& [upper, name] : images) {
    // The reader looks for the enhanced metafile first and opens the other only without it.
    if (upper.ends_with(".WMF") && images.contains(upper.substr(0, upper.size() - 4) + ".EMF")) continue;
    if (const auto size = folder.FileSize(name)) bytes += *size;
  }
  return bytes;
}

struct SizePass {
  const platform::DirRoot* root;
  std::vector<platform::DirIdentity> path;
  std::int64_t total = 0;

  void Folder(const platform::DirHandle& handle) {
    const auto identity = handle.Identity();
    if (identity) path.push_back(*identity);
    std::vector<platform::DirEntry> entries;
    handle.List(entries);
    for (const std::string& name : SubdirectoryNames(std::move(entries))) {
      auto child = handle.OpenChild(name);
      if (!child) continue;
      const auto childId = child->Identity();
      if (childId && std::find(path.begin(), path.end(), *childId) != path.end()) continue;
      if (root != nullptr && handle.IsLink(name) && !handle.LeadsInto(name, *root)) continue;
      if (Collection(*child)) Folder(*child);
    }
    if (identity) path.pop_back();
  }

  // Adds the folder's collection file, clip data files and image files; false when it holds no
  // collection file.
  bool Collection(const platform::DirHandle& folder) {
    std::vector<platform::DirEntry> entries;
    folder.List(entries);
    bool found = false;
    std::int64_t bytes = 0;
    ImageNames images;
    for (const auto& e : entries) {
      if (e.isDirectory) continue;
      if (IsImageFileName(e.name)) {
        NoteImage(images, e.name);
        continue;
      }
      const bool collection = AsciiUpper(e.name) == "_COLL.QB4";
      if (!collection && !IsClipDataFileName(e.name)) continue;
      const auto size = folder.FileSize(e.name);
      if (!size) continue;
      found = found || collection;
      bytes += *size;
    }
    if (!found) return false;
    total += bytes + ImageBytes(folder, images);
    return true;
  }
};

}  // namespace

bool IsClipDataFileName(const std::string& name) {
  const std::string upper = AsciiUpper(name);
  if (upper.size() < 6 || upper.front() != 'D' || !upper.ends_with(".DAT")) return false;
  const std::string digits = upper.substr(1, upper.size() - 5);
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsImageFileName(const std::string& name) {
  const std::string upper = AsciiUpper(name);
  if (upper.size() < 6 || upper.front() != 'I') return false;
  const std::string extension = upper.substr(upper.size() - 4);
  if (extension != ".BMP" && extension != ".EMF" && extension != ".WMF") return false;
  // The reader writes the clip's number with std::to_string: only that spelling is ever opened.
  const std::string digits = upper.substr(1, upper.size() - 5);
  std::int32_t number = 0;
  const char* end = digits.data() + digits.size();
  const auto [at, error] = std::from_chars(digits.data(), end, number);
  return error == std::errc{} && at == end && std::to_string(number) == digits;
}

std::int64_t StoreBytes(const std::string& directory, const platform::DirRoot* root) {
  const auto handle = platform::DirHandle::Open(directory);
  if (!handle) return 0;
  SizePass pass{root, {}, 0};
  pass.Folder(*handle);
  return pass.total;
}

}  // namespace qb
