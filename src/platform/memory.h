// Allocator settings for a process that allocates and frees many blocks of megabytes on several
// threads at once.
#pragma once

namespace qb::platform {

// Lets the threads share a few heaps, so the image encoder's threads do not each keep the blocks
// they freed; freed blocks are kept for reuse as the system's allocator sees fit.
void TuneAllocatorForLargeBlocks();

}  // namespace qb::platform
