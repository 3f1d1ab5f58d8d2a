// A small panel client for the panel tests: it builds a panel through the
// host's panel services as a module does (controls of every type, mouse, key
// and draw callbacks, an OpenGL area, a raster) and records what reaches it.
#pragma once

#include <string>
#include <vector>

#include "modeler_panels.h"

namespace ewtest {

struct ClientEvent {
  std::string kind;  // "button", "move", "keydown", "keyup", "control"
  int qualifiers = 0;
  int x = 0;
  int y = 0;
  int tagX = 0;  // PAN_MOUSEX / PAN_MOUSEY read inside the callback
  int tagY = 0;
  int code = 0;
  std::string control;  // the control's label
  std::string value;    // its value read as a string inside the event
};

// Places of the client's panel, in panel pixels.
constexpr int kGlX = 300, kGlY = 30, kGlW = 80, kGlH = 60;
constexpr int kRasterX = 200, kRasterY = 200, kRasterW = 16, kRasterH = 12;
constexpr int kPopupX = 271, kPopupY = 6;  // the pop-up without a label
// The GL area clears to this colour and draws a red line across row kGlLineRow.
constexpr float kGlClear[3] = {0.0f, 0.25f, 1.0f};
constexpr int kGlLineRow = 20;

struct PanelClient {
  LWPanelFuncs *panels = nullptr;
  LWRasterFuncs *rasters = nullptr;
  LWDesktopFuncs *desktop = nullptr;  // may be NULL
  LWPanelID panel = nullptr;
  LWRasterID raster = nullptr;
  LWControl *name = nullptr, *info = nullptr, *number = nullptr, *numberVar = nullptr,
            *mode = nullptr, *popup = nullptr, *list = nullptr, *text = nullptr, *apply = nullptr,
            *toggle = nullptr, *file = nullptr, *dialog = nullptr, *escape = nullptr, *gl = nullptr;
  std::vector<ClientEvent> events;
  int glDraws = 0;
  int dialogResult = -1;
  std::string dialogField;         // the dialog's field when it closed
  bool dialogAfterEscape = false;  // the "Dialog" button presses Escape inside the dialog

  // Looks the services up through global and builds the panel; false when
  // a service or the panel is missing.
  bool build(GlobalFunc global, const char *title = "Client");
  void destroy();
  int open(int flags) { return panels->open(panel, flags); }
  std::string textOf(LWControl *control) const;
};

}  // namespace ewtest
