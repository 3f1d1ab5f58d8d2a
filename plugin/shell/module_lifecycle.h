// Start-up and shut-down of the module.
#pragma once

namespace edgewright {

// Gives the run parameters their start-up values and seeds the C library's
// pseudo-random generator with the time. Returns 1.
int startupModule();

// Releases what the run parameters hold.
void shutdownModule();

}  // namespace edgewright
