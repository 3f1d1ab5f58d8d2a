// Building the main panel: its controls in order, their initial values, the
// layout, the callbacks, the panel's size and place, and the view's fit.
#include <cstring>

#include "host_link/panel_services.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"
#include "panel/main_panel_items.h"
#include "panel/main_panel_layout.h"
#include "panel/panel_images.h"
#include "settings/preset_library.h"

namespace edgewright {
namespace {

// Choice items stay ours for the life of the controls.
const char *kEdgesItems[] = {"Inner", "Outer", nullptr};
const char *kBevelItems[] = {"Group", "Solo", nullptr};

LWControl *add(const char *type, LWControlDesc desc, const char *label) {
  return panelServices.panels->addControl(mainPanel, type, &desc, label);
}

LWControl *addPopup(const char *label, int width, LWItemCountFunc *count, LWItemNameFunc *name) {
  LWControlDesc desc{};
  desc.popup = {LWD_POPUP, width, 0, count, name};
  return add("CustomPopupControl", desc, label);
}

LWControl *addFloat(const char *label) {
  LWControlDesc desc{};
  desc.number.type = LWD_NUMBER;
  return add("FloatControl", desc, label);
}

LWControl *addChoice(const char *label, const char **items) {
  LWControlDesc desc{};
  desc.choice = {LWD_CHOICE, items, 0};
  return add("ChoiceControl", desc, label);
}

LWControl *addArea(const char *type, const char *label, int width, int height) {
  LWControlDesc desc{};
  desc.area = {LWD_AREA, width, height};
  return add(type, desc, label);
}

LWControl *addText(const char *type, const char *label, int characters) {
  LWControlDesc desc{};
  desc.text = {LWD_TEXT, characters};
  return add(type, desc, label);
}

LWControl *addStatic(const char *label) {
  LWControlDesc desc{};
  desc.stat = {LWD_STATIC, nullptr};
  return add("TextControl", desc, label);
}

void addControls(int width, int height) {
  BevelSettings &s = bevelSettings;
  MainPanelControls &c = mainControls;
  c.presetPopup = addPopup("", 140, &presetItemCount, &presetItemName);
  c.menuPopup = addPopup("", 19, &menuItemCount, &menuItemName);
  syncSelectedPoint();
  c.inset = addFloat("Inset");
  setControlFloat(c.inset, s.selectedInset);
  c.insetVar = addFloat("+/-");
  setControlFloat(c.insetVar, s.insetVar);
  c.shift = addFloat("Shift");
  setControlFloat(c.shift, s.selectedShift);
  c.shiftVar = addFloat("+/-");
  setControlFloat(c.shiftVar, s.shiftVar);
  c.edges = addChoice("Edges", kEdgesItems);
  setControlInt(c.edges, CTL_VALUE, s.edges);
  c.bevel = addChoice("Bevel", kBevelItems);
  setControlInt(c.bevel, CTL_VALUE, s.soloBevel);
  c.faceSurface = addPopup("Face Surface", 180, &surfaceItemCount, &surfaceItemName);
  setControlInt(c.faceSurface, CTL_VALUE, surfaceItemFor(s, s.faceSurface));
  c.bevelSurface = addPopup("Bevel Surface", 180, &surfaceItemCount, &surfaceItemName);
  setControlInt(c.bevelSurface, CTL_VALUE, surfaceItemFor(s, s.bevelSurface));
  c.createSurface = addArea("ButtonControl", "Create >>", 60, 0);
  c.newSurfaceName = addText("EditControl", "", 35);
  setControlString(c.newSurfaceName, "");
  c.selectPolysText = addStatic("Select Polys");
  c.faces = addArea("BoolButtonControl", "Faces", 60, 0);
  setControlInt(c.faces, CTL_VALUE, s.selectFaces);
  c.bevels = addArea("BoolButtonControl", "Bevels", 60, 0);
  setControlInt(c.bevels, CTL_VALUE, s.selectBevels);
  c.specialText = addStatic("Special");
  c.esp = addArea("BoolButtonControl", "ESP", 60, 0);
  setControlInt(c.esp, CTL_VALUE, s.esp);
  c.curveArea = addArea("OpenGLControl", "", width, height);
  c.gridLabel = addText("InfoControl", "", 16);
  c.snapToGrid = addArea("BoolButtonControl", "Snap to Grid", 70, 0);
  setControlInt(c.snapToGrid, CTL_VALUE, s.snapToGrid);
  c.clearCurve = addArea("ButtonControl", "Clear Curve", 70, 0);
}

}  // namespace

int buildMainPanel(const char *title, int width, int height) {
  LWPanelFuncs *panels = panelServices.panels;
  if (panels == nullptr) return 0;
  mainControls = MainPanelControls{};
  mainPanel = panels->create(title, panels);
  if (mainPanel == nullptr) return 0;
  areaWidth = width;
  areaHeight = height;
  buildPanelImages(panelServices.rasters, width);

  addControls(width, height);
  placeMainPanelControls(width, height);
  installMainPanelCallbacks();

  setPanelInt(mainPanel, PAN_W, kMainPanelWidth);
  setPanelInt(mainPanel, PAN_H, kMainPanelHeight);
  int x = 0, y = 0;
  mainPanelPlace(bevelSettings.panelX, bevelSettings.panelY, screenMetrics(), &x, &y);
  setPanelInt(mainPanel, PAN_X, x);
  setPanelInt(mainPanel, PAN_Y, y);

  setControlInt(mainControls.presetPopup, CTL_VALUE, 0);
  fitView(bevelSettings, &curveView, width, height);
  return 1;
}

void destroyMainPanel() {
  if (mainPanel != nullptr && panelServices.panels != nullptr)
    panelServices.panels->destroy(mainPanel);
  mainPanel = nullptr;
  mainControls = MainPanelControls{};
}

}  // namespace edgewright
