// Start-up and shut-down of the module.
#include "shell/module_lifecycle.h"

#include <cstdint>
#include <ctime>
#include <string>

#include "construction/profile_geometry.h"
#include "host_link/entry_guard.h"
#include "settings/bevel_settings.h"

namespace edgewright {

// The host calls both without a global function, so a failure has no one to
// tell: start-up then reports it by its result.
int startupModule() {
  return guardedEntry(nullptr, 0, [] {
    setRunParameterDefaults(&runParameters);
    seedStepVariation(static_cast<uint64_t>(std::time(nullptr)));
    return 1;
  });
}

void shutdownModule() {
  guardedEntry(nullptr, 0, [] {
    runParameters.faceSurface = std::string();
    runParameters.bevelSurface = std::string();
    return 0;
  });
}

}  // namespace edgewright
