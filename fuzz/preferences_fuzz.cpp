// Fuzz target: the preferences file, read, then written and read again, which
// must settle after one round.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "host_link/host_access.h"
#include "settings/preferences.h"
#include "settings_check.h"

using namespace edgewright;

namespace {

// The settings as setupFileLocations leaves them, before any input is loaded.
BevelSettings baseline;

void setUp() {
  ewfuzz::makeProcessFolder();
  currentRun.global = ewfuzz::quietGlobal;
  setupFileLocations(&bevelSettings);
  std::memcpy(&baseline, &bevelSettings, sizeof baseline);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  if (size > 65536) return -1;
  // Restores the start values, so that nothing an earlier input loaded carries over and a finding
  // repeats from its own bytes.
  std::memcpy(&bevelSettings, &baseline, sizeof baseline);
  const char *path = bevelSettings.prefsFile;
  if (!ewfuzz::writeBytes(path, data, size)) ewfuzz::fail("cannot write the preferences");
  loadPrefs(&bevelSettings, path);
  ewfuzz::checkPrefFields(bevelSettings);
  savePrefs(bevelSettings, path);
  loadPrefs(&bevelSettings, path);
  ewfuzz::checkPrefFields(bevelSettings);
  // Taken after one save and load: the raw input may hold values that change on the first round,
  // but what savePrefs wrote has to come back the same from then on.
  const std::string first = ewfuzz::prefSummary(bevelSettings);
  savePrefs(bevelSettings, path);
  loadPrefs(&bevelSettings, path);
  if (ewfuzz::prefSummary(bevelSettings) != first)
    ewfuzz::fail("preferences change on a second round: " + first + " / " +
                 ewfuzz::prefSummary(bevelSettings));
  return 0;
}
