// The curve editor's host calls on the main panel and its context of the
// panel run's state.
#include "panel/curve_editor_link.h"

#include "host_link/host_access.h"
#include "host_link/panel_services.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"

namespace edgewright {

void MainPanelEditorHost::getCursor(int *x, int *y) { cursorPosition(state_.services, x, y); }
void MainPanelEditorHost::setCursor(int x, int y) { moveCursor(state_.services, x, y); }
// The namespace has to be spelled out: inside the class the plain name finds this member, which
// takes no argument, and not the service function.
void MainPanelEditorHost::hideCursor() { edgewright::hideCursor(state_.services); }
void MainPanelEditorHost::showCursor() { edgewright::showCursor(state_.services); }
void MainPanelEditorHost::pressEscape() { edgewright::pressEscape(state_.services); }
void MainPanelEditorHost::redrawArea() { redrawControl(state_.mainControls.curveArea); }

void MainPanelEditorHost::showPoint(double inset, double shift) {
  // The record is written along with the fields, so that bevelSettings and the panel agree on the
  // selected point's values.
  bevelSettings.selectedInset = inset;
  bevelSettings.selectedShift = shift;
  setControlFloat(state_.mainControls.inset, inset);
  setControlFloat(state_.mainControls.shift, shift);
}

void MainPanelEditorHost::redrawViewButtons() {
  // No panel exists before the build or after it is destroyed, and then there is nothing to draw
  // on.
  if (state_.mainPanel != nullptr) drawPanelDecor(state_.mainPanel, &state_);
}

void MainPanelEditorHost::warn(const char *message) { showError(kWarningTitle, message); }

EditorContext mainEditorContext(MainPanelState &state, EditorHost &host) {
  LWControl *curveArea = state.mainControls.curveArea;
  // The place and size are copied at this moment, while the other members refer to live state.
  // After a rebuild that moves or resizes the area, a context made earlier would map the mouse
  // wrongly, so a new one is needed.
  const AreaPlace area = {controlInt(curveArea, CTL_X), controlInt(curveArea, CTL_Y),
                          state.hostBuild, state.areaWidth, state.areaHeight};
  // The values follow the order of EditorContext's members. The context owns nothing, so state and
  // host must outlive it.
  return {bevelSettings,
          state.curveView,
          state.curveEditor,
          state.selectedPoint,
          state.reopenRequested,
          area,
          host};
}

bool mouseOverCurveArea(const MainPanelState &state, const EditorContext &context,
                        AreaPixel *pixel) {
  const AreaPlace &area = context.area;
  LWPanelID panel = state.mainPanel;
  *pixel = panelToArea(panelInt(state.services, panel, PAN_MOUSEX),
                       panelInt(state.services, panel, PAN_MOUSEY), area.controlX, area.controlY,
                       area.hostBuild);
  // The pixel is written even when the result is false, and may then be negative or beyond the
  // area's size.
  return insideArea(*pixel, area.width, area.height);
}

}  // namespace edgewright
