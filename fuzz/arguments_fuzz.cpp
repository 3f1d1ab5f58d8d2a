// Fuzz target: the command's argument text as the host hands it, parsed over
// a settings folder that holds a preset library and a last-used record.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "host_link/host_access.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "settings_check.h"
#include "shell/arguments.h"

using namespace edgewright;

namespace {

BevelSettings baseline;
std::string prefsText;

const char kLibrary[] =
    "NAME Wide\nS_VAR 0\nI_VAR 0\nEDGES 0\nSELFACES 1\nSELBEVELS 0\nSOLOBEVEL 0\n"
    "FACEPOLYSURF << SOURCE >>\nBEVELPOLYSURF << SOURCE >>\nSTEPS 3\n0 0\n0.1 0.05\n0.2 0.1\n"
    "ESP 0\nNAME Solo\nSOLOBEVEL 1\nSTEPS 2\n0 0\n0.5 0.5\n";
const char kLastUsed[] = "NAME << LAST USED >>\nEDGES 1\nSTEPS 2\n0 0\n0.3 0.2\n";

void setUp() {
  const std::string folder = ewfuzz::makeProcessFolder();
  currentRun.global = ewfuzz::quietGlobal;
  setupFileLocations(&bevelSettings);
  ewfuzz::writeBytes(bevelSettings.presetsFile, reinterpret_cast<const uint8_t *>(kLibrary),
                     sizeof kLibrary - 1);
  ewfuzz::writeBytes(bevelSettings.lastUsedFile, reinterpret_cast<const uint8_t *>(kLastUsed),
                     sizeof kLastUsed - 1);
  std::memcpy(&baseline, &bevelSettings, sizeof baseline);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  if (size > 4096) return -1;
  // The host hands a zero-terminated text: it ends at the first zero byte.
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  std::memcpy(&bevelSettings, &baseline, sizeof baseline);
  const int code = parseArguments(text.data(), &bevelSettings);
  if (code < 0 || code > 4) ewfuzz::fail("code out of 0..4");
  ewfuzz::checkBevelFields(bevelSettings);
  ewfuzz::checkPrefFields(bevelSettings);
  if (std::strcmp(bevelSettings.prefsFile, baseline.prefsFile) != 0 ||
      std::strcmp(bevelSettings.lastUsedFile, baseline.lastUsedFile) != 0)
    ewfuzz::fail("the argument moved the preferences or last-used file");
  return 0;
}
