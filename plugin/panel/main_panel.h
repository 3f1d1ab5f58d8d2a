// The modal main panel of the command.
#pragma once

namespace edgewright {

// Shows the panel on the settings; returns 1 when the user confirms (after
// storing the last-used record), 0 otherwise.
int runMainPanel();

}  // namespace edgewright
