// Reading the main panel's controls back into the settings, for a preset
// stored from the panel.
#include "host_link/panel_services.h"
#include "panel/main_panel.h"

namespace edgewright {
namespace {

// The surface a surface pop-up shows: a table entry, or "<< SOURCE >>".
void captureSurface(LWControl *popup, const BevelSettings &settings, char *field) {
  const int index = controlInt(popup, CTL_VALUE);
  const bool inTable = index >= 0 && index < settings.surfaceNameCount && index < kMaxTableEntries;
  copyToField(field, kTextFieldSize, inTable ? settings.surfaceNames[index] : kSourceSurface);
}

}  // namespace

void captureMainPanelControls(const MainPanelState &state, BevelSettings *settings) {
  if (state.mainPanel == nullptr || settings == nullptr) return;
  const MainPanelControls &c = state.mainControls;
  captureSurface(c.faceSurface, *settings, settings->faceSurface);
  captureSurface(c.bevelSurface, *settings, settings->bevelSurface);
  settings->shiftVar = controlFloat(c.shiftVar);
  settings->insetVar = controlFloat(c.insetVar);
  settings->soloBevel = controlInt(c.bevel, CTL_VALUE);
  settings->selectFaces = controlInt(c.faces, CTL_VALUE);
  settings->selectBevels = controlInt(c.bevels, CTL_VALUE);
  settings->edges = controlInt(c.edges, CTL_VALUE);
  settings->esp = controlInt(c.esp, CTL_VALUE);
}

}  // namespace edgewright
