// The test program's answer to forcedRangeCount: what testRangeCount says.
#include "forced_ranges.h"

#include "analysis/parallel_ranges.h"

namespace edgewright {

int testRangeCount = 0;

int forcedRangeCount() { return testRangeCount; }

}  // namespace edgewright
