// The main panel's run: build, open, keep the place and the preferences,
// rebuild after a size change, and store the last-used record on confirm.
#include "host_link/host_access.h"
#include "host_link/panel_services.h"
#include "panel/main_panel.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"

namespace edgewright {
namespace {

// Destroys the panel on every way out of the run.
struct PanelRunScope {
  MainPanelState &state;
  explicit PanelRunScope(MainPanelState &s) : state(s) {}
  PanelRunScope(const PanelRunScope &) = delete;
  PanelRunScope &operator=(const PanelRunScope &) = delete;
  ~PanelRunScope() { destroyMainPanel(state); }
};

int editorStep(const BevelSettings &settings) {
  const int step = settings.openglStep;
  return step < 0 ? 0 : (step > 3 ? 3 : step);
}

}  // namespace

int runMainPanel() {
  MainPanelState state;
  return runMainPanel(&state);
}

int runMainPanel(MainPanelState *run) {
  *run = MainPanelState{};
  MainPanelState &state = *run;
  if (!lookUpPanelServices(currentRun.global, &state.services)) return 0;
  PanelRunScope scope(state);
  state.hostBuild = hostBuildNumber(currentRun.global);
  BevelSettings &settings = bevelSettings;
  listPresets(settings.presetsFile, &settings.presetNameCount, settings.presetNames);
  state.selectedPoint = settings.pointCount - 1;

  int result = 0;
  for (;;) {
    state.reopenRequested = 0;
    const int step = editorStep(settings);
    if (buildMainPanel(state, kMainPanelTitle, settings.openglWidthSteps[step],
                       settings.openglHeightSteps[step]) == 0)
      return 0;
    result = state.services.panels->open(state.mainPanel, kMainPanelFlags);
    settings.panelX = panelInt(state.services, state.mainPanel, PAN_X);
    settings.panelY = panelInt(state.services, state.mainPanel, PAN_Y);
    savePrefs(settings, settings.prefsFile);
    if (state.reopenRequested == 0) break;
    destroyMainPanel(state);
  }
  if (result != 1) return 0;

  // The settings take the panel's values first, so that the bevel uses them
  // even when the last-used file cannot be written. One replacement of that
  // file keeps the previous record should the write fail.
  captureMainPanelControls(state, &settings);
  replacePreset(settings.lastUsedFile, kLastUsedName, &settings);
  return 1;
}

}  // namespace edgewright
