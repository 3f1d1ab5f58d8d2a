// The headless session factory and the hook that offers a session's services
// on a host.
#include "host/panels/panels.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/formats/regular_input.h"

namespace ewhost::panels {

// The options move into the front end, and the session takes ownership of that front end.
std::unique_ptr<PanelSession> makeHeadlessSession(HeadlessOptions options) {
  return std::make_unique<PanelSession>(std::make_unique<HeadlessFrontEnd>(std::move(options)));
}

namespace {

// Opens the script for reading, or gives why it cannot be read.
int openScript(const std::string &path, uint64_t *size, std::string *error) {
  std::string reason;
  const int fd = openRegularInput(path, kMaxScriptBytes, kMaxScriptText, size, &reason);
  if (fd < 0) *error = "cannot read the panel script " + path + ": " + reason;
  return fd;
}

}  // namespace

// Opening applies the same checks as reading, and nothing is read. The file can change afterwards,
// so readScriptFile checks again.
bool checkScriptFile(const std::string &path, std::string *error) {
  uint64_t size = 0;
  const int fd = openScript(path, &size, error);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool readScriptFile(const std::string &path, std::string *text, std::string *error) {
  uint64_t size = 0;
  const int fd = openScript(path, &size, error);
  if (fd < 0) return false;
  // Earlier content is dropped once the file is open; a failure while reading can leave part of
  // the script in text.
  text->clear();
  char chunk[1 << 16];
  ssize_t got = 0;
  // A file that grows while it is read stays within the bound too.
  while (text->size() <= kMaxScriptBytes && (got = read(fd, chunk, sizeof chunk)) != 0) {
    // A read interrupted by a signal is tried again; any other error ends the loop with got
    // negative.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text->append(chunk, static_cast<size_t>(got));
  }
  // Saved before close, which may overwrite errno.
  const int readErrno = errno;
  close(fd);
  // The loop stops as soon as the text passes the bound, so it exceeds it by at most one chunk of
  // 64 KiB before being refused.
  if (got < 0 || text->size() > kMaxScriptBytes) {
    *error = "cannot read the panel script " + path + ": " +
             (got < 0 ? std::strerror(readErrno)
                      : std::string("larger than ") + kMaxScriptText + ", the most that is read");
    return false;
  }
  return true;
}

void attachPanels(Host &host, PanelSession &session) {
  // The lambdas hold references, not copies. Names other than these three give null.
  host.setServiceProvider([&session](const char *name) -> void * {
    if (std::strcmp(name, LWPANELFUNCS_GLOBAL) == 0) return session.panelFuncs();
    if (std::strcmp(name, LWRASTERFUNCS_GLOBAL) == 0) return PanelSession::rasterFuncs();
    if (std::strcmp(name, LWDESKTOPFUNCS_GLOBAL) == 0) return PanelSession::desktopFuncs();
    return nullptr;
  });
  session.setHostBuild([&host] { return host.buildNumber(); });
  host.setMessageShower([&session](const HostMessage &message) {
    // Taken before the message is shown, so the result tells whether a panel was open when the
    // message arrived. The call is static and not tied to this session.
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
