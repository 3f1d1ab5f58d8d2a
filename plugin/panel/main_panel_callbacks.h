// The callbacks the main panel installs: the panel's draw, mouse and key
// callbacks, the control events and the curve area's draw. Each is given the
// panel run's MainPanelState as its user data.
#pragma once

#include "modeler_panels.h"
#include "panel/main_panel.h"

namespace edgewright {

// Panel callbacks.
void drawPanelDecor(LWPanelID panel, void *data);
void onMouseButton(LWPanelID panel, void *data, int qualifiers, int x, int y);
void onMouseMove(LWPanelID panel, void *data, int qualifiers, int x, int y);
void onKeyDown(LWPanelID panel, void *data, int key);
void onKeyUp(LWPanelID panel, void *data, int key);

// Control events.
void onPresetChosen(LWControl *control, void *data);
void onMenuChosen(LWControl *control, void *data);
void onInsetEdited(LWControl *control, void *data);
void onShiftEdited(LWControl *control, void *data);
void onSnapToggled(LWControl *control, void *data);
void onClearCurvePressed(LWControl *control, void *data);
void onCreateSurface(LWControl *control, void *data);

// The curve area's draw callback.
void drawCurveArea(LWControl *control, void *data);

// Installs all of the above on the state's mainPanel and its controls, with
// the state as their user data.
void installMainPanelCallbacks(MainPanelState &state);

}  // namespace edgewright
