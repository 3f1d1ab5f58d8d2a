// The module's answer to how many ranges forEachRange must run in: none
// forced. Kept in a file of its own so that a test program can link its own
// answer instead.
#include "analysis/parallel_ranges.h"

namespace edgewright {

int forcedRangeCount() { return 0; }

}  // namespace edgewright
