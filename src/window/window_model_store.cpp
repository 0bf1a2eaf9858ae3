// The window's knowledge of the store before converting: the line under the import path box
// (counted off the window's thread), Find, and the question before converting part of a store
// (checked off the window's thread).
#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "run/partial_store.h"
#include "run/store_listing_lines.h"
#include "run/store_search.h"
#include "window/window_model.h"
#include "window/window_texts.h"

namespace qb::window {

namespace {

// What the line under the import path box says of a data directory: what a run would say of it
// when it would read nothing, else the totals --list ends with.
std::string StoreNoteOf(const DataDirChoice& dataDir, const std::stop_token& stop) {
  const ListedStore listed = ListDataDirectory(dataDir, stop);
  if (listed.refusal) return *listed.refusal;
  return StoreTotalsText(TotalsOf(listed.listing));
}

// How often the search's folder is told under the import path box.
constexpr std::chrono::milliseconds kSearchNoteEvery{150};

static_assert(kSearchTime == std::chrono::seconds(30), "kSearchStoppedText names the time");

}  // namespace

void WindowModel::ShowNote(const std::string& text) {
  storeNote_ = text;
  // The search's folder and the check are told until they end.
  if (!searching_ && !checkingStore_) view_.ShowStoreNote(text);
}

void WindowModel::ShowStoreLine() {
  if (searching_) return;  // the search tells its folder, and the line once it ends
  view_.ShowStoreNote(checkingStore_ ? std::string(kCheckingPartOfStoreText) : storeNote_);
}

void WindowModel::CountStoreLater() {
  const int request = ++noteRequest_;
  countStop_->request_stop();  // the count of an older path, if at work, ends
  countStop_ = std::make_shared<std::stop_source>();
  if (dataDir_.path.empty()) {
    ShowNote("");
    return;
  }
  ShowNote("");  // the last folder's figures would mislead until the new ones are counted
  tasks_.Start(kStoreNoteDelay,
               [this, request, dataDir = dataDir_, own = countStop_](
                   const BackgroundTasks::Post& post,
                   const std::stop_token& stop) -> BackgroundTasks::Finish {
                 // Typed on (a newer count follows) or closed: the model stops own before
                 // it ends the tasks, since a stop callback that joins the two stops hangs
                 // under the Windows build's thread library.
                 if (own->stop_requested() || stop.stop_requested()) return {};
                 post([this, request] {
                   if (request == noteRequest_) ShowNote(kCountingStoreText);
                 });
                 std::string note = StoreNoteOf(dataDir, own->get_token());
                 if (own->stop_requested()) return {};
                 return [this, request, note = std::move(note)] {
                   if (request == noteRequest_) ShowNote(note);
                 };
               });
}

void WindowModel::FindStores() {
  if (searching_) return;
  searching_ = true;
  view_.EnableButton(Button::FindStores, false);
  view_.ShowStoreNote(kSearchingStoresText);
  std::vector<platform::StorePlace> places =
      services_.searchPlaces ? services_.searchPlaces() : DefaultSearchPlaces();
  tasks_.Start(
      std::chrono::milliseconds(0),
      [this, places = std::move(places)](const BackgroundTasks::Post& post,
                                         const std::stop_token& stop) -> BackgroundTasks::Finish {
        auto told = std::chrono::steady_clock::now() - kSearchNoteEvery;
        StoreSearch found = qb::FindStores(
            places, kSearchTime,
            [&](const std::string& folder) {
              const auto now = std::chrono::steady_clock::now();
              if (now - told < kSearchNoteEvery) return;
              told = now;
              post([this, folder] {
                if (searching_) view_.ShowStoreNote(kSearchingStoresText + folder);
              });
            },
            stop);
        return [this, found = std::move(found)] { OfferFoundStores(found); };
      });
}

void WindowModel::OfferFoundStores(const StoreSearch& found) {
  searching_ = false;
  view_.EnableButton(Button::FindStores, true);
  ShowStoreLine();
  if (found.stores.empty()) {
    std::string text = NoStoreFoundText(found);
    text[0] = 'N';  // a sentence of its own here
    if (found.stoppedEarly) text += std::string("  ") + kSearchStoppedText;
    view_.Inform(text);
    return;
  }
  std::string headline = StoresFoundLine(found);
  if (found.stoppedEarly) headline += std::string("\n") + kSearchStoppedText;
  std::vector<std::string> lines;
  lines.reserve(found.stores.size());
  for (const FoundStore& store : found.stores)
    lines.push_back(store.root + FoundStoreFigures(store));
  const std::optional<std::size_t> picked = view_.PickFromList(headline, lines);
  if (picked && *picked < found.stores.size()) SetDataDirectory(found.stores[*picked].root);
}

void WindowModel::CheckPartOfStoreThenRun() {
  checkingStore_ = true;
  view_.EnableButton(Button::Go, false);
  ShowStoreLine();
  tasks_.Start(
      std::chrono::milliseconds(0),
      [this, dataDir = dataDir_.path](const BackgroundTasks::Post& /*post*/,
                                      const std::stop_token& stop) -> BackgroundTasks::Finish {
        std::optional<PartialStore> partial = PartOfStore(dataDir, stop);
        return [this, dataDir, partial = std::move(partial)]() mutable {
          PartOfStoreChecked(dataDir, std::move(partial));
        };
      });
}

void WindowModel::PartOfStoreChecked(const std::string& checked,
                                     std::optional<PartialStore> partial) {
  checkingStore_ = false;
  // The path changed while it was checked: the run is of the path in the box, checked again.
  if (checked != dataDir_.path) {
    CheckPartOfStoreThenRun();
    return;
  }
  ShowStoreLine();
  if (!AskAboutPartOfStore(std::move(partial))) {
    EnableGoWhenIdle();
    return;
  }
  Run();
}

bool WindowModel::AskAboutPartOfStore(std::optional<PartialStore> partial) {
  partOfStore_.reset();
  if (!partial) return true;
  const std::optional<std::size_t> answer = view_.Choose(
      PartialStoreQuestion(*partial), {kWholeStoreText, kOnlyBelowText, kChoiceCancelText});
  if (answer == std::size_t{0}) {
    SetDataDirectory(partial->root);
    return true;
  }
  if (answer == std::size_t{1}) {
    partOfStore_ = std::move(partial);
    return true;
  }
  return false;  // Cancel, or the box closed
}

}  // namespace qb::window
