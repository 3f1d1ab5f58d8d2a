// Off-screen OpenGL for the headless "OpenGLControl": one OSMesa context and
// buffer per control, kept between draws.
#pragma once

#include "host/panels/panel_model.h"

namespace ewhost::panels {

// Calls the control's draw callback with its context current, sized to the
// control; the previous content stays when the callback draws nothing.
void drawGlArea(Control &control);
// Copies the area's last drawing into the panel's picture at its place
// (black before the first draw).
void composeGlArea(const Control &control, Image &into);
// Frees the control's context (when its panel goes).
void releaseGlArea(Control &control);

}  // namespace ewhost::panels
