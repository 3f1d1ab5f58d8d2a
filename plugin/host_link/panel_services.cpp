// The panel run's services and the calls on panels, controls and the desktop.
#include "host_link/panel_services.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace edgewright {

// Fetches the host's service tables for a panel run and wraps the calls that read and change
// panels, controls and the cursor. lookUpPanelServices runs first, and the other panel and desktop
// calls work from the struct it fills. Null panels, controls or tables are tested here, so callers
// can pass on the result of a failed creation. Control values travel in a zeroed LWValue whose
// type is set before the call. The desktop calls prefer the host's table and turn to Windows only
// when that table is null.
bool lookUpPanelServices(GlobalFunc global, PanelServices *services) {
  *services = PanelServices{};
  if (global == nullptr) return false;
  services->panels = static_cast<LWPanelFuncs *>(global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
  if (services->panels == nullptr) return false;
  // Missing rasters or desktop do not fail the lookup, so code that uses either pointer has to
  // test it even after a true result.
  services->rasters = static_cast<LWRasterFuncs *>(global(LWRASTERFUNCS_GLOBAL, GFUSE_TRANSIENT));
  services->desktop = static_cast<LWDesktopFuncs *>(global(LWDESKTOPFUNCS_GLOBAL, GFUSE_TRANSIENT));
  return true;
}

int hostBuildNumber(GlobalFunc global) {
  if (global == nullptr) return 0;
  return LWINF_GETBUILD(global(LWPRODUCTINFO_GLOBAL, GFUSE_TRANSIENT));
}

// Every link down to dispMetrics is tested before the call, and the result is copied out, so the
// caller holds no pointer into the host's data.
LWDisplayMetrics screenMetrics(const PanelServices &services) {
  const LWPanelFuncs *panels = services.panels;
  if (panels == nullptr || panels->drawFuncs == nullptr ||
      panels->drawFuncs->dispMetrics == nullptr)
    return {0, 0};
  const LWDisplayMetrics *metrics = panels->drawFuncs->dispMetrics();
  return metrics != nullptr ? *metrics : LWDisplayMetrics{0, 0};
}

// ---- Panels ----

int panelInt(const PanelServices &services, LWPanelID panel, uint32_t tag) {
  // The zero stands as the answer when the panel or the table is null, since get is then not
  // called.
  int value = 0;
  if (panel != nullptr && services.panels != nullptr) services.panels->get(panel, tag, &value);
  return value;
}

void setPanelInt(const PanelServices &services, LWPanelID panel, uint32_t tag, int value) {
  if (panel != nullptr && services.panels != nullptr) services.panels->set(panel, tag, &value);
}

namespace {

// Hands the pointer itself to set, whereas setPanelInt hands over the address of its number.
// Mixing the two would store the address of a local variable that is gone after the call.
void setPanelPointer(const PanelServices &services, LWPanelID panel, uint32_t tag, void *pointer) {
  if (panel != nullptr && services.panels != nullptr) services.panels->set(panel, tag, pointer);
}

}  // namespace

void setPanelUserData(const PanelServices &services, LWPanelID panel, void *data) {
  setPanelPointer(services, panel, PAN_USERDATA, data);
}

void setPanelDraw(const PanelServices &services, LWPanelID panel, LWPanDrawFunc *callback) {
  setPanelPointer(services, panel, PAN_USERDRAW, reinterpret_cast<void *>(callback));
}

void setPanelMouse(const PanelServices &services, LWPanelID panel, uint32_t tag,
                   LWPanMouseFunc *callback) {
  setPanelPointer(services, panel, tag, reinterpret_cast<void *>(callback));
}

void setPanelKeys(const PanelServices &services, LWPanelID panel, uint32_t tag,
                  LWPanKeyFunc *callback) {
  setPanelPointer(services, panel, tag, reinterpret_cast<void *>(callback));
}

// ---- Controls ----

int controlInt(LWControl *control, uint32_t tag) {
  // A null control reads as 0, which the caller cannot tell from a control that really holds 0.
  if (control == nullptr) return 0;
  LWValue value{};
  value.intv.type = LWV_INTEGER;
  control->get(control, tag, &value);
  return value.intv.value;
}

void setControlInt(LWControl *control, uint32_t tag, int number) {
  if (control == nullptr) return;
  LWValue value{};
  value.intv.type = LWV_INTEGER;
  value.intv.value = number;
  control->set(control, tag, &value);
}

double controlFloat(LWControl *control) {
  if (control == nullptr) return 0.0;
  LWValue value{};
  value.flt.type = LWV_FLOAT;
  control->get(control, CTL_VALUE, &value);
  return value.flt.value;
}

void setControlFloat(LWControl *control, double number) {
  if (control == nullptr) return;
  LWValue value{};
  value.flt.type = LWV_FLOAT;
  value.flt.value = number;
  control->set(control, CTL_VALUE, &value);
}

// A size of 0 or less leaves the buffer untouched. Otherwise it is emptied before the null test,
// so a null control gives an empty text and not the buffer's old contents.
void controlString(LWControl *control, char *buffer, int size) {
  if (size <= 0) return;
  buffer[0] = '\0';
  if (control == nullptr) return;
  LWValue value{};
  value.str.type = LWV_STRING;
  value.str.buf = buffer;
  value.str.bufLen = size;
  control->get(control, CTL_VALUE, &value);
  // Ends the text whatever get wrote: with a size of 8, byte 7 becomes zero and at most 7
  // characters remain.
  buffer[size - 1] = '\0';
}

void setControlString(LWControl *control, const char *text) {
  if (control == nullptr) return;
  LWValue value{};
  value.str.type = LWV_STRING;
  // The cast is needed only because the str member's buf is not const; the same member serves
  // controlString, where the buffer is filled.
  value.str.buf = const_cast<char *>(text);
  control->set(control, CTL_VALUE, &value);
}

void setControlEvent(LWControl *control, LWCtlEventFunc *event, void *userData) {
  if (control == nullptr) return;
  LWValue value{};
  value.ptr.type = LWV_POINTER;
  value.ptr.ptr = userData;
  // The user data goes in before the event function, so the callback is not installed while its
  // data is still unset. The second set reuses the same value, whose type stays LWV_POINTER.
  control->set(control, CTL_USERDATA, &value);
  value.ptr.ptr = reinterpret_cast<void *>(event);
  control->set(control, CTL_EVENT, &value);
}

void placeControl(LWControl *control, int x, int y) {
  setControlInt(control, CTL_X, x);
  setControlInt(control, CTL_Y, y);
}

void redrawControl(LWControl *control) {
  if (control != nullptr) control->draw(control, DR_RENDER);
}

// ---- Desktop ----
// A host that offers "DesktopServices" (the stand-in host) moves the cursor
// and takes the Escape key itself; on Windows a host without it has them
// from the system, as the modeler's own panels do.

void cursorPosition(const PanelServices &services, int *x, int *y) {
  *x = 0;
  *y = 0;
  // The coordinates are already 0, 0 at this point, and they stay so when there is no desktop
  // table and the system call fails or does not exist.
  if (services.desktop != nullptr) {
    services.desktop->getCursor(x, y);
    return;
  }
#ifdef _WIN32
  POINT point;
  if (GetCursorPos(&point)) {
    *x = point.x;
    *y = point.y;
  }
#endif
}

void moveCursor(const PanelServices &services, int x, int y) {
  if (services.desktop != nullptr) {
    services.desktop->setCursor(x, y);
    return;
  }
#ifdef _WIN32
  SetCursorPos(x, y);
#endif
}

void hideCursor(const PanelServices &services) {
  if (services.desktop != nullptr) {
    services.desktop->hideCursor();
    return;
  }
#ifdef _WIN32
  // Windows keeps a display count and not a flag: each hide lowers it by one, so every hideCursor
  // needs exactly one showCursor to bring the cursor back.
  ShowCursor(FALSE);
#endif
}

void showCursor(const PanelServices &services) {
  if (services.desktop != nullptr) {
    services.desktop->showCursor();
    return;
  }
#ifdef _WIN32
  ShowCursor(TRUE);
#endif
}

void pressEscape(const PanelServices &services) {
  if (services.desktop != nullptr) {
    services.desktop->pressEscape();
    return;
  }
#ifdef _WIN32
  // The press is followed by its release; without the second event the system would go on treating
  // Escape as held down.
  keybd_event(VK_ESCAPE, 0, 0, 0);
  keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
#endif
}

}  // namespace edgewright
