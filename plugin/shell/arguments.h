// The command's argument language: keys and values in tokens separated by
// "-".
#pragma once

#include "settings/bevel_settings.h"

namespace edgewright {

// Fills the settings from the argument text (changed in place) and returns
// what the run does next: 0 open the panel, 1 bevel and store the last-used
// record, 2 store only, 3 nothing more, 4 bevel without storing.
//
// Keys (case-sensitive; others are ignored): p, l, lo NAME (the preset, from
// the last-used file when NAME is "<< LAST USED >>"), pf PATH (the file to
// look it up in), pfs PATH (the same, also made the preset library and saved
// in the preferences at once), s, si, ss NUMBER (scale of the profile's insets
// and shifts, both for s), ns (do not store), clamp (limit every vertex's
// travel in its polygon's plane for this run; the value is not used). The settings are reset, the
// last-used record and then the named preset loaded over them, and the
// profile scaled. A path that does not fit a path field is refused with an
// error message, and no preset is then looked up. Expects setupFileLocations
// to have run on the same settings.
int parseArguments(char *text, BevelSettings *settings);

}  // namespace edgewright
