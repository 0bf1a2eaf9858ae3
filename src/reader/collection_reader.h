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
namespace platform {
class DirHandle;
struct DirRoot;
}  // namespace platform

class CollectionReader {
 public:
  // The collection starts with the values of a new collection, a new ID and the parent's ID.
  explicit CollectionReader(ImportContext& ctx, const Guid& parentId = kNullGuid);

  // Reads the collection file at the path: hands the collection to the context's sink at once,
  // then reads, hands on and releases its clips one at a time. Errors of opening, reading or of
  // the sink go on to the caller after the file is closed. No file at the path: nothing happens.
  void LoadFromFile(const std::string& path, const std::string& directory);
  // The same for a collection file of the directory the walk holds open (path = directory +
  // its name): the file and its sidecar files are opened through the handle; links among them
  // are followed only into root.
  void LoadFromFile(const std::string& path, const std::string& directory, const platform::DirHandle& handle,
                    const platform::DirRoot* root);
  void ReadCollection(ByteStream& stream, const std::string& directory);
  // The same with the sidecar files of the collection's directory given.
  void ReadCollection(ByteStream& stream, SidecarFiles& sidecars);

  const Collection& Result() const { return coll_; }
  // The clips handed on so far.
  std::int32_t LoadedClipCount() const { return loadedClipCount_; }

 private:
  std::int32_t ReadHeader(ByteStream& stream);  // gives ClipCount
  ImportContext& ctx_;
  Collection coll_;
  std::int32_t loadedClipCount_ = 0;
};

}  // namespace qb
