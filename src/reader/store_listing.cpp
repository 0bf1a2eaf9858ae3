/*
 * Turns the store's plan into one entry per collection folder. The plan settles which folders and
 * files count; only the collection file's header is then opened, and sizes come from the plan. A
 * header that fails to read still leaves its folder listed, with the reason.
 */
#include "reader/store_listing.h"

#include <algorithm>

#include "model/collection.h"
#include "platform/dir_handle.h"
#include "platform/file_stream.h"
#include "platform/fs.h"
#include "reader/collection_reader.h"
#include "reader/store_plan.h"

namespace qb {

namespace {

void ReadHeader(const std::string& path, ListedCollection& listed) {
  try {
    platform::FileStream stream(path);
    Collection values;
    // Both fields are set only after the whole header is read, so a failure leaves no clips and an
    // empty title.
    listed.clips = std::max<std::int32_t>(0, ReadCollectionHeader(stream, values));
    listed.title = std::move(values.title);
  } catch (const std::exception& e) {
    listed.whyNotRead = e.what();  // a file that cannot be opened announces nothing
  }
}

}  // namespace

StoreListing ListStore(const std::string& dataDirectory, const std::stop_token& stop) {
  StoreListing listing;
  const auto root = platform::RootOf(dataDirectory);
  if (!root) return listing;
  const StorePlan plan = PlanStore(dataDirectory, &*root, stop);
  listing.opened = plan.opened;
  listing.whyNotOpened = plan.whyNotOpened;
  std::string base = dataDirectory;
  if (!platform::EndsWithSeparator(base)) base += platform::kPathSeparator;
  // Index 0 is the data directory itself, which is never a collection.
  for (std::size_t i = 1; i < plan.folders.size() && !stop.stop_requested(); ++i) {
    const std::vector<const PlannedFile*> files = plan.ReadableFiles(i);
    if (files.empty()) continue;  // no collection folder
    ListedCollection listed;
    listed.folder = plan.RelativeFolder(i);
    std::replace(listed.folder.begin(), listed.folder.end(), '/', platform::kPathSeparator);
    const std::string path = base + listed.folder;
    // ReadableFiles puts the collection file first, so front() is the one with the header.
    ReadHeader(path + files.front()->name, listed);
    for (const PlannedFile* f : files) {
      listed.bytes += f->size.value_or(0);
      if (IsClipDataFileName(f->name)) ++listed.clipDataFiles;
      if (IsImageFileName(f->name)) ++listed.imageFiles;
    }
    // Looks at every planned file that stays inside, so a .wmf left out of the bytes because of
    // its .emf can still set the newest change.
    if (const auto handle = platform::DirHandle::Open(path)) {
      for (const PlannedFile& f : plan.folders[i].files) {
        if (!f.leadsOut)
          listed.lastChange = std::max(listed.lastChange, handle->LastChange(f.name).value_or(0));
      }
    }
    listing.collections.push_back(std::move(listed));
  }
  return listing;
}

}  // namespace qb
