// The selected point's fields of the main panel.
#include "panel/main_panel.h"

namespace edgewright {

void syncSelectedPoint(MainPanelState &state) {
  BevelSettings &settings = bevelSettings;
  int &selected = state.selectedPoint;
  if (selected > settings.pointCount - 1) selected = settings.pointCount - 1;
  if (selected < 0) selected = 0;
  settings.selectedInset = settings.insets[selected];
  settings.selectedShift = settings.shifts[selected];
}

}  // namespace edgewright
