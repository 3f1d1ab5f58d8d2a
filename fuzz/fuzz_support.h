// What the fuzz targets share: a per-process settings folder on a memory file
// system, a host global that swallows messages, and stopping on a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "modeler_host.h"

namespace ewfuzz {

// Creates a fresh folder for this process (under /dev/shm when there is one,
// so that the settings files' rewrites cost no disk), points XDG_CONFIG_HOME
// at it and removes it at exit. The path holds no "-", which the argument
// language cannot carry. Returns it with a trailing "/".
std::string makeProcessFolder();

// A global function that offers "Info Messages" only, and ignores them.
void *quietGlobal(const char *service, int useCode);

// Writes size bytes to path, replacing the file; false when it cannot.
bool writeBytes(const std::string &path, const uint8_t *data, size_t size);

// Reports a finding and stops the process, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string &what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace ewfuzz
