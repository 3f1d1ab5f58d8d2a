// The curve editor's host calls on the main panel and its context of the
// module-wide records.
#include "panel/curve_editor_link.h"

#include "host_link/host_access.h"
#include "host_link/panel_services.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"

namespace edgewright {

// Connects the curve editor to the open main panel. The host methods pass cursor, key, redraw and
// warning calls on to the panel services, and mainEditorContext binds the module-wide records into
// the context that the handlers work through.
void MainPanelEditorHost::getCursor(int *x, int *y) { cursorPosition(x, y); }
void MainPanelEditorHost::setCursor(int x, int y) { moveCursor(x, y); }
// The namespace prefix is needed: a bare hideCursor() would find this method first and call itself
// without end.
void MainPanelEditorHost::hideCursor() { edgewright::hideCursor(); }
void MainPanelEditorHost::showCursor() { edgewright::showCursor(); }
void MainPanelEditorHost::pressEscape() { edgewright::pressEscape(); }
void MainPanelEditorHost::redrawArea() { redrawControl(mainControls.curveArea); }

void MainPanelEditorHost::showPoint(double inset, double shift) {
  // The settings record is kept in step with the two fields, so both hold the same position.
  bevelSettings.selectedInset = inset;
  bevelSettings.selectedShift = shift;
  setControlFloat(mainControls.inset, inset);
  setControlFloat(mainControls.shift, shift);
}

void MainPanelEditorHost::redrawViewButtons() {
  if (mainPanel != nullptr) drawPanelDecor(mainPanel, nullptr);
}

void MainPanelEditorHost::warn(const char *message) { showError(kWarningTitle, message); }

EditorContext mainEditorContext(EditorHost &host) {
  // The area's place is copied while the records are bound by reference. Build a new context after
  // the panel's layout changes; host must outlive the context.
  const AreaPlace area = {controlInt(mainControls.curveArea, CTL_X),
                          controlInt(mainControls.curveArea, CTL_Y), hostBuild, areaWidth, areaHeight};
  return {bevelSettings, curveView, curveEditor, selectedPoint, reopenRequested, area, host};
}

// Writes the pixel even when the result is false; it then lies outside the area.
bool mouseOverCurveArea(const EditorContext &context, AreaPixel *pixel) {
  const AreaPlace &area = context.area;
  *pixel = panelToArea(panelInt(mainPanel, PAN_MOUSEX), panelInt(mainPanel, PAN_MOUSEY), area.controlX,
                       area.controlY, area.hostBuild);
  return insideArea(*pixel, area.width, area.height);
}

}  // namespace edgewright
