// The headless session factory and the hook that offers a session's services
// on a host.
#include "panels.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace ewhost::panels {

std::unique_ptr<PanelSession> makeHeadlessSession(HeadlessOptions options) {
  return std::make_unique<PanelSession>(std::make_unique<HeadlessFrontEnd>(std::move(options)));
}

bool readScriptFile(const std::string &path, std::string *text, std::string *error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read the panel script " + path;
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  *text = content.str();
  return true;
}

void attachPanels(Host &host, PanelSession &session) {
  host.setServiceProvider([&session](const char *name) -> void * {
    if (std::strcmp(name, LWPANELFUNCS_GLOBAL) == 0) return session.panelFuncs();
    if (std::strcmp(name, LWRASTERFUNCS_GLOBAL) == 0) return PanelSession::rasterFuncs();
    if (std::strcmp(name, LWDESKTOPFUNCS_GLOBAL) == 0) return PanelSession::desktopFuncs();
    return nullptr;
  });
  session.setHostBuild([&host] { return host.buildNumber(); });
  host.setMessageShower([&session](const HostMessage &message) {
    const bool inPanel = PanelSession::innermostOpenPanel() != nullptr;
    session.frontEnd().showMessage(message.line1, message.line2);
    return inPanel;
  });
}

void detachPanels(Host &host) {
  host.setServiceProvider(nullptr);
  host.setMessageShower(nullptr);
}

}  // namespace ewhost::panels
