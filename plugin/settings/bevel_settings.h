// The settings record that the panel, the argument parser and the files edit,
// and the copy of its bevel part that the construction reads.
#pragma once

#include <string>

namespace edgewright {

constexpr int kMaxProfilePoints = 255;
constexpr int kTextFieldSize = 255;  // holds at most 254 characters
constexpr int kPrefsPathSize = 275;
constexpr int kMaxTableEntries = 255;  // surfaceNames and presetNames

constexpr const char *kSourceSurface = "<< SOURCE >>";
constexpr const char *kLastUsedName = "<< LAST USED >>";

// Every setting of the plug-in. One instance lives from load to unload.
struct BevelSettings {
  double selectedShift;
  double selectedInset;
  double shiftVar;
  double insetVar;
  char faceSurface[kTextFieldSize];
  char bevelSurface[kTextFieldSize];
  int edges;         // 0 "Inner", 1 "Outer"
  int selectFaces;   // 1: leave the face polygons selected
  int selectBevels;  // 1: leave the side polygons selected
  int soloBevel;     // 0 "Group", 1 "Solo"
  char surfaceNames[kMaxTableEntries][kTextFieldSize];
  int surfaceNameCount;
  double insets[kMaxProfilePoints];
  double shifts[kMaxProfilePoints];
  int pointCount;  // profile points in use, 0..255
  int esp;
  int snapToGrid;
  int presetNameCount;
  char presetNames[kMaxTableEntries][kTextFieldSize];
  char presetsFile[kTextFieldSize];
  char prefsFile[kPrefsPathSize];
  char lastUsedFile[kTextFieldSize];
  double minGridPix;
  int useTablet;
  int openglWidthSteps[4];
  int openglHeightSteps[4];
  int openglStep;
  int panelX;
  int panelY;
  // 1: limit every vertex's travel in its polygon's plane. Set only by the
  // argument key "clamp" for its run; no file stores it.
  int clamp;
};

// The bevel parameters of one run, as the construction and the final close
// of the command read them.
struct RunParameters {
  double shiftVar;
  double insetVar;
  std::string faceSurface;  // "" keeps each source polygon's surface
  std::string bevelSurface;
  int edges;
  int selectFaces;
  int selectBevels;
  int soloBevel;
  double insets[kMaxProfilePoints];
  double shifts[kMaxProfilePoints];
  int pointCount;
  int esp;
  int clamp;  // limit the steps' travel in their polygons' planes
};

// The module's one settings record (zero-filled at load) and run copy; both
// module-wide, as host_link/module_state.h says.
extern BevelSettings bevelSettings;
extern RunParameters runParameters;

// Puts the bevel part of the settings to its defaults: no variation, both
// surfaces "<< SOURCE >>", the profile (0, 0), (0.1, 0.1), "Group", "Inner",
// only "Faces" selected, "ESP" off, no travel limit, and an empty surface
// table.
void resetSettings(BevelSettings *settings);

// Copies the bevel part of the settings into the run copy.
void copyToRunParameters(const BevelSettings &settings, RunParameters *run);

// The start-up values of the run copy.
void setRunParameterDefaults(RunParameters *run);

// Copies text into a fixed field of size bytes, cutting it to size - 1
// characters; returns false when it had to cut.
bool copyToField(char *field, int size, const char *text);

}  // namespace edgewright
