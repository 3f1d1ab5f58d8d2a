// The settings record, its defaults and its copy into the run parameters.
#include "settings/bevel_settings.h"

#include <algorithm>
#include <cstring>

namespace edgewright {

BevelSettings bevelSettings;  // zero-filled at load
RunParameters runParameters;

bool copyToField(char *field, int size, const char *text) {
  const size_t length = std::strlen(text);
  const size_t kept = std::min(length, static_cast<size_t>(size - 1));
  std::memmove(field, text, kept);
  field[kept] = '\0';
  return kept == length;
}

void resetSettings(BevelSettings *settings) {
  settings->shiftVar = 0.0;
  settings->insetVar = 0.0;
  copyToField(settings->faceSurface, kTextFieldSize, kSourceSurface);
  copyToField(settings->bevelSurface, kTextFieldSize, kSourceSurface);
  settings->insets[0] = 0.0;
  settings->shifts[0] = 0.0;
  settings->insets[1] = 0.1;
  settings->shifts[1] = 0.1;
  settings->pointCount = 2;
  settings->edges = 0;
  settings->selectBevels = 0;
  settings->soloBevel = 0;
  settings->esp = 0;
  settings->clamp = 0;
  settings->selectFaces = 1;
  settings->surfaceNameCount = 0;
}

void setRunParameterDefaults(RunParameters *run) {
  run->shiftVar = 0.0;
  run->insetVar = 0.0;
  run->faceSurface.clear();
  run->bevelSurface.clear();
  run->selectFaces = 1;
  run->edges = 0;
  run->selectBevels = 0;
  run->soloBevel = 0;
  std::fill(run->insets, run->insets + kMaxProfilePoints, 0.0);
  std::fill(run->shifts, run->shifts + kMaxProfilePoints, 0.0);
  run->insets[1] = 0.1;
  run->shifts[1] = 0.1;
  run->pointCount = 2;
  run->esp = 0;
  run->clamp = 0;
}

void copyToRunParameters(const BevelSettings &settings, RunParameters *run) {
  run->shiftVar = settings.shiftVar;
  run->insetVar = settings.insetVar;
  run->edges = settings.edges;
  run->selectFaces = settings.selectFaces;
  run->selectBevels = settings.selectBevels;
  run->soloBevel = settings.soloBevel;
  // The construction indexes the profile tables with it, so it never leaves
  // their range whatever the record holds.
  run->pointCount = std::clamp(settings.pointCount, 0, kMaxProfilePoints);
  run->esp = settings.esp;
  run->clamp = settings.clamp;
  std::copy(settings.insets, settings.insets + kMaxProfilePoints, run->insets);
  std::copy(settings.shifts, settings.shifts + kMaxProfilePoints, run->shifts);
  // The fields always hold a terminated string; strnlen guards a record
  // filled by hand.
  run->faceSurface.assign(settings.faceSurface, strnlen(settings.faceSurface, kTextFieldSize));
  run->bevelSurface.assign(settings.bevelSurface, strnlen(settings.bevelSurface, kTextFieldSize));
}

}  // namespace edgewright
