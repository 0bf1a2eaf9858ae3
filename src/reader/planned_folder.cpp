/*
 * Answers which files of a planned folder the readers would open, and adds up their sizes. Names
 * are matched by upper-case key through Lookup, with the exact spelling preferred. ReadableFiles
 * turns each numbered name back into the names a reader asks for and looks those up, so Bytes
 * counts what would be read rather than all that lies in the folder.
 */
#include <algorithm>
#include <charconv>
#include <system_error>

#include "reader/sidecar_files.h"
#include "reader/store_plan.h"

namespace qb {

namespace {

// The number of a name of the form prefix, number, extension (key: upper case), when the number
// is spelt as std::to_string spells it: only such names are ever built by the readers.
std::optional<std::int32_t> NumberIn(const std::string& key, char prefix,
                                     const std::string& extension) {
  // Room for the prefix and at least one digit: "D.DAT" has 5 characters where 6 are needed.
  if (key.size() < extension.size() + 2 || key.front() != prefix || !key.ends_with(extension))
    return std::nullopt;
  const std::string digits = key.substr(1, key.size() - 1 - extension.size());
  std::int32_t number = 0;
  const char* end = digits.data() + digits.size();
  const auto [at, error] = std::from_chars(digits.data(), end, number);
  // Spelling the number again rejects other forms of it: "D05.DAT" parses as 5, but "5" is not
  // "05". A number too large for 32 bits fails in from_chars.
  if (error != std::errc{} || at != end || std::to_string(number) != digits) return std::nullopt;
  return number;
}

// Applied after the lookup, so a match that leads out counts as none and is not replaced by
// another spelling of the name.
const PlannedFile* Readable(const PlannedFile* file) {
  return file != nullptr && !file->leadsOut ? file : nullptr;
}

}  // namespace

std::string ClipDataFileName(std::int32_t itemNumber) {
  return "D" + std::to_string(itemNumber) + ".DAT";
}

std::vector<std::string> ImageFileNames(std::int32_t itemNumber, std::uint8_t storageType) {
  const std::string base = "I" + std::to_string(itemNumber);
  // The enhanced metafile first; the other only without it.
  if (storageType == 1) return {base + ".bmp"};
  return {base + ".emf", base + ".wmf"};
}

bool IsClipDataFileName(const std::string& name) {
  return NumberIn(AsciiUpper(name), 'D', ".DAT").has_value();
}

bool IsImageFileName(const std::string& name) {
  const std::string key = AsciiUpper(name);
  return NumberIn(key, 'I', ".BMP") || NumberIn(key, 'I', ".EMF") || NumberIn(key, 'I', ".WMF");
}

// Relies on files being sorted by key, which also puts names differing only in ASCII case side by
// side. The exact spelling wins wherever it stands among them; otherwise the first is taken.
const PlannedFile* PlannedFolder::Lookup(const std::string& wanted) const {
  const std::string key = AsciiUpper(wanted);
  const auto from =
      std::lower_bound(files.begin(), files.end(), key,
                       [](const PlannedFile& f, const std::string& k) { return f.key < k; });
  const PlannedFile* first = nullptr;
  for (auto it = from; it != files.end() && it->key == key; ++it) {
    if (it->name == wanted) return &*it;
    if (first == nullptr) first = &*it;
  }
  return first;
}

const PlannedFile* PlannedFolder::CollectionFile() const {
  return Readable(Lookup(kCollectionFileName));
}

std::vector<const PlannedFile*> StorePlan::ReadableFiles(std::size_t index) const {
  std::vector<const PlannedFile*> counted;
  // Folder 0 is the data directory itself, which has no collection to count; without a readable
  // collection file, nothing else in a folder counts either.
  if (index == 0 || index >= folders.size()) return counted;
  const PlannedFolder& folder = folders[index];
  const PlannedFile* collection = folder.CollectionFile();
  if (collection == nullptr) return counted;
  counted.push_back(collection);
  // The file a reader's first successful lookup among the names gives.
  const auto add = [&](const std::vector<std::string>& names) {
    for (const auto& name : names) {
      if (const PlannedFile* f = Readable(folder.Lookup(name))) {
        counted.push_back(f);
        return;
      }
    }
  };
  // With I7.EMF and I7.WMF both present, each leads to the lookup of I7.emf first, so the enhanced
  // metafile is added twice and the other not at all.
  for (const PlannedFile& f : folder.files) {
    if (const auto n = NumberIn(f.key, 'D', ".DAT")) add({ClipDataFileName(*n)});
    if (const auto n = NumberIn(f.key, 'I', ".BMP")) add(ImageFileNames(*n, 1));
    if (const auto n = NumberIn(f.key, 'I', ".EMF")) add(ImageFileNames(*n, 2));
    if (const auto n = NumberIn(f.key, 'I', ".WMF")) add(ImageFileNames(*n, 2));
  }
  // Sorting the pointers brings repeats together for unique to drop; starting one further on keeps
  // the collection file first.
  std::sort(counted.begin() + 1, counted.end());
  counted.erase(std::unique(counted.begin() + 1, counted.end()), counted.end());
  return counted;
}

std::int64_t StorePlan::Bytes() const {
  std::int64_t total = 0;
  for (std::size_t i = 1; i < folders.size(); ++i) {
    // A file whose size is not known adds nothing to the total.
    for (const PlannedFile* f : ReadableFiles(i)) total += f->size.value_or(0);
  }
  return total;
}

std::string StorePlan::RelativeFolder(std::size_t index) const {
  std::vector<std::size_t> chain;
  for (std::size_t at = index; at != 0 && at < folders.size(); at = folders[at].parent)
    chain.push_back(at);
  // The chain was gathered from the folder upwards, so it is read backwards: B inside A gives
  // "A/B/", and folder 0 an empty path.
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += folders[*it].name + '/';
  return path;
}

}  // namespace qb
