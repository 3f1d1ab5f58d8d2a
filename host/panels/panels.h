// Choosing the panels' front end and offering the panel services on a host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/panels/panel_model.h"
#include "host/panels/panel_script.h"

namespace ewhost::panels {

// A session whose panels play a script (headless, for tests and automation).
std::unique_ptr<PanelSession> makeHeadlessSession(HeadlessOptions options);
// The largest script file that is read.
constexpr uint64_t kMaxScriptBytes = uint64_t{16} << 20;
constexpr const char *kMaxScriptText = "16 MiB";

// Reads a script file into text; false with a reason. Only a regular file of
// at most kMaxScriptBytes is read: a device, a FIFO, a folder or a larger
// file is refused at once.
bool readScriptFile(const std::string &path, std::string *text, std::string *error);
// Whether readScriptFile would open the file, as it would refuse it.
bool checkScriptFile(const std::string &path, std::string *error);

// Offers "LWPanelServices", "RasterServices" and "DesktopServices" of the
// session on the host, which keeps its own services, and shows the host's
// messages through the session's front end (each one marked as shown inside
// a panel while one is open). The session must outlive the host's use of
// them; detachPanels withdraws them.
void attachPanels(Host &host, PanelSession &session);
void detachPanels(Host &host);

}  // namespace ewhost::panels
