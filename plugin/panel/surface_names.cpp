// Adding surface names to the table of the surface pop-ups.
#include "panel/surface_names.h"

#include <cstdio>
#include <cstring>

#include "host_link/host_access.h"

namespace edgewright {
namespace {

// Names sit in the settings record as a table with a count, and additions go at the end, so the
// indices of existing names stay valid. A caller can ask for the reason a name would be refused,
// while the preset path looks a name up, adds it when new, and falls back to the source item with
// a warning.
constexpr const char *kSurfaceTableFull =
    "All 255 surface names are in use; no other name can be added in this run.";

}  // namespace

int addSurfaceName(BevelSettings *settings, const char *name) {
  if (settings->surfaceNameCount < 0 || settings->surfaceNameCount >= kMaxTableEntries) return -1;
  const int index = settings->surfaceNameCount;
  copyToField(settings->surfaceNames[index], kTextFieldSize, name);
  ++settings->surfaceNameCount;
  return index;
}

const char *refusedSurfaceName(const BevelSettings &settings, const char *name) {
  if (name[0] == '\0') return kNoSurfaceName;
  if (std::strcmp(name, kSourceSurface) == 0) return kSurfaceNameExists;
  // Duplicates are tested before fullness, so a known name in a full table is reported as
  // existing.
  for (int i = 0; i < settings.surfaceNameCount && i < kMaxTableEntries; ++i)
    if (std::strcmp(settings.surfaceNames[i], name) == 0) return kSurfaceNameExists;
  if (settings.surfaceNameCount >= kMaxTableEntries) return kSurfaceTableFull;
  return nullptr;
}

int surfaceItemForPreset(BevelSettings *settings, const char *name) {
  const int count = settings->surfaceNameCount < 0 ? 0 : settings->surfaceNameCount;
  for (int i = 0; i < count && i < kMaxTableEntries; ++i)
    if (std::strcmp(settings->surfaceNames[i], name) == 0) return i;
  // The source item follows the last name: with 3 names it is 3, and adding one moves it to 4.
  if (std::strcmp(name, kSourceSurface) == 0) return count;
  const int added = addSurfaceName(settings, name);
  if (added >= 0) return added;
  char message[2 * kTextFieldSize];
  std::snprintf(message, sizeof message,
                "The preset's surface \"%s\" cannot be offered: %s It shows as %s.", name,
                kSurfaceTableFull, kSourceSurface);
  showError(kWarningTitle, message);
  return count < kMaxTableEntries ? count : kMaxTableEntries;
}

}  // namespace edgewright
