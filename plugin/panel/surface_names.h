// The scene's surface names as the two surface pop-ups offer them, and the
// names the user adds during a run.
#pragma once

#include "settings/bevel_settings.h"

namespace edgewright {

constexpr const char *kNoSurfaceName = "Cannot create a surface with no name.";
constexpr const char *kSurfaceNameExists = "Surface name already exists.";

// The pop-up item for a surface setting when a preset is loaded: the first
// entry equal to it; "<< SOURCE >>" (index surfaceNameCount) for that name;
// any other name is added to the table and its new entry given. With every
// place of the table in use, a warning says so and the "<< SOURCE >>" item is
// given.
int surfaceItemForPreset(BevelSettings *settings, const char *name);

// Why name cannot be added to the table (a warning text), or nullptr when
// it can: it is empty, equals an entry or "<< SOURCE >>" exactly, or the
// table is full.
const char *refusedSurfaceName(const BevelSettings &settings, const char *name);

// Adds name (cut to 254 characters) at the end of the table; -1 when full.
int addSurfaceName(BevelSettings *settings, const char *name);

}  // namespace edgewright
