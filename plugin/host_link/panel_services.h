// The host's panel, raster and desktop services of one panel run, and the
// small calls the panels make on panels and controls through them.
#pragma once

#include "modeler_panels.h"

namespace edgewright {

// The services looked up for one panel run; any may be null. The panel run
// keeps them and hands them to every call below that needs one.
struct PanelServices {
  LWPanelFuncs *panels = nullptr;
  LWRasterFuncs *rasters = nullptr;
  LWDesktopFuncs *desktop = nullptr;
};

// Looks the three services up through global (transient use) into services.
// Returns false, with every service cleared, when the host offers no
// "LWPanelServices".
bool lookUpPanelServices(GlobalFunc global, PanelServices *services);

// The host's build number from "Product Info" (0 when it has none).
int hostBuildNumber(GlobalFunc global);

// The screen size of the display metrics; 0 x 0 when the host gives none.
LWDisplayMetrics screenMetrics(const PanelServices &services);

// ---- Panels (each does nothing for a null panel or without the services) ----
int panelInt(const PanelServices &services, LWPanelID panel, uint32_t tag);
void setPanelInt(const PanelServices &services, LWPanelID panel, uint32_t tag, int value);
// The data every callback of the panel is given.
void setPanelUserData(const PanelServices &services, LWPanelID panel, void *data);
void setPanelDraw(const PanelServices &services, LWPanelID panel, LWPanDrawFunc *callback);
void setPanelMouse(const PanelServices &services, LWPanelID panel, uint32_t tag,
                   LWPanMouseFunc *callback);
void setPanelKeys(const PanelServices &services, LWPanelID panel, uint32_t tag,
                  LWPanKeyFunc *callback);

// ---- Controls (each does nothing for a null control) ----
int controlInt(LWControl *control, uint32_t tag);
void setControlInt(LWControl *control, uint32_t tag, int value);
double controlFloat(LWControl *control);
void setControlFloat(LWControl *control, double value);
// Fills buffer (size bytes, always zero-ended) with the control's text.
void controlString(LWControl *control, char *buffer, int size);
void setControlString(LWControl *control, const char *text);
void setControlEvent(LWControl *control, LWCtlEventFunc *event, void *userData);
void placeControl(LWControl *control, int x, int y);
// Redraws the control now (an "OpenGLControl" calls its draw callback).
void redrawControl(LWControl *control);

// ---- Desktop (where the host lacks the service: the system's own calls on
// Windows, nothing elsewhere) ----
void cursorPosition(const PanelServices &services, int *x, int *y);
void moveCursor(const PanelServices &services, int x, int y);
void hideCursor(const PanelServices &services);
void showCursor(const PanelServices &services);
void pressEscape(const PanelServices &services);

}  // namespace edgewright
