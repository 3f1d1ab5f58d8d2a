// The curve editor's view of the profile: zoom, pan and the grid spacing.
#pragma once

namespace edgewright {

struct CurveView {
  double zoom = 100.0;   // one area pixel spans 2 / zoom profile units
  double panX = 0.0;     // inset at the centre of the area
  double panY = 0.0;     // shift at the centre of the area
  double gridStep = 1.0; // minor grid spacing, set by every redraw
};

extern CurveView curveView;

// Centres the view on the profile's bounding box and zooms so that its larger
// extent fills 80 % of the curve area. A profile without extent (every point
// at one place) is centred and keeps the zoom.
void fitView();

}  // namespace edgewright
