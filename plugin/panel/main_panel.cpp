// The main panel (not yet built: the panel is always cancelled).
#include "panel/main_panel.h"

namespace edgewright {

int runMainPanel() { return 0; }

}  // namespace edgewright
