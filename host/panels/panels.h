// Choosing the panels' front end and offering the panel services on a host.
#pragma once

#include <memory>
#include <string>

#include "host.h"
#include "panel_model.h"
#include "panel_script.h"

namespace ewhost::panels {

// A session whose panels play a script (headless, for tests and automation).
std::unique_ptr<PanelSession> makeHeadlessSession(HeadlessOptions options);
// Reads a script file into text; false with a reason.
bool readScriptFile(const std::string &path, std::string *text, std::string *error);

// Offers "LWPanelServices", "RasterServices" and "DesktopServices" of the
// session on the host, which keeps its own services, and shows the host's
// messages through the session's front end (each one marked as shown inside
// a panel while one is open). The session must outlive the host's use of
// them; detachPanels withdraws them.
void attachPanels(Host &host, PanelSession &session);
void detachPanels(Host &host);

}  // namespace ewhost::panels
