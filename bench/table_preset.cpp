// The cost tables' preset.
#include "table_preset.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/bevel_settings.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"

using namespace edgewright;

// Builds one preset from the default settings and makes it the library's only record by deleting
// the file before appending. Ten points give a quarter arc, and other counts a straight line of
// evenly spaced points. The result is false when the settings folder cannot be had or the append
// does not report 1.
bool storeTablePreset(bool solo, int points) {
  static BevelSettings settings;
  std::memset(&settings, 0, sizeof settings);
  resetSettings(&settings);
  settings.soloBevel = solo ? 1 : 0;
  settings.edges = 0;
  settings.pointCount = points;
  for (int k = 0; k < kMaxProfilePoints; ++k) settings.insets[k] = settings.shifts[k] = 0.0;
  if (points == 10) {
    for (int k = 0; k < 10; ++k) {
      // k = 0 gives (0,0) and k = 9 the angle pi/2, hence the end (0.1,0.1).
      const double angle = M_PI / 2.0 * k / 9.0;
      settings.insets[k] = 0.1 * std::sin(angle);
      settings.shifts[k] = 0.1 * (1.0 - std::cos(angle));
    }
  } else {
    for (int k = 1; k < points; ++k) {
      // With three points, k = 1 gives (0.05,0.025) and k = 2 the end (0.1,0.05).
      settings.insets[k] = 0.1 * k / (points - 1);
      settings.shifts[k] = 0.05 * k / (points - 1);
    }
  }
  char folder[kSettingsFolderSize];
  if (userSettingsFolder(folder, kSettingsFolderSize) != 1) return false;
  const std::string presets = std::string(folder) + kPresetsFileName;
  std::remove(presets.c_str());
  return appendPreset(presets.c_str(), "Table", &settings) == 1;
}
