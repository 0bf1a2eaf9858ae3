// The search for stores: each found once, by its root, at any depth up to the bound, newest
// first; nothing else listed, no link followed out of the place searched, the time bound kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stop_token>
#include <string>

#include "fixtures/temp_dir.h"
#include "fixtures/v5_writer.h"
#include "run/store_search.h"

namespace qb {
namespace {

using fixtures::TempDir;
namespace fs = std::filesystem;

// A store of two collections, the second inside the first, with three clips in all.
void MakeStore(const std::string& root) {
  fixtures::CollSpec outer;
  outer.title = "Outer";
  outer.clips = {fixtures::MakeClip(1, "a", {fixtures::TextItem("a")}, 45000.0),
                 fixtures::MakeClip(2, "b", {fixtures::TextItem("b")}, 45000.0)};
  fixtures::WriteCollection(root + "/Outer/", outer);
  fixtures::CollSpec inner;
  inner.title = "Inner";
  inner.clips = {fixtures::MakeClip(1, "c", {fixtures::TextItem("c")}, 45000.0)};
  fixtures::WriteCollection(root + "/Outer/Inner/", inner);
}

void Age(const std::string& root, int hours) {
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file())
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(hours));
  }
}

// Paths with every separator as "/", for comparing paths joined in the system's way.
std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::vector<std::string> Roots(const StoreSearch& s) {
  std::vector<std::string> roots;
  for (const auto& f : s.stores) roots.push_back(Slashed(f.root));
  return roots;
}

TEST(StoreSearch, AFolderWithThreeStoresAtDifferentDepthsListsEachOnceByItsRoot) {
  TempDir tmp, elsewhere;
  const std::string t = Slashed(tmp.Dir() + "t");
  const std::string one = t + "/one";
  const std::string deep = t + "/a/b/c/d/two";
  const std::string wine = t + "/prefixes/office/drive_c/users/me/Application Data/Quillbox5/Data";
  MakeStore(one);
  MakeStore(deep);
  MakeStore(wine);  // eight levels down: the deepest searched
  Age(one, 48);
  Age(deep, 24);
  // Not stores, or out of bounds: a collection in a folder whose name has a dot (never read), a
  // store too deep, a hidden folder, a store behind a link that leads out of the place, a link
  // back into a store already found.
  fixtures::WriteCollection(t + "/notes.old/", fixtures::CollSpec{});
  MakeStore(t + "/1/2/3/4/5/6/7/8/9/far");
  MakeStore(t + "/.hidden/store");
#ifndef _WIN32  // links need privileges there
  MakeStore(elsewhere.Dir() + "outside");
  fs::create_symlink(elsewhere.Dir() + "outside", t + "/link-out");
  fs::create_directories(t + "/links");
  fs::create_directory_symlink(one, t + "/links/again");
#endif

  std::vector<std::string> entered;
  const StoreSearch s = FindStores({{t, kSearchLevels}}, kSearchTime,
                                   [&](const std::string& f) { entered.push_back(f); });
  EXPECT_FALSE(s.stoppedEarly);
  EXPECT_EQ(Roots(s), (std::vector<std::string>{wine, deep, one}));  // the newest first
  for (const auto& f : s.stores) {
    EXPECT_EQ(f.census.collections, 2);
    EXPECT_EQ(f.census.clips, 3);
  }
  EXPECT_FALSE(FoundStoreFigures(s.stores[0]).empty());
  EXPECT_EQ(FoundStoreFigures(s.stores[2]).rfind("  2 collections, 3 clips, ", 0), 0u);
  for (const auto& f : entered) EXPECT_EQ(f.find("outside"), std::string::npos) << f;

  // Named inside a store, the store is named by its root.
  EXPECT_EQ(Roots(FindStores({{one + "/Outer", kSearchLevels}})), (std::vector<std::string>{one}));
  // The bound in time: nothing searched, and so told.
  const StoreSearch none = FindStores({{t, kSearchLevels}}, std::chrono::seconds(0));
  EXPECT_TRUE(none.stoppedEarly);
  EXPECT_TRUE(none.stores.empty());
  // A stop asked for while it searches ends it as the time does, at the next folder.
  std::stop_source stop;
  std::vector<std::string> enteredBeforeStop;
  const StoreSearch stopped = FindStores(
      {{t, kSearchLevels}}, kSearchTime,
      [&](const std::string& folder) {
        enteredBeforeStop.push_back(folder);
        stop.request_stop();
      },
      stop.get_token());
  EXPECT_TRUE(stopped.stoppedEarly);
  EXPECT_EQ(enteredBeforeStop.size(), 1u);
  EXPECT_TRUE(stopped.stores.empty());
}

#ifndef _WIN32
TEST(StoreSearch, TheUsualPlacesIncludeTheWinePrefixesUnderTheHome) {
  TempDir home;
  const std::string h = home.Dir().substr(0, home.Dir().size() - 1);
  const std::string wine = h + "/.wine/drive_c/Quillbox5/Data";
  const std::string bottle =
      h + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Office/drive_c/Q/Data";
  const std::string prefix = h + "/.local/share/wineprefixes/clips/drive_c/Data";
  MakeStore(wine);
  MakeStore(bottle);
  MakeStore(prefix);
  const char* old = std::getenv("HOME");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("HOME", h.c_str(), 1);
  ::unsetenv("WINEPREFIX");
  const StoreSearch s = FindStores(platform::StorePlaces());
  ::setenv("HOME", saved.c_str(), 1);
  std::vector<std::string> roots = Roots(s);
  std::vector<std::string> expected{wine, prefix, bottle};
  std::sort(roots.begin(), roots.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(roots, expected);
}
#endif

}  // namespace
}  // namespace qb
