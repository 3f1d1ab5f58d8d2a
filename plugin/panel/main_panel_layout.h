// Where the main panel's controls and the panel itself go.
#pragma once

#include "modeler_panels.h"
#include "panel/main_panel.h"

namespace edgewright {

// The curve area's place and the grid label's x for a host build: builds
// up to 415 put the area 12 and 6 pixels further left and up than 416 on.
struct CurveAreaPlace {
  int x, y, gridLabelX;
};
CurveAreaPlace curveAreaPlace(int build);

// Places every control of the state's mainPanel for a curve area of width x height
// pixels. Fields line up on the input column F of "Face Surface" (placed
// first so that the host reports F): aligned controls start their input area
// at F, right-aligned ones end at F, others end at x 260.
void placeMainPanelControls(const MainPanelState &state, int width, int height);

// The panel's screen place: (panelX, panelY) when either is non-zero, else
// centred for the requested size on a screen of the given size.
void mainPanelPlace(int panelX, int panelY, LWDisplayMetrics screen, int *x, int *y);

}  // namespace edgewright
