// The preset library and last-used files: records of the bevel settings
// stored under a name.
#pragma once

#include "settings/bevel_settings.h"

// Reads the first record of that name in the file into the settings; 1 when
// found, 0 otherwise.
int loadPreset(const char *file, const char *name, BevelSettings *settings);

// Removes the first record of that name from the file.
void deletePreset(const char *file, const char *name);

// Appends the settings as a record of that name to the file.
void appendPreset(const char *file, const char *name, BevelSettings *settings);
