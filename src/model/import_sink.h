// Where the reader hands over what it read: each collection once its header is read, then each
// clip that is to be kept, in the order of the store.
#pragma once
#include "model/collection.h"
#include "model/clip.h"

namespace qb {

// An exception from either call goes on out of the reading of that collection: the walk notes it
// as the collection's error and goes on with the next one (a stop, RunAborted, ends the walk).
class ImportSink {
 public:
  virtual ~ImportSink();

  // Called before any clip of the collection.
  virtual void CollectionRead(const Collection& collection) = 0;
  // Called once per kept clip, its items still held; they are released when this returns.
  virtual void ClipRead(const Clip& clip) = 0;
};

}  // namespace qb
