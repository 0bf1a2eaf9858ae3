// Where the reader hands over what it read, in the order of the store: each collection once its
// header is read, then each clip: its values, each item that loaded as it is read, and whether
// the clip is kept after all. Nothing of a clip that is not kept may stay in what is made of it.
#pragma once
#include "model/clip.h"
#include "model/clip_item.h"
#include "model/collection.h"

namespace qb {

// An exception from CollectionRead or ClipEnded goes on out of the reading of that collection: the
// walk notes it as the collection's error and goes on with the next one (a stop, RunAborted,
// ends the walk).
class ImportSink {
 public:
  virtual ~ImportSink();

  // Called before any clip of the collection.
  virtual void CollectionRead(const Collection& collection) = 0;
  // A clip record's values are read; its items follow. The clip stays as it is until ClipEnded.
  virtual void ClipBegun(const Clip& clip) = 0;
  // An item of the clip begun last loaded. A payload that is not held is read from its source
  // while this runs, and only then, as are the bytes of a metafile that stay in its file; the
  // item is released when this returns. Raises only what reading them raises (InOutError; for a
  // metafile also InvalidImageError, its file cut short since it was loaded), and then nothing of
  // the item may stay: the reader handles that as a failure of the item's read, or of its image's
  // load. A ConversionError says the item's data could not be converted: it stays in what is made
  // of the clip without its data, and the clip goes on. Any other failure of the sink's own waits
  // for ClipEnded.
  virtual void ClipItemRead(const ClipItem& item) = 0;
  // The item handed over last is left out after all: the rest of its payload failed to read.
  virtual void ClipItemDropped() = 0;
  // The clip's items are all read. kept: the clip is exported; otherwise nothing of it may stay.
  virtual void ClipEnded(bool kept) = 0;
};

}  // namespace qb
