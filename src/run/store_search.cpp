/*
 * Searches folders for stores within a time limit and words the result. FindStores hands its
 * places one by one to a single Search, which goes down the folders depth first, takes a folder
 * with collection folders in it for a store, and adds a census of each store it has not met
 * before. The stores are then sorted by last change, and StoresFoundLine relies on that order when
 * it says "the newest first".
 */
#include "run/store_search.h"

#include <algorithm>
#include <set>

#include "platform/dir_handle.h"
#include "platform/fs.h"
#include "platform/settings.h"
#include "run/figures_text.h"
#include "run/store_suggestion.h"

namespace qb {

namespace {

std::string Join(const std::string& folder, const std::string& name) {
  return platform::EndsWithSeparator(folder) ? folder + name
                                             : folder + platform::kPathSeparator + name;
}

// One object serves all places of a search, so the folders seen, the roots found and the deadline
// are shared between them. The progress function and the stop token are held by reference and must
// outlive it.
class Search {
 public:
  Search(std::chrono::steady_clock::time_point deadline,
         const std::function<void(const std::string&)>& progress, const std::stop_token& stop)
      : deadline_(deadline), progress_(progress), stop_(stop) {}

  void Place(const platform::StorePlace& place) {
    const auto root = platform::RootOf(place.folder);
    auto folder = platform::DirHandle::Open(place.folder);
    if (!root || !folder) return;
    // Points into a local of this call, so it holds only while Place runs; Folder must not be
    // called from elsewhere.
    root_ = &*root;
    // A collection folder given itself: the store it is part of.
    if (IsCollectionFolder(place.folder)) Found(place.folder);
    Folder(*folder, place.folder, place.levels);
  }

  StoreSearch result;

 private:
  // levelsLeft counts the levels still to go down. At 0 the folder's children are still tested for
  // a collection file, but none is entered: a place with 1 level has its own subfolders searched
  // and theirs only tested.
  void Folder(const platform::DirHandle& folder, const std::string& path, int levelsLeft) {
    if (result.stoppedEarly) return;
    if (stop_.stop_requested() || std::chrono::steady_clock::now() >= deadline_) {
      result.stoppedEarly = true;
      return;
    }
    // Device and inode name a folder whatever path led to it, so overlapping places and links that
    // loop back are searched once. Without an identity, levelsLeft alone ends the descent.
    if (const auto id = folder.Identity()) {
      if (!seen_.insert({id->device, id->inode}).second) return;  // searched already
    }
    if (progress_) progress_(path);
    std::vector<platform::DirEntry> entries;
    folder.List(entries);
    std::vector<std::string> below;
    bool holdsCollections = false;
    for (const auto& e : entries) {
      if (!e.isDirectory || e.name.empty() || e.name[0] == '.') continue;  // hidden ones aside
      const std::string child = Join(path, e.name);
      // A name with a dot is not tested as a collection folder; it is kept as a folder to go down
      // into.
      if (e.name.find('.') == std::string::npos && HoldsCollectionFile(child)) {
        holdsCollections = true;  // a collection folder: part of this folder's store
      } else {
        below.push_back(e.name);
      }
    }
    // Comes before the level check, so a store in a folder of the last level is still reported.
    if (holdsCollections) Found(path);
    if (levelsLeft == 0) return;
    for (const std::string& name : below) {
      // A link is followed only when it leads into the root of the current place.
      if (folder.IsLink(name) && !folder.LeadsInto(name, *root_)) continue;
      auto child = folder.OpenChild(name);
      if (child) Folder(*child, Join(path, name), levelsLeft - 1);
      if (result.stoppedEarly) return;
    }
  }

  void Found(const std::string& folder) {
    const std::string root = StoreRootOf(folder);
    // Several folders can lead to the same store root. The canonical path is entered before the
    // census is taken, so a store is counted and listed once.
    if (!roots_.insert(platform::CanonicalPath(root)).second) return;
    result.stores.push_back(FoundStore{root, CensusOf(root, stop_)});
  }

  std::chrono::steady_clock::time_point deadline_;
  const std::function<void(const std::string&)>& progress_;
  const std::stop_token& stop_;
  const platform::DirRoot* root_ = nullptr;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen_;
  std::set<std::string> roots_;
};

// Days since 1970-01-01 as a civil date (the proleptic Gregorian calendar).
void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
  // Moves day 0 to 1 March of year 0. Years then begin in March and the leap day comes last, where
  // it shifts no other month. Day 0 becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10,
  // which gives 1970-01-01.
  z += 719468;
  // An era is 400 years, 146097 days. Division truncates toward zero, so negative days are shifted
  // first to round down.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0; 153 is the days of five months such as March to July. January
  // and February are 10 and 11 and belong to the next civil year, hence the 1 added to y.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

std::string Two(unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::vector<platform::StorePlace> DefaultSearchPlaces() {
  std::vector<platform::StorePlace> places = platform::StorePlaces();
  // The saved data directory and the folder above it, where a copy may lie beside it.
  const std::string saved = platform::FindDataDirectorySetting().path;
  if (!saved.empty() && platform::DirectoryExists(saved)) places.push_back({saved, 1});
  return places;
}

StoreSearch FindStores(const std::vector<platform::StorePlace>& places,
                       std::chrono::steady_clock::duration timeLimit,
                       const std::function<void(const std::string&)>& progress,
                       const std::stop_token& stop) {
  // The limit runs from here over all places together, not for each.
  Search search(std::chrono::steady_clock::now() + timeLimit, progress, stop);
  for (const auto& place : places) {
    search.result.searched.push_back(place.folder);
    search.Place(place);
  }
  StoreSearch result = std::move(search.result);
  // Stable, so stores with the same last change stay in the order they were found.
  std::stable_sort(result.stores.begin(), result.stores.end(),
                   [](const FoundStore& a, const FoundStore& b) {
                     return a.census.lastChange > b.census.lastChange;
                   });
  return result;
}

std::string FoundStoreFigures(const FoundStore& s) {
  std::string text = "  " + CountText(s.census.collections, "collection", "collections") + ", " +
                     CountText(s.census.clips, "clip", "clips") + ", " + SizeText(s.census.bytes);
  if (s.census.lastChange > 0) {
    const std::int64_t t = s.census.lastChange;
    // 90061 seconds give day 1 and 3661 seconds left: 1970-01-02 01:01 UTC, the odd second
    // dropped.
    const std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    const std::int64_t secs = t - days * 86400;
    int y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    text += ", last changed " + std::to_string(y) + "-" + Two(m) + "-" + Two(d) + " " +
            Two(static_cast<unsigned>(secs / 3600)) + ":" +
            Two(static_cast<unsigned>(secs / 60 % 60)) + " UTC";
  }
  return text;
}

}  // namespace qb

namespace qb {

std::string StoresFoundLine(const StoreSearch& search) {
  const std::size_t n = search.stores.size();
  return std::to_string(n) + (n == 1 ? " store" : " stores") + " found" +
         (n > 1 ? ", the newest first:" : ":");
}

std::string NoStoreFoundText(const StoreSearch& search) {
  std::string where;
  // Two places read "a", "b"; with none the sentence ends after "found".
  for (const auto& p : search.searched) where += (where.empty() ? "\"" : ", \"") + p + "\"";
  return "no version-5 store was found" + (where.empty() ? "." : " in " + where + ".");
}

}  // namespace qb
