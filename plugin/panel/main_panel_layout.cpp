// The main panel's layout from the sizes the host reports for its controls.
#include "panel/main_panel_layout.h"

#include "host_link/panel_services.h"
#include "panel/main_panel.h"

namespace edgewright {
namespace {

constexpr int kFieldsEnd = 260;  // the right edge of the field column

int widthOf(LWControl *control) { return controlInt(control, CTL_W); }
int labelWidthOf(LWControl *control) { return controlInt(control, CTL_LABELWIDTH); }

// Uses the width the host reports: a control 60 wide that must end at 260 is placed at 200.
void endAt(LWControl *control, int right, int y) {
  placeControl(control, right - widthOf(control), y);
}

}  // namespace

// The grid label moves the opposite way to the area: on builds up to 415 it sits 8 pixels further
// right.
CurveAreaPlace curveAreaPlace(int build) {
  if (build >= 416) return {267, 25, 254};
  return {255, 23, 262};
}

void placeMainPanelControls(const MainPanelState &state, int width, int height) {
  const MainPanelControls &c = state.mainControls;
  placeControl(c.presetPopup, 271, 6);
  placeControl(c.menuPopup, 410, 6);

  endAt(c.faceSurface, kFieldsEnd, 245);
  const int f = controlInt(c.faceSurface, CTL_HOTX);
  // Shifts the control left by its label's width: with F at 80 and a label 30 wide it is placed at
  // 50, and its input starts at 80.
  const auto aligned = [f](LWControl *control, int y) {
    placeControl(control, f - labelWidthOf(control), y);
  };
  const auto rightAligned = [f](LWControl *control, int y) { endAt(control, f, y); };

  aligned(c.inset, 130);
  endAt(c.insetVar, kFieldsEnd, 130);
  aligned(c.shift, 155);
  // Takes its x from insetVar, which must already be placed, so that the two "+/-" fields share a
  // left edge.
  placeControl(c.shiftVar, controlInt(c.insetVar, CTL_X), 155);
  aligned(c.edges, 185);
  aligned(c.bevel, 215);
  endAt(c.bevelSurface, kFieldsEnd, 270);
  rightAligned(c.createSurface, 295);
  endAt(c.newSurfaceName, kFieldsEnd, 295);
  rightAligned(c.selectPolysText, 325);
  placeControl(c.faces, f, 325);
  // Faces is requested 60 wide, so an offset of 63 leaves a 3-pixel gap.
  placeControl(c.bevels, f + 63, 325);
  rightAligned(c.specialText, 355);
  placeControl(c.esp, f, 355);

  const CurveAreaPlace area = curveAreaPlace(state.hostBuild);
  placeControl(c.curveArea, area.x, area.y);
  // The bottom row follows the area's height: an area at y 25 ends at height + 25, 3 pixels above
  // this row.
  placeControl(c.gridLabel, area.gridLabelX, height + 28);
  placeControl(c.snapToGrid, 351, height + 28);
  placeControl(c.clearCurve, width + 198, height + 28);
}

// A place of (0, 0) counts as none stored, while (0, 40) or a negative coordinate is used as it
// is, with no check against the screen.
void mainPanelPlace(int panelX, int panelY, LWDisplayMetrics screen, int *x, int *y) {
  if (panelX != 0 || panelY != 0) {
    *x = panelX;
    *y = panelY;
    return;
  }
  *x = (screen.width - kMainPanelWidth) / 2;
  *y = (screen.height - kMainPanelHeight) / 2;
}

}  // namespace edgewright
