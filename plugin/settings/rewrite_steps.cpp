// The module's answer to whether a step of a file rewrite may be taken: it
// always may. Kept in a file of its own so that a test program can link its
// own answer instead.
#include "settings/file_rewrite.h"

namespace edgewright {

bool rewriteStepAllowed(int) { return true; }

}  // namespace edgewright
