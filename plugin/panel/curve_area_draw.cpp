// The curve area's draw callback (the area control's draw, with its OpenGL
// context current): the editor's drawing, and the grid label it writes.
#include "host_link/panel_callback_guard.h"
#include "host_link/panel_services.h"
#include "panel/curve_drawing.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"

namespace edgewright {

void drawCurveArea(LWControl *, void *) {
  guardedCallback([] {
    char label[kGridLabelSize];
    if (drawCurveArea(bevelSettings, &curveView, selectedPoint, areaWidth, areaHeight, dimmedPanelDraw,
                      label))
      setControlString(mainControls.gridLabel, label);
  });
}

}  // namespace edgewright
