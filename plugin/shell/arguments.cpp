// The command's argument language: cutting the text into keys and values,
// and turning them into settings and a code for the run.
#include "shell/arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host_link/host_access.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"

namespace edgewright {

namespace {

constexpr size_t kMaxKeyLength = 6;
constexpr const char *kParser = "parseArguments()";

// The working values of one parse. The texts point into the argument text
// or into the settings' path fields, which outlive the parse.
struct ParseState {
  const char *presetFile = nullptr;
  bool presetFileRefused = false;  // the named file did not fit: look nothing up
  const char *presetName = "";
  double insetScale = 1.0;
  double shiftScale = 1.0;
  bool p = false;
  bool l = false;
  bool lo = false;
  bool pfs = false;
  bool ns = false;
  bool clamp = false;
};

// Reads a scale as "%lf"; a value that does not read, or is not a finite
// number, leaves the scale as it was. A number that is not finite (inf, nan,
// or beyond a double such as 1e999) would make every point of the profile
// infinite or undefined; the user is told that it was left out.
void readScale(const char *value, double *scale) {
  double read = 0.0;
  if (std::sscanf(value, "%lf", &read) != 1) return;
  if (std::isfinite(read)) {
    *scale = read;
    return;
  }
  char message[512];
  std::snprintf(message, sizeof message,
                "%s - The scale \"%.300s\" is not a finite number; the profile is left unscaled.",
                kParser, value);
  // Outside a run (tests) the host is reached through the settings' global.
  showMessage(currentRun.global, kWarningTitle, message);
}

// Takes value as the file to look the preset up in, when it can be one.
bool takePresetFile(const char *value, ParseState *state) {
  if (!acceptPath(kParser, value, kTextFieldSize)) {
    state->presetFileRefused = true;
    return false;
  }
  state->presetFile = value;
  state->presetFileRefused = false;
  return true;
}

void applyKey(const char *key, const char *value, ParseState *state, BevelSettings *settings) {
  const bool isP = std::strcmp(key, "p") == 0;
  const bool isL = std::strcmp(key, "l") == 0;
  const bool isLo = std::strcmp(key, "lo") == 0;
  if (isP || isL || isLo) {
    state->presetName = value;
    state->p = state->p || isP;
    state->l = state->l || isL;
    state->lo = state->lo || isLo;
    if (std::strcmp(value, kLastUsedName) == 0) {
      state->presetFile = settings->lastUsedFile;
      state->presetFileRefused = false;
    }
  } else if (std::strcmp(key, "pf") == 0) {
    takePresetFile(value, state);
  } else if (std::strcmp(key, "pfs") == 0) {
    state->pfs = true;
    if (takePresetFile(value, state)) {
      copyToField(settings->presetsFile, kTextFieldSize, value);
      savePrefs(*settings, settings->prefsFile);
    }
  } else if (std::strcmp(key, "s") == 0) {
    readScale(value, &state->insetScale);
    state->shiftScale = state->insetScale;
  } else if (std::strcmp(key, "si") == 0) {
    readScale(value, &state->insetScale);
  } else if (std::strcmp(key, "ss") == 0) {
    readScale(value, &state->shiftScale);
  } else if (std::strcmp(key, "ns") == 0) {
    state->ns = true;
  } else if (std::strcmp(key, "clamp") == 0) {
    state->clamp = true;
  }
}

// Splits a token in place: the key is what comes before the first space, at
// most kMaxKeyLength characters; the value starts one character after it and
// loses its trailing spaces, but never its first character.
void applyToken(char *token, ParseState *state, BevelSettings *settings) {
  const size_t keyLength = std::min(std::strcspn(token, " "), kMaxKeyLength);
  char *value = token + keyLength;
  if (*value != '\0') *value++ = '\0';
  size_t length = std::strlen(value);
  while (length > 1 && value[length - 1] == ' ') value[--length] = '\0';
  applyKey(token, value, state, settings);
}

void scaleProfile(double insetScale, double shiftScale, BevelSettings *settings) {
  const int count = std::clamp(settings->pointCount, 0, kMaxProfilePoints);
  if (insetScale != 1.0) {
    for (int i = 0; i < count; ++i) settings->insets[i] *= insetScale;
  }
  if (shiftScale != 1.0) {
    for (int i = 0; i < count; ++i) settings->shifts[i] *= shiftScale;
  }
}

}  // namespace

int parseArguments(char *text, BevelSettings *settings) {
  ParseState state;
  state.presetFile = settings->presetsFile;
  char *cursor = text;
  for (;;) {
    while (*cursor == '-') ++cursor;
    if (*cursor == '\0') break;
    char *token = cursor;
    while (*cursor != '\0' && *cursor != '-') ++cursor;
    if (*cursor != '\0') *cursor++ = '\0';
    applyToken(token, &state, settings);
  }

  resetSettings(settings);
  loadPreset(settings->lastUsedFile, kLastUsedName, settings);
  // Without a name key there is nothing to look up.
  const bool named = state.p || state.l || state.lo;
  const bool found = named && !state.presetFileRefused &&
                     loadPreset(state.presetFile, state.presetName, settings) == 1;
  scaleProfile(state.insetScale, state.shiftScale, settings);
  settings->clamp = state.clamp ? 1 : 0;

  if (state.lo) return 2;
  if (state.l) return 0;
  if (state.p) {
    if (found) return state.ns ? 4 : 1;
    return state.pfs ? 2 : 0;
  }
  return state.pfs ? 3 : 0;
}

}  // namespace edgewright
