// The press in the curve area and the drags it starts: a point drag with its
// four qualifier modes and edge scrolling, and the pan and zoom of the view.
#pragma once

#include "panel/curve_editor.h"

namespace edgewright {

// A button event inside the area at an area pixel: picks or inserts a point
// and starts dragging it, starts a pan (Alt) or zoom (Alt with Ctrl), or
// deletes the point under both buttons.
void pressInArea(EditorContext &context, int qualifiers, AreaPixel pixel);

// One event of a point drag at an area pixel.
void dragPoint(EditorContext &context, int qualifiers, AreaPixel pixel);

// Starts a pan or zoom from the cursor's place, with the cursor hidden.
void startViewDrag(EditorContext &context, DragHandler handler);

// One event of a pan or zoom drag, from the screen cursor's move since the
// drag's origin. direction 1 makes the profile follow the cursor (the area
// drag), -1 moves it the other way (the Pan button). Returns false when the
// event released the button, which ends the drag and shows the cursor.
bool dragViewPan(EditorContext &context, int qualifiers, double direction);
bool dragViewZoom(EditorContext &context, int qualifiers);

}  // namespace edgewright
