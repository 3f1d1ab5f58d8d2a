// The modal main panel of the command: its run, its build and the state it
// keeps for the life of the module.
#pragma once

#include "modeler_panels.h"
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

extern LWPanelID mainPanel;
extern MainPanelControls mainControls;
// The profile point shown in the Inset and Shift fields and edited by drags.
extern int selectedPoint;
// Set by the editor's size buttons: the panel run rebuilds the panel.
extern int reopenRequested;
extern int hostBuild;
// The curve area's size in pixels, from the editor size in use.
extern int areaWidth, areaHeight;
// While 1 the curve area draws nothing (set during a preset load).
extern int dimmedPanelDraw;

// Shows the panel on bevelSettings until the user confirms or cancels.
// Returns 1 when confirmed: bevelSettings holds the panel's values and the
// last-used record has been stored from them. Returns 0 when cancelled, when
// the host has no "LWPanelServices" or when it cannot create the panel.
int runMainPanel();

// Creates mainPanel titled title with its controls, places, values and
// callbacks, for a curve area of width x height pixels. Returns 0 when the
// host refused to create it. Needs the panel services of the run.
int buildMainPanel(const char *title, int width, int height);

// Destroys mainPanel (when there is one) and forgets its controls.
void destroyMainPanel();

// Clamps selectedPoint into the profile and copies that point to
// selectedInset and selectedShift.
void syncSelectedPoint();

// Copies the panel's number, choice, surface, toggle and ESP controls into
// settings (the capture of a preset stored from the panel). Does nothing
// while no panel is built.
void captureMainPanelControls(BevelSettings *settings);

}  // namespace edgewright
