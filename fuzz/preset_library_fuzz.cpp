// Fuzz target: a whole preset library file, listed, loaded, extended,
// pruned and compacted as the panel's presets menu and the argument do.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "host_link/host_access.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "settings_check.h"

using namespace edgewright;

namespace {

constexpr const char *kProbeName = "Fuzz Probe";

BevelSettings record;
BevelSettings loaded;
int names = 0;
// Filled by list and read by occurrences; it is out of date after an append or delete until list
// runs again.
char table[kMaxTableEntries][kTextFieldSize];

void setUp() {
  ewfuzz::makeProcessFolder();
  currentRun.global = ewfuzz::quietGlobal;
  setupFileLocations(&bevelSettings);
}

// Lists the file and checks the table.
void list(const char *file) {
  listPresets(file, &names, table);
  // Even an empty library has to list at least one entry.
  if (names < 1 || names > kMaxTableEntries) ewfuzz::fail("table size out of 1..255");
  for (int i = 0; i < names; ++i) {
    ewfuzz::checkField(table[i], kTextFieldSize, "a listed name");
    if (table[i][0] == '\0') ewfuzz::fail("an empty name is listed");
  }
}

int occurrences(const char *name) {
  int found = 0;
  for (int i = 0; i < names; ++i) found += std::strcmp(table[i], name) == 0;
  return found;
}

// Numbers are compared exactly, and steps from pointCount on are left out.
bool sameBevel(const BevelSettings &a, const BevelSettings &b) {
  if (a.pointCount != b.pointCount || a.edges != b.edges || a.soloBevel != b.soloBevel ||
      a.selectFaces != b.selectFaces || a.selectBevels != b.selectBevels || a.esp != b.esp ||
      a.shiftVar != b.shiftVar || a.insetVar != b.insetVar ||
      std::strcmp(a.faceSurface, b.faceSurface) != 0 ||
      std::strcmp(a.bevelSurface, b.bevelSurface) != 0)
    return false;
  for (int i = 0; i < a.pointCount; ++i)
    if (a.insets[i] != b.insets[i] || a.shifts[i] != b.shifts[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  if (size > 65536) return -1;
  const char *file = bevelSettings.presetsFile;
  if (!ewfuzz::writeBytes(file, data, size)) ewfuzz::fail("cannot write the library");

  list(file);
  // Taken before the append adds a record. With kMaxTableEntries - 1 names the append can fill the
  // table, and a full table may leave records out, so a delete could bring one into view and upset
  // the count below.
  const bool full = names >= kMaxTableEntries - 1;
  // Load what the table names, and one name it lacks.
  for (int i = 0; i < names && i < 3; ++i) {
    if (std::strcmp(table[i], kLastUsedName) == 0) continue;
    // Cleared first, so that a field resetSettings leaves alone holds zero and not the previous
    // preset's value.
    std::memset(&loaded, 0, sizeof loaded);
    resetSettings(&loaded);
    // A listed name may fail to load without a finding; the fields are checked only after a load
    // that returns 1.
    if (loadPreset(file, table[i], &loaded) == 1) ewfuzz::checkBevelFields(loaded);
  }
  std::memset(&loaded, 0, sizeof loaded);
  resetSettings(&loaded);
  // The input itself may hold this name. A load could then find the older record, so the checks
  // that rely on the probe being new are skipped.
  const bool probeStored = occurrences(kProbeName) > 0;
  if (!probeStored && loadPreset(file, kProbeName, &loaded) != 0)
    ewfuzz::fail("a name the table lacks was loaded");

  // A record appended to the file reads back as it was written.
  std::memset(&record, 0, sizeof record);
  resetSettings(&record);
  record.pointCount = 3;
  // 0.25 and -0.125 are exact in binary, so sameBevel can ask for equal numbers after the trip
  // through text.
  record.insets[2] = 0.25;
  record.shifts[2] = -0.125;
  record.edges = 1;
  if (appendPreset(file, kProbeName, &record) != 1) ewfuzz::fail("append refused");
  if (!probeStored) {
    if (loadPreset(file, kProbeName, &loaded) != 1) ewfuzz::fail("the appended record is lost");
    if (!sameBevel(loaded, record)) ewfuzz::fail("the appended record reads back changed");
  }

  // Deleting a listed name removes exactly one of its records.
  list(file);
  if (!full && names > 1 && std::strcmp(table[0], kLastUsedName) != 0) {
    char name[kTextFieldSize];
    // Copied because the next list overwrites the table.
    std::memcpy(name, table[0], sizeof name);
    const int before = occurrences(name);
    if (deletePreset(file, name) != 1) ewfuzz::fail("delete of a listed name failed");
    list(file);
    // A name listed twice has to be listed once now, and a name listed once has to be gone.
    if (occurrences(name) != before - 1) ewfuzz::fail("delete removed other than one record");
  }
  return 0;
}
