// The preferences file and the locations of the plug-in's three files.
#pragma once

#include "modeler_host.h"
#include "settings/bevel_settings.h"

// Keeps the global function and the settings module-wide, works out the
// paths of the preferences, preset and last-used files, puts the preference
// fields to their defaults and reads the preferences file over them.
void setupFileLocations(GlobalFunc global, BevelSettings *settings);
