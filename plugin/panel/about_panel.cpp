// The about panel: the logo and a list of lines on what Edgewright is and
// does and where it keeps its files.
#include "host_link/panel_callback_guard.h"
#include "host_link/panel_services.h"
#include "panel/panel_dialogs.h"
#include "panel/panel_images.h"

namespace edgewright {
namespace {

// Shows a blocking panel with a logo above a scrolling list of fixed text lines. runAboutPanel
// creates the panel, hands it the run's rasters as user data, adds the list and opens it. While it
// is open, the host asks aboutLineCount and aboutLine for the text and calls drawAboutLogo to
// paint. The same lines can be read without a panel through aboutTextLineCount and aboutTextLine.
constexpr int kAboutWidth = 265;
constexpr int kAboutHeight = 300;

// At most 41 characters a line.
const char kAboutLines[][42] = {
    "Edgewright 1.5 - profile bevels",
    "",
    "Bevels the selected polygons along a",
    "profile you draw: each point is an",
    "inset (sideways) and a shift (along",
    "the normal), up to 255 points.",
    "",
    "Group: touching polygons bevel as one",
    "  piece; shared edges stay put.",
    "Solo: every polygon bevels by itself.",
    "Inner: the first step sits on the",
    "  outline; the bevel grows from it.",
    "Outer: the last step sits on the",
    "  outline; the bevel lies beyond it.",
    "+/-: random variation of every step.",
    "ESP: selected points keep their place",
    "  or slide towards a selected neighbour.",
    "<< SOURCE >>: each new polygon keeps",
    "  the surface of its source polygon.",
    "",
    "Curve editor: click to add or pick a",
    "point, drag to move it (Ctrl: the rest",
    "follow, Shift: scale), both buttons",
    "delete. Alt drags pan, Alt+Ctrl zoom.",
    "Keys: a fit, g centre, , . < > zoom,",
    "arrows pan (Shift: faster).",
    "",
    "Files live in the folder Quillbrook of",
    "the user's settings (application data):",
    "  EWPrefs.cfg     preferences",
    "  EWPresets.cfg   preset library",
    "  EWLastUsed.cfg  last used settings",
    "Presets: the menu beside the pop-up.",
};
constexpr int kAboutLineCount = int(sizeof kAboutLines / sizeof kAboutLines[0]);
// Adding or removing a line stops the build until this number is changed too.
static_assert(kAboutLineCount == 33, "the about list holds 33 lines");

int aboutLineCount(void *) {
  return guardedValue(0, [] { return kAboutLineCount; });
}

// Valid indexes run from 0 to 32; -1 or 33 gives an empty line. The pointer refers to static text,
// so it stays valid after the call.
const char *aboutLine(void *, int index) {
  return guardedValue<const char *>("", [index]() -> const char * {
    return index >= 0 && index < kAboutLineCount ? kAboutLines[index] : "";
  });
}

// The panel's user data is the rasters of the panel run.
void drawAboutLogo(LWPanelID panel, void *data) {
  guardedCallback([panel, data] {
    auto *rasters = static_cast<LWRasterFuncs *>(data);
    // Without rasters or a logo picture the panel simply opens with the space above the list left
    // blank.
    if (rasters != nullptr && logoPicture() != nullptr)
      rasters->blitPanel(logoPicture(), 0, 0, panel, 25, 10, kLogoWidth, kLogoHeight);
  });
}

}  // namespace

int aboutTextLineCount() { return kAboutLineCount; }
const char *aboutTextLine(int index) { return aboutLine(nullptr, index); }

void runAboutPanel(MainPanelState &state) {
  const PanelServices &services = state.services;
  LWPanelFuncs *panels = services.panels;
  if (panels == nullptr) return;
  LWPanelID about = panels->create(kAboutTitle, panels);
  if (about == nullptr) return;
  DialogScope scope(panels, about);
  setPanelInt(services, about, PAN_W, kAboutWidth);
  setPanelInt(services, about, PAN_H, kAboutHeight);
  // This pointer may be null, which the draw callback tests. A further callback on this panel
  // would receive the rasters too, not the panel state.
  setPanelUserData(services, about, services.rasters);
  setPanelDraw(services, about, &drawAboutLogo);
  LWControlDesc desc{};
  desc.popup = {LWD_POPUP, 220, 10, &aboutLineCount, &aboutLine};
  LWControl *list = panels->addControl(about, "ListBoxControl", &desc, "Edgewright1.5 ");
  LWValue data{};
  // Neither list callback reads its data argument, so this 1 is only a non-null value and must not
  // be dereferenced.
  data.ptr = {LWV_POINTER, reinterpret_cast<void *>(1)};
  if (list != nullptr) list->set(list, CTL_USERDATA, &data);
  // A list that could not be created is passed on as null, which placeControl accepts; the panel
  // then opens with the logo alone.
  placeControl(list, 14, 100);
  centreOverMainPanel(state, about);
  // Everything has to be set up before this call, because it returns only once the panel is
  // closed.
  panels->open(about, PANF_BLOCKING);
}

}  // namespace edgewright
