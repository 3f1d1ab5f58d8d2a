/* Compiles both headers of the host interface with -pedantic as C99 and C11
 * and, through cxx_check.cpp, as C++17, so that they stay usable from each. */
#include "modeler_host.h"
#include "modeler_panels.h"

int ew_sdk_c_check(void) {
  return (int)(sizeof(ModuleDescriptor) + sizeof(LWPanelFuncs) + sizeof(LWValue) +
               (LWPOLTYPE_FACE != 0));
}
