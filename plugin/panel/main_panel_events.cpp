// The main panel's event routing: the mouse and keys go to the curve editor;
// the preset pop-up loads presets into the panel, the menu opens its panels,
// the fields and buttons edit the profile and the surface names. Every
// callback runs inside the guard that keeps exceptions out of the host.
#include <cstring>
#include <utility>

#include "host_link/host_access.h"
#include "host_link/panel_callback_guard.h"
#include "host_link/panel_services.h"
#include "panel/curve_editor_link.h"
#include "panel/curve_keys.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"
#include "panel/main_panel_items.h"
#include "panel/panel_dialogs.h"
#include "panel/surface_names.h"
#include "settings/preset_library.h"

namespace edgewright {
namespace {

bool selectedPointValid(const MainPanelState &state) {
  return state.selectedPoint >= 0 && state.selectedPoint < bevelSettings.pointCount;
}

void redrawArea(const MainPanelState &state) { redrawControl(state.mainControls.curveArea); }

// Loads the preset of pop-up item i into the settings: item 0 the last-used
// record, the others the library's. A failed load leaves the settings as
// they are.
void loadChosenPreset(int item) {
  BevelSettings &s = bevelSettings;
  if (item == 0) {
    loadPreset(s.lastUsedFile, kLastUsedName, &s);
    return;
  }
  const char *name = presetItemName(nullptr, item);
  if (name[0] != '\0') loadPreset(s.presetsFile, name, &s);
}

// Shows the settings in every control of the panel.
void showSettings(MainPanelState &state) {
  BevelSettings &s = bevelSettings;
  const MainPanelControls &c = state.mainControls;
  syncSelectedPoint(state);
  // Each field redraws the panel as it is set; the area stays still meanwhile.
  state.dimmedPanelDraw = 1;
  setControlFloat(c.inset, s.selectedInset);
  setControlFloat(c.insetVar, s.insetVar);
  setControlFloat(c.shift, s.selectedShift);
  setControlFloat(c.shiftVar, s.shiftVar);
  state.dimmedPanelDraw = 0;
  setControlInt(c.edges, CTL_VALUE, s.edges);
  setControlInt(c.bevel, CTL_VALUE, s.soloBevel);
  // A bevel surface that the scene lacks is added where "<< SOURCE >>" was:
  // a face pop-up that showed "<< SOURCE >>" moves along with it.
  int faceItem = surfaceItemForPreset(&s, s.faceSurface);
  const int sourceItem = s.surfaceNameCount;
  const int bevelItem = surfaceItemForPreset(&s, s.bevelSurface);
  if (faceItem == sourceItem) faceItem = s.surfaceNameCount;
  setControlInt(c.faceSurface, CTL_VALUE, faceItem);
  setControlInt(c.bevelSurface, CTL_VALUE, bevelItem);
  setControlInt(c.faces, CTL_VALUE, s.selectFaces);
  setControlInt(c.bevels, CTL_VALUE, s.selectBevels);
  setControlInt(c.esp, CTL_VALUE, s.esp);
  fitView(s, &state.curveView, state.areaWidth, state.areaHeight);
  redrawArea(state);
}

}  // namespace

// The active drag takes the event as the callback has it; a new press is
// placed by the panel's own record of the mouse.
void onMouseButton(LWPanelID panel, void *data, int qualifiers, int x, int y) {
  guardedCallback([&] {
    MainPanelState &state = panelStateOf(data);
    MainPanelEditorHost host(state);
    EditorContext context = mainEditorContext(state, host);
    if (context.editor.dragHandler == DragHandler::kNone) {
      x = panelInt(state.services, panel, PAN_MOUSEX);
      y = panelInt(state.services, panel, PAN_MOUSEY);
    }
    curveMouseButton(context, qualifiers, x, y);
  });
}
void onMouseMove(LWPanelID, void *data, int qualifiers, int x, int y) {
  guardedCallback([&] {
    MainPanelState &state = panelStateOf(data);
    MainPanelEditorHost host(state);
    EditorContext context = mainEditorContext(state, host);
    curveMouseMove(context, qualifiers, x, y);
  });
}
void onKeyDown(LWPanelID, void *data, int key) {
  guardedCallback([&] {
    MainPanelState &state = panelStateOf(data);
    MainPanelEditorHost host(state);
    EditorContext context = mainEditorContext(state, host);
    AreaPixel mouse{};
    const bool over = mouseOverCurveArea(state, context, &mouse);
    curveKeyDown(context, key, over, mouse);
  });
}
void onKeyUp(LWPanelID, void *data, int key) {
  guardedCallback([&] {
    MainPanelState &state = panelStateOf(data);
    MainPanelEditorHost host(state);
    EditorContext context = mainEditorContext(state, host);
    curveKeyUp(context, key);
  });
}

namespace {

// Runs an edit of the profile from a control and keeps its undo step.
template <typename Edit>
void profileEdit(MainPanelState &state, Edit edit) {
  ProfileState before = profileState(bevelSettings, state.selectedPoint);
  edit();
  recordProfileEdit(&state.curveEditor.history, std::move(before), bevelSettings);
}

}  // namespace

void onPresetChosen(LWControl *control, void *data) {
  guardedCallback([control, data] {
    MainPanelState &state = panelStateOf(data);
    profileEdit(state, [control] { loadChosenPreset(controlInt(control, CTL_VALUE)); });
    showSettings(state);
  });
}

void onMenuChosen(LWControl *control, void *data) {
  guardedCallback([control, data] {
    MainPanelState &state = panelStateOf(data);
    switch (controlInt(control, CTL_VALUE)) {
      case 0:
        runSavePresetDialog(state);
        break;
      case 1:
        runDeletePresetDialog(state);
        break;
      case 2:
        runPreferencesPanel(state);
        break;
      case 3:
        runAboutPanel(state);
        break;
      default:
        break;
    }
  });
}

namespace {

// An Inset or Shift field edited: the selected point's entry of table (the
// insets or the shifts) and the field's mirror take its value.
void editSelectedPoint(LWControl *control, void *data,
                       double (BevelSettings::*table)[kMaxProfilePoints],
                       double BevelSettings::*mirror) {
  guardedCallback([=] {
    MainPanelState &state = panelStateOf(data);
    if (!selectedPointValid(state)) return;
    profileEdit(state, [=, &state] {
      BevelSettings &s = bevelSettings;
      (s.*table)[state.selectedPoint] = s.*mirror = controlFloat(control);
    });
    redrawArea(state);
  });
}

}  // namespace

void onInsetEdited(LWControl *control, void *data) {
  editSelectedPoint(control, data, &BevelSettings::insets, &BevelSettings::selectedInset);
}

void onShiftEdited(LWControl *control, void *data) {
  editSelectedPoint(control, data, &BevelSettings::shifts, &BevelSettings::selectedShift);
}

void onSnapToggled(LWControl *control, void *) {
  guardedCallback([control] { bevelSettings.snapToGrid = controlInt(control, CTL_VALUE); });
}

void onClearCurvePressed(LWControl *, void *data) {
  guardedCallback([data] {
    MainPanelState &state = panelStateOf(data);
    profileEdit(state, [&state] { clearCurve(&bevelSettings, &state.selectedPoint); });
    syncSelectedPoint(state);
    setControlFloat(state.mainControls.inset, bevelSettings.selectedInset);
    setControlFloat(state.mainControls.shift, bevelSettings.selectedShift);
    redrawArea(state);
  });
}

// A refused name stays in the text field and changes nothing. An added one
// is offered by both surface pop-ups before "<< SOURCE >>"; a pop-up that
// showed "<< SOURCE >>" goes on showing it.
void onCreateSurface(LWControl *, void *data) {
  guardedCallback([data] {
    BevelSettings &s = bevelSettings;
    const MainPanelControls &c = panelStateOf(data).mainControls;
    char name[kTextFieldSize + 1];
    controlString(c.newSurfaceName, name, sizeof name);
    if (const char *refusal = refusedSurfaceName(s, name)) {
      showError(kWarningTitle, refusal);
      return;
    }
    const int source = s.surfaceNameCount;
    const bool faceOnSource = controlInt(c.faceSurface, CTL_VALUE) == source;
    const bool bevelOnSource = controlInt(c.bevelSurface, CTL_VALUE) == source;
    if (addSurfaceName(&s, name) < 0) return;
    if (faceOnSource) setControlInt(c.faceSurface, CTL_VALUE, source + 1);
    if (bevelOnSource) setControlInt(c.bevelSurface, CTL_VALUE, source + 1);
    setControlString(c.newSurfaceName, "");
  });
}

void installMainPanelCallbacks(MainPanelState &state) {
  const PanelServices &services = state.services;
  LWPanelID panel = state.mainPanel;
  setPanelUserData(services, panel, &state);
  setPanelDraw(services, panel, &drawPanelDecor);
  setPanelMouse(services, panel, PAN_MOUSEBUTTON, &onMouseButton);
  setPanelMouse(services, panel, PAN_MOUSEMOVE, &onMouseMove);
  setPanelKeys(services, panel, PAN_USERKEYS, &onKeyDown);
  setPanelKeys(services, panel, PAN_USERKEYUPS, &onKeyUp);
  const MainPanelControls &c = state.mainControls;
  setControlEvent(c.presetPopup, &onPresetChosen, &state);
  setControlEvent(c.menuPopup, &onMenuChosen, &state);
  setControlEvent(c.inset, &onInsetEdited, &state);
  setControlEvent(c.shift, &onShiftEdited, &state);
  setControlEvent(c.snapToGrid, &onSnapToggled, &state);
  setControlEvent(c.clearCurve, &onClearCurvePressed, &state);
  setControlEvent(c.createSurface, &onCreateSurface, &state);
  setControlEvent(c.curveArea, &drawCurveArea, &state);
}

}  // namespace edgewright
