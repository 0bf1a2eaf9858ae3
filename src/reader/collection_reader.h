// The reading of a collection file: its header, then the clip records that follow it.
#pragma once
#include <cstdint>
#include <string>

#include "common/byte_stream.h"
#include "common/guid.h"
#include "model/collection.h"

namespace qb {

struct ImportContext;
class SidecarFiles;

// Reads a collection file's header into the collection's values (its ID and parent untouched)
// and gives the number of clips the file announces.
std::int32_t ReadCollectionHeader(ByteStream& stream, Collection& collection);

class CollectionReader {
 public:
  // The collection starts with the values of a new collection, a new ID and the parent's ID.
  explicit CollectionReader(ImportContext& ctx, const Guid& parentId = kNullGuid);

  // Reads the collection file that files.Find gave (path): hands the collection to the context's
  // sink at once, then reads, hands on and releases its clips one at a time; the file and its
  // sidecar files are opened through the folder's handle. Errors of opening, reading or of the
  // sink go on to the caller after the file is closed. No file there any more: nothing happens.
  void LoadFromFile(SidecarFiles& files, const std::string& path);
  // Reads a collection file's content, its sidecar files those of the collection's folder.
  void ReadCollection(ByteStream& stream, SidecarFiles& sidecars);

  const Collection& Result() const { return coll_; }
  // The clips handed on so far.
  std::int32_t LoadedClipCount() const { return loadedClipCount_; }

 private:
  ImportContext& ctx_;
  Collection coll_;
  std::int32_t loadedClipCount_ = 0;
};

}  // namespace qb
