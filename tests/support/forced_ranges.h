// Forcing the number of ranges of forEachRange: the test program's own
// answer to forcedRangeCount, linked in place of the module's.
#pragma once

namespace edgewright {

// When above 0, every forEachRange runs in this many ranges (at most its
// count), whatever the size and the machine; 0 by default.
extern int testRangeCount;

}  // namespace edgewright
