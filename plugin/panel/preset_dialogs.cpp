// The Save and Delete preset dialogs, their item lists and the placing of the
// menu's panels over the main panel.
#include <cstring>
#include <memory>

#include "host_link/host_access.h"
#include "host_link/panel_callback_guard.h"
#include "host_link/panel_services.h"
#include "panel/main_panel.h"
#include "panel/panel_dialogs.h"
#include "settings/preset_library.h"

namespace edgewright {
namespace {

constexpr int kDialogFlags = PANF_BLOCKING | PANF_CANCEL;

LWControl *addLibraryList(LWPanelFuncs *panels, LWPanelID panel, const char *type,
                          const char *label, int width, int lines) {
  LWControlDesc desc{};
  desc.popup = {LWD_POPUP, width, lines, &libraryItemCount, &libraryItemName};
  return panels->addControl(panel, type, &desc, label);
}

// "Current:" picked: its name goes into the Name field (the user data).
void onCurrentChosen(LWControl *control, void *nameField) {
  guardedCallback([control, nameField] {
    const char *name = libraryItemName(nullptr, controlInt(control, CTL_VALUE));
    setControlString(static_cast<LWControl *>(nameField), name);
  });
}

// What the Delete button works on: the dialog's list and the main panel.
struct DeleteDialog {
  LWControl *list;
  MainPanelState *state;
};

// "Delete" pressed: removes the preset selected in the list of the dialog
// (the user data). With no line selected nothing happens; after a removal no
// line is selected, so that a second press never takes the next preset
// unasked.
void onDeletePressed(LWControl *, void *data) {
  guardedCallback([data] {
    const DeleteDialog &dialog = *static_cast<DeleteDialog *>(data);
    LWControl *list = dialog.list;
    const MainPanelControls &c = dialog.state->mainControls;
    const int item = controlInt(list, CTL_VALUE);
    if (item < 0 || item >= libraryPresetCount()) return;
    char name[kTextFieldSize];
    copyToField(name, kTextFieldSize, libraryItemName(nullptr, item));
    BevelSettings &s = bevelSettings;
    if (deletePreset(s.presetsFile, name) == 1)
      listPresets(s.presetsFile, &s.presetNameCount, s.presetNames);
    setControlInt(list, CTL_VALUE, -1);
    redrawControl(list);
    // The main panel's pop-up may now show past its end.
    if (controlInt(c.presetPopup, CTL_VALUE) >= bevelSettings.presetNameCount)
      setControlInt(c.presetPopup, CTL_VALUE, 0);
  });
}

}  // namespace

const char *refusedPresetName(const char *name) {
  const size_t length = std::strlen(name);
  if (length == 0) return kPresetNameEmpty;
  if (std::strcmp(name, kLastUsedName) == 0) return kPresetNameLastUsed;
  if (std::strchr(name, '-') != nullptr) return kPresetNameDash;
  if (name[length - 1] == ' ') return kPresetNameTrailingSpace;
  return nullptr;
}

int libraryPresetCount() {
  const BevelSettings &s = bevelSettings;
  int count = s.presetNameCount < 0 ? 0 : s.presetNameCount;
  if (count > kMaxTableEntries) count = kMaxTableEntries;
  // A full table has no "<< LAST USED >>" entry at its end.
  if (count > 0 && std::strcmp(s.presetNames[count - 1], kLastUsedName) == 0) --count;
  return count;
}

int libraryItemCount(void *) {
  return guardedValue(0, [] { return libraryPresetCount(); });
}

const char *libraryItemName(void *, int index) {
  return guardedValue<const char *>("", [index]() -> const char * {
    const int count = libraryPresetCount();
    if (index < 0 || index >= count) return "";
    return bevelSettings.presetNames[count - 1 - index];
  });
}

DialogScope::~DialogScope() {
  if (panel != nullptr && panels != nullptr) panels->destroy(panel);
}

void centreOverMainPanel(const MainPanelState &state, LWPanelID dialog) {
  const PanelServices &s = state.services;
  LWPanelID main = state.mainPanel;
  const int x =
      panelInt(s, main, PAN_X) + panelInt(s, main, PAN_W) / 2 - panelInt(s, dialog, PAN_W) / 2;
  const int y =
      panelInt(s, main, PAN_Y) + panelInt(s, main, PAN_H) / 2 - panelInt(s, dialog, PAN_H) / 2;
  setPanelInt(s, dialog, PAN_X, x);
  setPanelInt(s, dialog, PAN_Y, y);
}

void runSavePresetDialog(MainPanelState &state) {
  LWPanelFuncs *panels = state.services.panels;
  if (panels == nullptr) return;
  LWPanelID dialog = panels->create(kSaveDialogTitle, panels);
  if (dialog == nullptr) return;
  DialogScope scope(panels, dialog);
  LWControlDesc desc{};
  desc.text = {LWD_TEXT, 48};
  LWControl *name = panels->addControl(dialog, "EditControl", &desc, "Name:");
  LWControl *current = addLibraryList(panels, dialog, "CustomPopupControl", "Current:", 140, 0);
  setControlString(name, "");
  setControlEvent(current, &onCurrentChosen, name);
  setControlInt(name, CTL_ACTIVATE, 1);
  centreOverMainPanel(state, dialog);
  if (panels->open(dialog, kDialogFlags) != 1) return;

  char text[kTextFieldSize + 1];
  controlString(name, text, sizeof text);
  if (const char *refusal = refusedPresetName(text)) {
    showError(kErrorTitle, refusal);
    return;
  }
  // One rewrite of the library drops a record of that name and appends the
  // panel's values; a failure shows an error and leaves the file and the
  // settings as they were.
  BevelSettings &s = bevelSettings;
  const auto record = std::make_unique<BevelSettings>(s);
  captureMainPanelControls(state, record.get());
  if (replacePreset(s.presetsFile, text, record.get()) != 1) return;
  s = *record;
  listPresets(s.presetsFile, &s.presetNameCount, s.presetNames);
  setControlInt(state.mainControls.presetPopup, CTL_VALUE, 1);
}

void runDeletePresetDialog(MainPanelState &state) {
  LWPanelFuncs *panels = state.services.panels;
  if (panels == nullptr) return;
  LWPanelID dialog = panels->create(kDeleteDialogTitle, panels);
  if (dialog == nullptr) return;
  DialogScope scope(panels, dialog);
  LWControl *list = addLibraryList(panels, dialog, "ListBoxControl", "Preset:", 200, 10);
  LWValue data{};
  data.ptr = {LWV_POINTER, reinterpret_cast<void *>(1)};
  if (list != nullptr) list->set(list, CTL_USERDATA, &data);
  LWControlDesc desc{};
  desc.area = {LWD_AREA, 60, 0};
  LWControl *remove = panels->addControl(dialog, "ButtonControl", &desc, "Delete");
  DeleteDialog deleting{list, &state};
  setControlEvent(remove, &onDeletePressed, &deleting);
  centreOverMainPanel(state, dialog);
  panels->open(dialog, PANF_BLOCKING);
}

}  // namespace edgewright
