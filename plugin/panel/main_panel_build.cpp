// Building the main panel: its controls in order, their initial values, the
// layout, the callbacks, the panel's size and place, and the view's fit.
#include <cstring>

#include "host_link/panel_services.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"
#include "panel/main_panel_items.h"
#include "panel/main_panel_layout.h"
#include "panel/panel_images.h"
#include "settings/preset_library.h"

namespace edgewright {
namespace {

// Adds the controls to one panel.
struct ControlAdder {
  LWPanelFuncs *panels;
  LWPanelID panel;

  LWControl *add(const char *type, LWControlDesc desc, const char *label) const {
    return panels->addControl(panel, type, &desc, label);
  }

  // The item list isn't stored in the control: it is given the two callbacks, which read the
  // tables in bevelSettings when called. That is how a name added by onCreateSurface can appear
  // while the panel is open.
  LWControl *addPopup(const char *label, int width, LWItemCountFunc *count,
                      LWItemNameFunc *name) const {
    LWControlDesc desc{};
    desc.popup = {LWD_POPUP, width, 0, count, name};
    return add("CustomPopupControl", desc, label);
  }

  LWControl *addFloat(const char *label) const {
    LWControlDesc desc{};
    desc.number.type = LWD_NUMBER;
    return add("FloatControl", desc, label);
  }

  LWControl *addChoice(const char *label, const char **items) const {
    LWControlDesc desc{};
    desc.choice = {LWD_CHOICE, items, 0};
    return add("ChoiceControl", desc, label);
  }

  // One description serves push buttons, toggles and the curve area; the type string tells them
  // apart. The buttons pass height 0, and only the curve area passes a real one.
  LWControl *addArea(const char *type, const char *label, int width, int height) const {
    LWControlDesc desc{};
    desc.area = {LWD_AREA, width, height};
    return add(type, desc, label);
  }

  LWControl *addText(const char *type, const char *label, int characters) const {
    LWControlDesc desc{};
    desc.text = {LWD_TEXT, characters};
    return add(type, desc, label);
  }

