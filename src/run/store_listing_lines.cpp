/*
 * Lists a store in two steps: ListDataDirectory gathers the listing or a refusal worded by the
 * run's own message functions, and StoreListingLines turns a listing into text, one line per
 * collection and a last line of sums. The text functions read no files; they work from the listing
 * alone.
 */
#include "run/store_listing_lines.h"

#include "platform/fs.h"
#include "run/figures_text.h"
#include "run/run_messages.h"
#include "run/store_suggestion.h"

namespace qb {

namespace {

std::string Files(std::int64_t n, const char* one, const char* many) {
  return n == 0 ? std::string("no ") + many : CountText(n, one, many);
}

// A title may hold any byte: its control characters (line breaks among them) become spaces, so a
// collection stays one line.
std::string OneLineTitle(std::string title) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative, count as below
  // 0x20 and turn to spaces, which would destroy the UTF-8 letters of a title.
  for (char& c : title) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return title;
}

}  // namespace

ListedStore ListDataDirectory(const DataDirChoice& dataDir, const std::stop_token& stop) {
  ListedStore listed;
  if (!platform::DirectoryExists(dataDir.path)) {
    listed.refusal = DataDirectoryMessage(dataDir, SuggestDataDirectory(dataDir.path));
    return listed;
  }
  listed.listing = ListStore(dataDir.path, stop);
  // Checked before the empty test: a listing cut short may be empty just because it was stopped,
  // and that must not be reported as a store without collections.
  if (stop.stop_requested()) return listed;
  if (listed.listing.collections.empty())
    listed.refusal = NoCollectionsMessage(dataDir.path, SuggestDataDirectory(dataDir.path));
  return listed;
}

StoreTotals TotalsOf(const StoreListing& listing) {
  StoreTotals totals;
  for (const ListedCollection& c : listing.collections) {
    ++totals.collections;
    totals.clips += c.clips;
    totals.images += c.imageFiles;
    totals.bytes += c.bytes;
  }
  return totals;
}

std::string StoreTotalsText(const StoreTotals& t) {
  return CountText(t.collections, "collection", "collections") + ", " +
         CountText(t.clips, "clip", "clips") + ", " + CountText(t.images, "image", "images") +
         ", " + SizeText(t.bytes);
}

std::string ListedCollectionLine(const ListedCollection& c,
                                 const platform::AnsiCodePage& codePage) {
  std::string line = "  " + c.folder + "  ";
  if (c.whyNotRead.empty()) {
    // The title is converted first and cleaned after, so the control characters are looked for in
    // the UTF-8 text that is shown. whyNotRead is cleaned but not converted.
    line += "\"" + OneLineTitle(codePage.ToUtf8(c.title)) +
            "\": " + CountText(c.clips, "clip", "clips");
  } else {
    line += "its collection file cannot be read (" + OneLineTitle(c.whyNotRead) + ")";
  }
  // The file counts and the size follow in both cases, so a collection whose file cannot be read
  // still shows what its folder holds. A count of 0 images reads "no images".
  return line + ", " + Files(c.clipDataFiles, "clip data file", "clip data files") + ", " +
         Files(c.imageFiles, "image", "images") + ", " + SizeText(c.bytes);
}

std::vector<std::string> StoreListingLines(const std::string& dataDirectory,
                                           const StoreListing& listing,
                                           const platform::AnsiCodePage& codePage) {
  std::vector<std::string> lines;
  lines.push_back("The store at \"" + dataDirectory + "\", as a run reads it:");
  for (const ListedCollection& c : listing.collections)
    lines.push_back(ListedCollectionLine(c, codePage));
  lines.push_back(StoreTotalsText(TotalsOf(listing)));
  return lines;
}

}  // namespace qb
