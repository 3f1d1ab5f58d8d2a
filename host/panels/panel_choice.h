// One call for a program to choose the panels' front end: a headless script
// (text or file, optional snapshot when a panel closes) or real windows.
#pragma once

#include <memory>
#include <string>

#include "host/panels/panel_model.h"

namespace ewhost::panels {

struct PanelChoice {
  enum class Kind { kHeadless, kWindowed };
  Kind kind = Kind::kHeadless;
  std::string scriptText;    // headless: the script, unless scriptFile is set
  std::string scriptFile;    // headless: read the script from this file
  std::string snapshotPath;  // headless: written each time a blocking panel closes
};

// The session, or nullptr with a reason (an unreadable script, no display).
std::unique_ptr<PanelSession> makePanelSession(const PanelChoice &choice, std::string *error);

}  // namespace ewhost::panels