  LWControl *addStatic(const char *label) const {
    LWControlDesc desc{};
    // The words shown come from the label, so the static text itself stays null.
    desc.stat = {LWD_STATIC, nullptr};
    return add("TextControl", desc, label);
  }
};

// Creates every control and stores its handle in state.mainControls, which layout, callbacks and
// capture all read later. Values come from bevelSettings and are set before any event callback is
// installed, so filling a field here cannot run onInsetEdited or onShiftEdited and record an undo
// step.
void addControls(MainPanelState &state, int width, int height) {
  BevelSettings &s = bevelSettings;
  MainPanelControls &c = state.mainControls;
  const ControlAdder a{state.services.panels, state.mainPanel};
  c.presetPopup = a.addPopup("", 140, &presetItemCount, &presetItemName);
  c.menuPopup = a.addPopup("", 19, &menuItemCount, &menuItemName);
  // Must come before the Inset and Shift fields: it brings selectedPoint into range and copies
  // that point's entries into selectedInset and selectedShift, which are read just below. With 3
  // points, a selection of 5 becomes 2; with no points it becomes 0.
  syncSelectedPoint(state);
  c.inset = a.addFloat("Inset");
  setControlFloat(c.inset, s.selectedInset);
  c.insetVar = a.addFloat("+/-");
  setControlFloat(c.insetVar, s.insetVar);
  c.shift = a.addFloat("Shift");
  setControlFloat(c.shift, s.selectedShift);
  c.shiftVar = a.addFloat("+/-");
  setControlFloat(c.shiftVar, s.shiftVar);
  c.edges = a.addChoice("Edges", state.edgesItems);
  setControlInt(c.edges, CTL_VALUE, s.edges);
  c.bevel = a.addChoice("Bevel", state.bevelItems);
  setControlInt(c.bevel, CTL_VALUE, s.soloBevel);
  c.faceSurface = a.addPopup("Face Surface", 180, &surfaceItemCount, &surfaceItemName);
  // A surface name missing from the table selects the "<< SOURCE >>" item. Unlike showSettings,
  // nothing is added to the table here.
  setControlInt(c.faceSurface, CTL_VALUE, surfaceItemFor(s, s.faceSurface));
  c.bevelSurface = a.addPopup("Bevel Surface", 180, &surfaceItemCount, &surfaceItemName);
  setControlInt(c.bevelSurface, CTL_VALUE, surfaceItemFor(s, s.bevelSurface));
  c.createSurface = a.addArea("ButtonControl", "Create >>", 60, 0);
  c.newSurfaceName = a.addText("EditControl", "", 35);
  setControlString(c.newSurfaceName, "");
  c.selectPolysText = a.addStatic("Select Polys");
  // Faces, Bevels and ESP have no event callback. Their state reaches the settings only through
  // captureMainPanelControls, whereas Snap to Grid writes its setting as soon as it is toggled.
  c.faces = a.addArea("BoolButtonControl", "Faces", 60, 0);
  setControlInt(c.faces, CTL_VALUE, s.selectFaces);
  c.bevels = a.addArea("BoolButtonControl", "Bevels", 60, 0);
  setControlInt(c.bevels, CTL_VALUE, s.selectBevels);
  c.specialText = a.addStatic("Special");
  c.esp = a.addArea("BoolButtonControl", "ESP", 60, 0);
  setControlInt(c.esp, CTL_VALUE, s.esp);
  c.curveArea = a.addArea("OpenGLControl", "", width, height);
  c.gridLabel = a.addText("InfoControl", "", 16);
  c.snapToGrid = a.addArea("BoolButtonControl", "Snap to Grid", 70, 0);
  setControlInt(c.snapToGrid, CTL_VALUE, s.snapToGrid);
  c.clearCurve = a.addArea("ButtonControl", "Clear Curve", 70, 0);
}

}  // namespace

// Returns 1 with the panel ready to open, or 0 when there is no panel service or the host creates
// no panel. runMainPanel calls it again for each change of size, after destroying the previous
// panel.
int buildMainPanel(MainPanelState &state, const char *title, int width, int height) {
  const PanelServices &services = state.services;
  LWPanelFuncs *panels = services.panels;
  if (panels == nullptr) return 0;
  state.mainControls = MainPanelControls{};
  state.mainPanel = panels->create(title, panels);
  if (state.mainPanel == nullptr) return 0;
  // Kept in the state because drawPanelDecor and showSettings need the size long after this call
  // has returned.
  state.areaWidth = width;
  state.areaHeight = height;
  // Only the strip depends on the width and is redrawn on each build; the other pictures are made
  // on the first call and kept.
  buildPanelImages(services.rasters, width);

  // These three steps depend on their order: placing and installing both work on the handles that
  // addControls stores.
  addControls(state, width, height);
  placeMainPanelControls(state, width, height);
  installMainPanelCallbacks(state);

  LWPanelID panel = state.mainPanel;
  setPanelInt(services, panel, PAN_W, kMainPanelWidth);
  setPanelInt(services, panel, PAN_H, kMainPanelHeight);
  int x = 0, y = 0;
  // After a rebuild, panelX and panelY hold the place runMainPanel read when the last panel
  // closed, so the resized panel returns to the same spot.
  mainPanelPlace(bevelSettings.panelX, bevelSettings.panelY, screenMetrics(services), &x, &y);
  setPanelInt(services, panel, PAN_X, x);
  setPanelInt(services, panel, PAN_Y, y);

  setControlInt(state.mainControls.presetPopup, CTL_VALUE, 0);
  // The view is fitted to this build's area size; one fitted for the previous size would not match
  // after a rebuild.
  fitView(bevelSettings, &state.curveView, width, height);
  return 1;
}

// May be called repeatedly: runMainPanel destroys the panel before a rebuild, and PanelRunScope
// does so again on leaving. Clearing mainPanel makes a second call skip the host's destroy, and
// clearing the controls drops handles that died with the panel.
void destroyMainPanel(MainPanelState &state) {
  if (state.mainPanel != nullptr && state.services.panels != nullptr)
    state.services.panels->destroy(state.mainPanel);
  state.mainPanel = nullptr;
  state.mainControls = MainPanelControls{};
}

}  // namespace edgewright
