// The thread count of forEachRange.
#include "analysis/parallel_ranges.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

namespace edgewright {

size_t usableCores() {
  // The affinity mask, which a container or taskset may narrow, before the
  // machine's count.
#ifdef _WIN32
  DWORD_PTR mine = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &system) && mine != 0)
    return static_cast<size_t>(__builtin_popcountll(mine));
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<size_t>(count);
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace edgewright
