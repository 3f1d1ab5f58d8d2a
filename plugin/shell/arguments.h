// The command's argument language.
#pragma once

#include "settings/bevel_settings.h"

// Fills the settings from the argument text (changed in place) and returns
// what the run does next: 0 open the panel, 1 bevel and store the last-used
// record, 2 store only, 3 nothing more, 4 bevel without storing.
int parseArguments(char *text, BevelSettings *settings);
