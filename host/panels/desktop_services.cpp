// The "DesktopServices" table: the cursor and a synthesised Escape, acting
// through the front end of the innermost open panel.
#include "host/panels/panel_model.h"

namespace ewhost::panels {
namespace {

void getCursor(int *x, int *y) {
  int cx = 0, cy = 0;
  if (Panel *panel = PanelSession::innermostOpenPanel())
    panel->session->frontEnd().getCursor(&cx, &cy);
  if (x != nullptr) *x = cx;
  if (y != nullptr) *y = cy;
}

void setCursor(int x, int y) {
  if (Panel *panel = PanelSession::innermostOpenPanel()) panel->session->frontEnd().setCursor(x, y);
}

void hideCursor() {
  if (Panel *panel = PanelSession::innermostOpenPanel())
    panel->session->frontEnd().showCursor(false);
}

void showCursor() {
  if (Panel *panel = PanelSession::innermostOpenPanel())
    panel->session->frontEnd().showCursor(true);
}

// The key press reaches the panel as from the keyboard once the running
// callback returns: Escape cancels it.
void pressEscape() {
  if (Panel *panel = PanelSession::innermostOpenPanel()) {
    deliverKey(*panel, true, LWDK_ESCAPE);
    deliverKey(*panel, false, LWDK_ESCAPE);
  }
}

LWDesktopFuncs desktopTable = {&getCursor, &setCursor, &hideCursor, &showCursor, &pressEscape};

}  // namespace

LWDesktopFuncs *PanelSession::desktopFuncs() { return &desktopTable; }

}  // namespace ewhost::panels
