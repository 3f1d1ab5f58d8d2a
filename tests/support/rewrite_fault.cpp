// The test program's answer to whether a step of a file rewrite may be taken:
// every step but the one rewriteFailStep names, counting the steps taken.
#include "rewrite_fault.h"

#include "settings/file_rewrite.h"

namespace edgewright {

int rewriteFailStep = 0;
int rewriteStepCount = 0;

bool rewriteStepAllowed(int step) {
  rewriteStepCount = step;
  return step != rewriteFailStep;
}

}  // namespace edgewright
