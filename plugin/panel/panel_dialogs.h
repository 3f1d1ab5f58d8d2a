// The small panels the main panel's menu opens: saving and deleting presets,
// the preferences and the about panel. Each blocks until the user closes it
// and ends quietly when the host cannot create it.
#pragma once

#include "modeler_panels.h"
#include "panel/main_panel.h"

namespace edgewright {

constexpr const char *kSaveDialogTitle = "Save EW Preset";
constexpr const char *kDeleteDialogTitle = "Delete EW Presets";
constexpr const char *kPreferencesTitle = "Edgewright Preferences";
constexpr const char *kAboutTitle = "About Edgewright";

// Stores the main panel's values under a name typed or picked from the
// library, replacing a record of that name; the preset pop-up then shows it.
void runSavePresetDialog(MainPanelState &state);
// Why the Save dialog refuses a name (an error text), or nullptr when it
// takes it. A preset is stored only under a name that a command's argument
// text can name again: not empty, not the last-used record's, without a
// "-" (where the text is cut) and not ending in a space (which the text
// drops).
const char *refusedPresetName(const char *name);
constexpr const char *kPresetNameEmpty = "A preset needs a name.";
constexpr const char *kPresetNameLastUsed =
    "\"<< LAST USED >>\" holds the last confirmed settings; save the preset under another name.";
constexpr const char *kPresetNameDash =
    "A preset name cannot contain \"-\": the command's argument text is cut at every \"-\", so "
    "no argument could name it.";
constexpr const char *kPresetNameTrailingSpace =
    "A preset name cannot end with a space: the command's argument text drops spaces at the end "
    "of a name, so no argument could name it.";

// Removes presets picked from a list of the library, one per Delete press.
void runDeletePresetDialog(MainPanelState &state);
// The preset library's path, the grid's minimum spacing and the mouse mode.
void runPreferencesPanel(MainPanelState &state);
// The logo and a few lines on what Edgewright is and does.
void runAboutPanel(MainPanelState &state);

// Destroys a dialog on every way out of its run.
struct DialogScope {
  LWPanelFuncs *panels;
  LWPanelID panel;
  DialogScope(LWPanelFuncs *funcs, LWPanelID p) : panels(funcs), panel(p) {}
  DialogScope(const DialogScope &) = delete;
  DialogScope &operator=(const DialogScope &) = delete;
  ~DialogScope();
};

// Places dialog centred over the state's mainPanel, by the sizes the host
// reports.
void centreOverMainPanel(const MainPanelState &state, LWPanelID dialog);

// The library presets as the dialogs list them: the last one in the file
// first, "<< LAST USED >>" left out.
int libraryItemCount(void *data);
const char *libraryItemName(void *data, int index);

// The number of library presets in the name table.
int libraryPresetCount();

// The about panel's lines.
int aboutTextLineCount();
const char *aboutTextLine(int index);

}  // namespace edgewright
