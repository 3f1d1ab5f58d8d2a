// The modal main panel of the command: its run, its build and the state of
// one panel run, which the panel's callbacks reach through their user data.
#pragma once

#include "host_link/panel_services.h"
#include "modeler_panels.h"
#include "panel/curve_editor.h"
#include "panel/curve_view.h"
#include "settings/bevel_settings.h"

namespace edgewright {

constexpr const char *kMainPanelTitle = "Edgewright 1.5";
// Blocking, with OK and Cancel, mouse and keys to the panel's callbacks.
constexpr int kMainPanelFlags = PANF_BLOCKING | PANF_CANCEL | PANF_MOUSETRAP;
constexpr int kMainPanelWidth = 500;
constexpr int kMainPanelHeight = 400;

// The controls of the main panel, kept for the events (null while closed).
struct MainPanelControls {
  LWControl *presetPopup, *menuPopup;
  LWControl *inset, *insetVar, *shift, *shiftVar;
  LWControl *edges, *bevel;
  LWControl *faceSurface, *bevelSurface, *createSurface, *newSurfaceName;
  LWControl *selectPolysText, *faces, *bevels, *specialText, *esp;
  LWControl *curveArea, *gridLabel, *snapToGrid, *clearCurve;
};

// Everything one run of the main panel keeps between the host's callbacks,
// from the start of runMainPanel to its end; a rebuild after a size change
// keeps it. Every callback of the panel and its controls gets its address as
// user data.
struct MainPanelState {
  // The host's panel services, looked up when the run starts.
  PanelServices services;
  LWPanelID mainPanel = nullptr;
  MainPanelControls mainControls{};
  // The profile point shown in the Inset and Shift fields and edited by drags.
  int selectedPoint = 0;
  // Set by the editor's size buttons: the panel run rebuilds the panel.
  int reopenRequested = 0;
  int hostBuild = 0;
  // The curve area's size in pixels, from the editor size in use.
  int areaWidth = 0;
  int areaHeight = 0;
  // While 1 the curve area draws nothing (set during a preset load).
  int dimmedPanelDraw = 0;
  CurveView curveView;
  CurveEditorState curveEditor;
  // The choice controls' items, which must live as long as the controls.
  const char *edgesItems[3] = {"Inner", "Outer", nullptr};
  const char *bevelItems[3] = {"Group", "Solo", nullptr};
};

// The state a callback of the main panel was given as its user data.
inline MainPanelState &panelStateOf(void *data) { return *static_cast<MainPanelState *>(data); }

// Shows the panel on bevelSettings until the user confirms or cancels.
// Returns 1 when confirmed: bevelSettings holds the panel's values and the
// last-used record has been stored from them. Returns 0 when cancelled, when
// the host has no "LWPanelServices" or when it cannot create the panel.
int runMainPanel();
// The same on a fresh state kept in *state, where the caller can look at it
// once the run is over.
int runMainPanel(MainPanelState *state);

// Creates the state's mainPanel titled title with its controls, places,
// values and callbacks, for a curve area of width x height pixels. Returns 0
// when the host refused to create it. Needs the state's panel services.
int buildMainPanel(MainPanelState &state, const char *title, int width, int height);

// Destroys the state's mainPanel (when there is one) and forgets its controls.
void destroyMainPanel(MainPanelState &state);

// Clamps selectedPoint into the profile and copies that point to
// selectedInset and selectedShift.
void syncSelectedPoint(MainPanelState &state);

// Copies the panel's number, choice, surface, toggle and ESP controls into
// settings (the capture of a preset stored from the panel). Does nothing
// while no panel is built.
void captureMainPanelControls(const MainPanelState &state, BevelSettings *settings);

}  // namespace edgewright
