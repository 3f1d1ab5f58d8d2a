// The item lists of the main panel's pop-ups and the surface pop-ups'
// initial items.
#pragma once

#include "settings/bevel_settings.h"

namespace edgewright {

// Preset pop-up: item i is presetNames[presetNameCount - 1 - i], so item 0 is
// "<< LAST USED >>" and the library follows, the last in the file first.
int presetItemCount(void *data);
const char *presetItemName(void *data, int index);

// Menu pop-up: its four actions.
int menuItemCount(void *data);
const char *menuItemName(void *data, int index);

// Surface pop-ups: the surface table, then "<< SOURCE >>".
int surfaceItemCount(void *data);
const char *surfaceItemName(void *data, int index);

// The surface pop-up item that shows name: the first table entry equal to
// it, else the "<< SOURCE >>" item (index surfaceNameCount).
int surfaceItemFor(const BevelSettings &settings, const char *name);

}  // namespace edgewright
