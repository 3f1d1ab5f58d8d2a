// The main panel's event routing. The curve editor, the presets menu and the
// surface creation hook in here; until then every callback does nothing,
// inside the guard that keeps exceptions out of the host.
#include "host_link/panel_callback_guard.h"
#include "host_link/panel_services.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"

namespace edgewright {

void drawPanelDecor(LWPanelID, void *) {
  guardedCallback([] {});
}
void onMouseButton(LWPanelID, void *, int, int, int) {
  guardedCallback([] {});
}
void onMouseMove(LWPanelID, void *, int, int, int) {
  guardedCallback([] {});
}
void onKeyDown(LWPanelID, void *, int) {
  guardedCallback([] {});
}
void onKeyUp(LWPanelID, void *, int) {
  guardedCallback([] {});
}

void onPresetChosen(LWControl *, void *) {
  guardedCallback([] {});
}
void onMenuChosen(LWControl *, void *) {
  guardedCallback([] {});
}
void onInsetEdited(LWControl *, void *) {
  guardedCallback([] {});
}
void onShiftEdited(LWControl *, void *) {
  guardedCallback([] {});
}
void onSnapToggled(LWControl *, void *) {
  guardedCallback([] {});
}
void onClearCurvePressed(LWControl *, void *) {
  guardedCallback([] {});
}
void onCreateSurface(LWControl *, void *) {
  guardedCallback([] {});
}

void installMainPanelCallbacks() {
  setPanelDraw(mainPanel, &drawPanelDecor);
  setPanelMouse(mainPanel, PAN_MOUSEBUTTON, &onMouseButton);
  setPanelMouse(mainPanel, PAN_MOUSEMOVE, &onMouseMove);
  setPanelKeys(mainPanel, PAN_USERKEYS, &onKeyDown);
  setPanelKeys(mainPanel, PAN_USERKEYUPS, &onKeyUp);
  const MainPanelControls &c = mainControls;
  setControlEvent(c.presetPopup, &onPresetChosen, nullptr);
  setControlEvent(c.menuPopup, &onMenuChosen, nullptr);
  setControlEvent(c.inset, &onInsetEdited, nullptr);
  setControlEvent(c.shift, &onShiftEdited, nullptr);
  setControlEvent(c.snapToGrid, &onSnapToggled, nullptr);
  setControlEvent(c.clearCurve, &onClearCurvePressed, nullptr);
  setControlEvent(c.createSurface, &onCreateSurface, nullptr);
  setControlEvent(c.curveArea, &drawCurveArea, nullptr);
}

}  // namespace edgewright
