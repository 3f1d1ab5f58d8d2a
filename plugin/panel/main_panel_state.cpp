// The main panel's module-wide state and the selected point's fields.
#include "panel/main_panel.h"

namespace edgewright {

LWPanelID mainPanel = nullptr;
MainPanelControls mainControls{};
int selectedPoint = 0;
int reopenRequested = 0;
int hostBuild = 0;
int areaWidth = 0;
int areaHeight = 0;
int dimmedPanelDraw = 0;

void syncSelectedPoint() {
  BevelSettings &settings = bevelSettings;
  if (selectedPoint > settings.pointCount - 1) selectedPoint = settings.pointCount - 1;
  if (selectedPoint < 0) selectedPoint = 0;
  settings.selectedInset = settings.insets[selectedPoint];
  settings.selectedShift = settings.shifts[selectedPoint];
}

}  // namespace edgewright
