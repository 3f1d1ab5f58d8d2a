// The preferences file and the per-user folder (not yet built: the run keeps
// its settings in memory only).
#include "settings/preferences.h"

void setupFileLocations(GlobalFunc, BevelSettings *) {}
