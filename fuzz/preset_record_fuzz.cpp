// Fuzz target: one preset record, read field by field from an open file as
// loading a preset does after its NAME line.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_support.h"
#include "host_link/host_access.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "settings_check.h"

using namespace edgewright;

namespace {
BevelSettings settings;
BevelSettings before;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (currentRun.global = ewfuzz::quietGlobal, true);
  (void)ready;
  if (size > 65536) return -1;
  std::memset(&settings, 0, sizeof settings);
  resetSettings(&settings);
  std::memcpy(&before, &settings, sizeof before);
  // fmemopen needs a buffer of at least one byte.
  static uint8_t one = 0;
  std::FILE *file =
      size > 0 ? fmemopen(const_cast<uint8_t *>(data), size, "rb") : fmemopen(&one, 1, "rb");
  if (file == nullptr) return 0;
  if (size == 0) std::fgetc(file);
  const char *problem = nullptr;
  const bool read = readPresetFields(&settings, file, &problem);
  std::fclose(file);
  if (!read) {
    if (problem == nullptr) ewfuzz::fail("a refused record gave no reason");
    if (std::memcmp(&settings, &before, sizeof settings) != 0)
      ewfuzz::fail("a refused record changed the settings");
  }
  ewfuzz::checkBevelFields(settings);
  return 0;
}
