// How many processor cores this process may run on: the count its affinity mask allows (so a
// process pinned with taskset or a job object gets as many image threads as it has cores).
#pragma once

namespace qb::platform {

// At least 1. The cores of the process's affinity mask; where that cannot be read, the cores the
// system reports.
unsigned UsableCores();

}  // namespace qb::platform
