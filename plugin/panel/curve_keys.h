// The curve editor's keys: the view keys while the mouse is over the area,
// and Shift and Ctrl wherever it is.
#pragma once

#include "panel/curve_editor.h"

namespace edgewright {

// A key going down. mouseOverArea tells whether the mouse is over the area
// and mouse is its area pixel then. Returns true when the editor used it.
bool curveKeyDown(EditorContext &context, int key, bool mouseOverArea, AreaPixel mouse);
// A key going up.
void curveKeyUp(EditorContext &context, int key);

}  // namespace edgewright
