// The curve area's drawing with OpenGL 1.1: the grid and its spacing, the
// profile's segments and lead lines clipped to the view, and its points.
#pragma once

#include "panel/curve_view.h"
#include "settings/bevel_settings.h"

namespace edgewright {

// The display lists, compiled anew on every draw.
constexpr unsigned kGridList = 10001;
constexpr unsigned kPointsList = 10002;     // every point but the selected one
constexpr unsigned kLeadLinesList = 10003;  // the lines to the view's edges
constexpr unsigned kSegmentsList = 10004;
constexpr unsigned kSelectedPointList = 10005;

// The grid label's text: at most 50 characters.
constexpr int kGridLabelSize = 51;

struct GridChoice {
  double step;                 // the minor grid spacing
  char label[kGridLabelSize];  // "Grid: 500 mm"
};

// The grid spacing for a zoom: the decade of the smallest spacing whose lines
// are minGridPix pixels apart, and 1, 2 or 5 times that decade.
GridChoice chooseGridStep(double zoom, double minGridPix);

// The visible rectangle in profile units: x from left to right, y from
// bottom to top.
struct ViewRect {
  double left;
  double top;
  double right;
  double bottom;
};
ViewRect visibleRect(const CurveView &view, int width, int height);

// Cuts the line from a to b to the rectangle (its border counts as inside),
// Cohen-Sutherland. False when no part of it is visible.
bool clipLine(const ViewRect &rect, ProfilePoint *a, ProfilePoint *b);

// Draws the area (width x height pixels) into the current GL context: writes
// the view's grid step and the grid label's text and returns true. While
// dimmed is set it draws nothing, leaves both alone and returns false.
bool drawCurveArea(const BevelSettings &settings, CurveView *view, int selectedPoint, int width,
                   int height, int dimmed, char label[kGridLabelSize]);

}  // namespace edgewright
