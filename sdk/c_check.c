/* Compiles the host interface as plain C, so that it stays usable from C. */
#include "modeler_host.h"

int ew_sdk_c_check(void) { return (int)sizeof(ModuleDescriptor); }
