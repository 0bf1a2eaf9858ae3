// What a run lost, one entry for each clip, item and collection file the readers met and could
// not export whole, in plain words: the collection (its title and folder), the clip's title, the
// item's format, the file involved and why. Kept in the import's context, bounded in memory: the
// first kMaxEntries entries are kept, the rest only counted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qb {

struct LostEntry {
  enum class Kind { Clip, Item, CollectionFile };
  Kind kind = Kind::Clip;
  std::string collection;  // its title, UTF-8
  std::string folder;      // relative to the data directory, UTF-8
  std::string clip;        // the clip's title (none for a collection file)
  std::string format;      // the item's format name, where an item was lost
  std::string file;        // the file involved, its name in the folder
  std::string reason;      // "its image file I401.bmp is missing"
};

// Why the item being read was lost, told by the reader that met it.
struct LossCause {
  std::string file;
  std::string reason;
  bool fileFirst = false;  // the reason follows the file's name: "D5.DAT ends 300 bytes early"
};

class LossReport {
 public:
  static constexpr std::size_t kMaxEntries = 100000;

  // The collection now read: its entries name it.
  void BeginCollection(std::string folder, std::string title);
  void SetCollectionTitle(std::string title) { collection_ = std::move(title); }
  void ClipLost(const std::string& clipTitle, const LossCause& cause);
  void ItemLost(const std::string& clipTitle, const std::string& format, const LossCause& cause);
  void CollectionFileLost(const std::string& file, const std::string& reason);

  // The cause of the loss the reader met last, taken by the one who counts it.
  // An empty file is filled in by TakeNote with the file the taker knows.
  void Note(std::string file, std::string reason, bool fileFirst = false);
  bool HasNote() const { return note_.has_value(); }
  LossCause TakeNote(const std::string& file, const std::string& fallback);

  const std::vector<LostEntry>& Entries() const { return entries_; }
  // Entries beyond kMaxEntries, counted only.
  std::int64_t Dropped() const { return dropped_; }
  std::int64_t Total() const { return static_cast<std::int64_t>(entries_.size()) + dropped_; }
  bool Empty() const { return Total() == 0; }

 private:
  void Add(LostEntry entry);

  std::vector<LostEntry> entries_;
  std::int64_t dropped_ = 0;
  std::string folder_, collection_;
  std::optional<LossCause> note_;
};

}  // namespace qb
