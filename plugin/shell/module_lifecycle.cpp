// Start-up and shut-down of the module.
#include "shell/module_lifecycle.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "settings/bevel_settings.h"

namespace edgewright {

int startupModule() {
  setRunParameterDefaults(&runParameters);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  return 1;
}

void shutdownModule() {
  runParameters.faceSurface = std::string();
  runParameters.bevelSurface = std::string();
}

}  // namespace edgewright
