// The main panel's event routing: the mouse and keys go to the curve editor;
// the presets menu and the surface creation hook in here too. Every callback
// runs inside the guard that keeps exceptions out of the host.
#include "host_link/panel_callback_guard.h"
#include "host_link/panel_services.h"
#include "panel/curve_editor_link.h"
#include "panel/curve_keys.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"

namespace edgewright {

void drawPanelDecor(LWPanelID, void *) {
  guardedCallback([] {});
}
// The active drag takes the event as the callback has it; a new press is
// placed by the panel's own record of the mouse.
void onMouseButton(LWPanelID panel, void *, int qualifiers, int x, int y) {
  guardedCallback([&] {
    MainPanelEditorHost host;
    EditorContext context = mainEditorContext(host);
    if (context.editor.dragHandler == DragHandler::none) {
      x = panelInt(panel, PAN_MOUSEX);
      y = panelInt(panel, PAN_MOUSEY);
    }
    curveMouseButton(context, qualifiers, x, y);
  });
}
void onMouseMove(LWPanelID, void *, int qualifiers, int x, int y) {
  guardedCallback([&] {
    MainPanelEditorHost host;
    EditorContext context = mainEditorContext(host);
    curveMouseMove(context, qualifiers, x, y);
  });
}
void onKeyDown(LWPanelID, void *, int key) {
  guardedCallback([&] {
    MainPanelEditorHost host;
    EditorContext context = mainEditorContext(host);
    AreaPixel mouse{};
    const bool over = mouseOverCurveArea(context, &mouse);
    curveKeyDown(context, key, over, mouse);
  });
}
void onKeyUp(LWPanelID, void *, int key) {
  guardedCallback([&] {
    MainPanelEditorHost host;
    EditorContext context = mainEditorContext(host);
    curveKeyUp(context, key);
  });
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
