// The curve area's draw callback (the area control's draw, with its OpenGL
// context current): the editor's drawing, and the grid label it writes.
#include "host_link/panel_callback_guard.h"
#include "host_link/panel_services.h"
#include "panel/curve_drawing.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"

namespace edgewright {

void drawCurveArea(LWControl *, void *data) {
  guardedCallback([data] {
    MainPanelState &state = panelStateOf(data);
    char label[kGridLabelSize];
    if (drawCurveArea(bevelSettings, &state.curveView, state.selectedPoint, state.areaWidth,
                      state.areaHeight, state.dimmedPanelDraw, label))
      setControlString(state.mainControls.gridLabel, label);
  });
}

}  // namespace edgewright
