// Making one step of the file rewrites fail: the test program's own answer to
// rewriteStepAllowed, linked in place of the module's.
#pragma once

namespace edgewright {

// When above 0, the step of that number of every rewrite fails as if the
// system had refused it.
extern int rewriteFailStep;
// Steps taken by the latest rewrite so far.
extern int rewriteStepCount;

}  // namespace edgewright
