// Start-up and shut-down of the module.
#pragma once

namespace edgewright {

// Gives the run parameters their start-up values and seeds the step
// variation's generator with the time in seconds. Returns 1.
int startupModule();

// Releases what the run parameters hold.
void shutdownModule();

}  // namespace edgewright
