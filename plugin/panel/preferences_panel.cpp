// The preferences panel: the preset library's path, the grid's minimum
// spacing and the mouse mode, stored when the user confirms.
#include "host_link/panel_services.h"
#include "panel/main_panel.h"
#include "panel/panel_dialogs.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"

namespace edgewright {
namespace {

constexpr double kGridValues[] = {6.0, 12.5, 25.0, 50.0, 100.0};

// The grid item that stands for a minimum spacing: the largest not above it.
int gridItemOf(double minGridPix) {
  if (minGridPix < 12.5) return 0;
  if (minGridPix < 25.0) return 1;
  if (minGridPix < 50.0) return 2;
  if (minGridPix < 100.0) return 3;
  return 4;
}

LWControl *addChoice(LWPanelFuncs *panels, LWPanelID panel, const char *label, const char **items) {
  LWControlDesc desc{};
  desc.choice = {LWD_CHOICE, items, 0};
  return panels->addControl(panel, "ChoiceControl", &desc, label);
}

}  // namespace

void runPreferencesPanel(MainPanelState &state) {
  LWPanelFuncs *panels = state.services.panels;
  if (panels == nullptr) return;
  LWPanelID dialog = panels->create(kPreferencesTitle, panels);
  if (dialog == nullptr) return;
  DialogScope scope(panels, dialog);
  BevelSettings &s = bevelSettings;
  // The choices' items live as long as the dialog.
  const char *gridItems[] = {"6", "12.5", "25", "50", "100", nullptr};
  const char *mouseItems[] = {"Mouse", "Tablet", nullptr};
  LWControlDesc desc{};
  desc.text = {LWD_TEXT, 80};
  LWControl *library = panels->addControl(dialog, "FileControl", &desc, "Preset Library");
  setControlString(library, s.presetsFile);
  LWControl *grid = addChoice(panels, dialog, "Minimum Grid Size", gridItems);
  setControlInt(grid, CTL_VALUE, gridItemOf(s.minGridPix));
  LWControl *mouse = addChoice(panels, dialog, "Mouse Mode", mouseItems);
  setControlInt(mouse, CTL_VALUE, s.useTablet);
  setControlInt(library, CTL_ACTIVATE, 1);

  placeControl(library, 530 - controlInt(library, CTL_W), 5);
  const int column = controlInt(library, CTL_HOTX);
  placeControl(grid, column - controlInt(grid, CTL_LABELWIDTH), 30);
  placeControl(mouse, column - controlInt(mouse, CTL_LABELWIDTH), 55);
  centreOverMainPanel(state, dialog);

  if (panels->open(dialog, PANF_BLOCKING | PANF_CANCEL) == 1) {
    char path[kTextFieldSize + 1];
    controlString(library, path, sizeof path);
    // An empty path keeps the library where it was, and so does one that does
    // not fit its field, with a message.
    if (path[0] != '\0' && acceptPath("Preferences", path, kTextFieldSize))
      copyToField(s.presetsFile, kTextFieldSize, path);
    listPresets(s.presetsFile, &s.presetNameCount, s.presetNames);
    setControlInt(state.mainControls.presetPopup, CTL_VALUE, 0);
    const int item = controlInt(grid, CTL_VALUE);
    if (item >= 0 && item < 5) s.minGridPix = kGridValues[item];
    s.useTablet = controlInt(mouse, CTL_VALUE) != 0 ? 1 : 0;
    savePrefs(s, s.prefsFile);
    redrawControl(state.mainControls.curveArea);
  }
}

}  // namespace edgewright
