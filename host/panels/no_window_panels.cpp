// The windowed front end where the host has none (the Windows build): there
// is never a window to open.
#include "host/panels/fltk_panels.h"

namespace ewhost::panels {

std::unique_ptr<PanelSession> makeWindowedSession() { return nullptr; }

}  // namespace ewhost::panels
