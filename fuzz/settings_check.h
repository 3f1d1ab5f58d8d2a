// Checks of a settings record that no input file or argument may break: every
// text field terminated, the profile within its bounds and finite, the
// choices and the editor sizes within theirs.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "settings/bevel_settings.h"

namespace ewfuzz {

inline void checkField(const char *field, size_t size, const char *what) {
  if (std::memchr(field, '\0', size) == nullptr) fail(std::string(what) + " is not terminated");
}

// The bevel part of a record as a loaded preset leaves it.
inline void checkBevelFields(const edgewright::BevelSettings &s) {
  using namespace edgewright;
  checkField(s.faceSurface, kTextFieldSize, "faceSurface");
  checkField(s.bevelSurface, kTextFieldSize, "bevelSurface");
  if (s.pointCount < 1 || s.pointCount > kMaxProfilePoints) fail("pointCount out of 1..255");
  for (int i = 0; i < s.pointCount; ++i)
    if (!std::isfinite(s.insets[i]) || !std::isfinite(s.shifts[i])) fail("profile not finite");
  if (!std::isfinite(s.shiftVar) || !std::isfinite(s.insetVar)) fail("variation not finite");
  if (s.edges != 0 && s.edges != 1) fail("edges not 0 or 1");
  if (s.soloBevel != 0 && s.soloBevel != 1) fail("soloBevel not 0 or 1");
  if (s.surfaceNameCount < 0 || s.surfaceNameCount > kMaxTableEntries) fail("surface count");
  if (s.presetNameCount < 0 || s.presetNameCount > kMaxTableEntries) fail("preset count");
  for (int i = 0; i < s.presetNameCount; ++i)
    checkField(s.presetNames[i], kTextFieldSize, "a preset name");
}

// The preference part, as loadPrefs leaves it.
inline void checkPrefFields(const edgewright::BevelSettings &s) {
  using namespace edgewright;
  checkField(s.presetsFile, kTextFieldSize, "presetsFile");
  checkField(s.prefsFile, kPrefsPathSize, "prefsFile");
  checkField(s.lastUsedFile, kTextFieldSize, "lastUsedFile");
  if (std::strchr(s.presetsFile, '\n') != nullptr) fail("presetsFile holds a line break");
  if (!std::isfinite(s.minGridPix)) fail("minGridPix not finite");
  for (int i = 0; i < 4; ++i) {
    if (s.openglWidthSteps[i] < 250 || s.openglWidthSteps[i] > 2000) fail("width step");
    if (s.openglHeightSteps[i] < 330 || s.openglHeightSteps[i] > 1500) fail("height step");
  }
  if (s.openglStep < 0 || s.openglStep > 3) fail("openglStep");
}

// The preference fields as one comparable text.
inline std::string prefSummary(const edgewright::BevelSettings &s) {
  char text[1024];
  std::snprintf(text, sizeof text, "%s|%d|%.17g|%d|%d %d %d %d|%d %d %d %d|%d|%d|%d", s.presetsFile,
                s.snapToGrid, s.minGridPix, s.useTablet, s.openglWidthSteps[0],
                s.openglWidthSteps[1], s.openglWidthSteps[2], s.openglWidthSteps[3],
                s.openglHeightSteps[0], s.openglHeightSteps[1], s.openglHeightSteps[2],
                s.openglHeightSteps[3], s.openglStep, s.panelX, s.panelY);
  return text;
}

}  // namespace ewfuzz
