// The thread count of forEachRange.
#include "analysis/parallel_ranges.h"

#include <sched.h>

namespace edgewright {

int forcedRangeCount = 0;

size_t usableCores() {
  // The affinity mask, which a container or taskset may narrow, before the
  // machine's count.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<size_t>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace edgewright
