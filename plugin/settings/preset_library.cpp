// The preset library (not yet built: nothing is stored and nothing is found).
#include "settings/preset_library.h"

int loadPreset(const char *, const char *, BevelSettings *) { return 0; }

void deletePreset(const char *, const char *) {}

void appendPreset(const char *, const char *, BevelSettings *) {}
