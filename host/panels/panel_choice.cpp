// Making the session of the chosen front end.
#include "host/panels/panel_choice.h"

#include "host/panels/fltk_panels.h"
#include "host/panels/panels.h"

namespace ewhost::panels {

// Turns a front end choice into a session, windowed or scripted; null means it failed, with the
// reason left in error.
std::unique_ptr<PanelSession> makePanelSession(const PanelChoice &choice, std::string *error) {
  if (choice.kind == PanelChoice::Kind::kWindowed) {
    std::unique_ptr<PanelSession> session = makeWindowedSession();
    if (!session) *error = "cannot open the X display for the panels";
    return session;
  }
  HeadlessOptions options;
  options.script = choice.scriptText;
  options.snapshotPath = choice.snapshotPath;
  // A named file wins over scriptText: its contents are read into the same option, and failure
  // ends here.
  if (!choice.scriptFile.empty() && !readScriptFile(choice.scriptFile, &options.script, error))
    return nullptr;
  return makeHeadlessSession(std::move(options));
}

}  // namespace ewhost::panels
