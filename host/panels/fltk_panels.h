// The windowed front end of the host's panels, on FLTK: real windows, one
// widget per control, the "OpenGLControl" as a GL window.
#pragma once

#include <memory>

#include "host/panels/panel_model.h"

namespace ewhost::panels {

// A session whose panels are windows on the X display named by DISPLAY;
// nullptr when that display cannot be opened.
std::unique_ptr<PanelSession> makeWindowedSession();

}  // namespace ewhost::panels
