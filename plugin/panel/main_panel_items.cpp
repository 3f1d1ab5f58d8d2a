// The main panel's item-count and item-name callbacks. Each runs inside the
// callback guard; an index out of range names "".
#include "panel/main_panel_items.h"

#include <cstring>

#include "host_link/panel_callback_guard.h"

namespace edgewright {
namespace {

// The order is tied to the switch in onMenuChosen, which acts on the item's index: 0 saves, 1
// deletes, 2 opens the preferences, 3 the about panel. The last text has 19 characters and fills
// its 20 bytes with the terminator, so a longer one needs a wider array.
const char kMenuItems[][20] = {"Save as Preset...", "Delete Preset...", "Preferences...",
                               "About Edgewright..."};
constexpr int kMenuItemCount = 4;

// Limits a stored count to what the name tables can hold, so that no index runs past them; -1
// gives 0.
int tableCount(int count) {
  return count < 0 ? 0 : (count > kMaxTableEntries ? kMaxTableEntries : count);
}

}  // namespace

int presetItemCount(void *) {
  return guardedValue(0, [] { return tableCount(bevelSettings.presetNameCount); });
}

const char *presetItemName(void *, int index) {
  return guardedValue<const char *>("", [index]() -> const char * {
    const int count = tableCount(bevelSettings.presetNameCount);
    if (index < 0 || index >= count) return "";
    // Counts back from the end: with 3 names, item 0 is entry 2 and item 2 is entry 0.
    return bevelSettings.presetNames[count - 1 - index];
  });
}

int menuItemCount(void *) {
  return guardedValue(0, [] { return kMenuItemCount; });
}

const char *menuItemName(void *, int index) {
  return guardedValue<const char *>("", [index]() -> const char * {
    return index >= 0 && index < kMenuItemCount ? kMenuItems[index] : "";
  });
}

int surfaceItemCount(void *) {
  // The extra item is "<< SOURCE >>", so the list has one item even when the table is empty.
  return guardedValue(0, [] { return tableCount(bevelSettings.surfaceNameCount) + 1; });
}

const char *surfaceItemName(void *, int index) {
  return guardedValue<const char *>("", [index]() -> const char * {
    const int count = tableCount(bevelSettings.surfaceNameCount);
    if (index >= 0 && index < count) return bevelSettings.surfaceNames[index];
    return index == count ? kSourceSurface : "";
  });
}

// The comparison is exact, including case. The fallback is the same limited count at which
// surfaceItemName gives "<< SOURCE >>", so the two must change together.
int surfaceItemFor(const BevelSettings &settings, const char *name) {
  const int count = tableCount(settings.surfaceNameCount);
  for (int i = 0; i < count; ++i)
    if (std::strcmp(settings.surfaceNames[i], name) == 0) return i;
  return count;
}

}  // namespace edgewright
