// Reaching the program's panel and picture calls (drawing_calls.h) only when
// a run needs them.
#pragma once

#include <string>

#include "cli/drawing_calls.h"

namespace ewcli {

// The calls, loading their library beside the program at the first use; the
// same table every time, or nullptr with why it cannot be loaded. On Linux the
// library is loaded into the global scope, so that the module's GL calls reach
// the off-screen GL it brings.
const DrawingCalls *drawingCalls(std::string *error);

}  // namespace ewcli
