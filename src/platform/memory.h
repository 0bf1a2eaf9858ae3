// Allocator settings for a process that allocates and frees many blocks of megabytes.
#pragma once

namespace qb::platform {

// Keeps freed large blocks for reuse instead of returning them to the system at once, so each
// clip's payload and text do not cost fresh zeroed pages from the kernel.
void TuneAllocatorForLargeBlocks();

}  // namespace qb::platform
