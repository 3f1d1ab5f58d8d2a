// The camera of a picture: a three-quarter view from above the focus's
// average normal that frames the focus (or the whole mesh).
#pragma once

#include "host/render/render_scene.h"

namespace ewhost::render {

// A perspective camera in the object's coordinates.
struct View {
  Position eye{0.0, 0.0, 1.0};
  Position target{0.0, 0.0, 0.0};
  Position up{0.0, 1.0, 0.0};  // unit, at right angles to the line of sight
  double fovY = 0.5;           // radians, the whole height of the picture
  double nearPlane = 0.01;
  double farPlane = 100.0;
  int width = 1;
  int height = 1;
  // Towards the main light: from about the focus's normal, tilted to the
  // picture's upper left, so that the focus is lit well and polygons at
  // other angles stand apart in shade.
  Position keyLight{0.0, 0.0, 1.0};
};

// The view of a width x height picture. It looks at the focus's box with
// a margin of surroundings, or at `bounds` (every drawn point) when
// wholeMesh is set or the focus is empty, from about 50 degrees off the
// focus's average normal towards the front right and above; a focus whose
// normals cancel out (a closed shape) is seen from the front right above.
// The near and far planes hold `bounds`.
View frameView(const Focus &focus, const Box &bounds, bool wholeMesh, int width, int height);

// Where a point lands in the picture: pixel column and row from the top
// left; false for a point behind the eye.
bool projectToPixel(const View &view, const Position &point, double *column, double *row);

// How many pixels one unit of length covers at the target's distance.
double pixelsPerUnitAtTarget(const View &view);

}  // namespace ewhost::render
