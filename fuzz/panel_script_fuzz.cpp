// Fuzz target: a panel script played by the headless panels against the
// command's main panel (and any dialog it opens) on two selected quads, with
// the mesh soundness check after the run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/host.h"
#include "host_link/host_access.h"
#include "mesh_soundness.h"
#include "host/panels/panels.h"
#include "settings/preferences.h"
#include "shell/command_run.h"
#include "shell/module_lifecycle.h"

using namespace edgewright;

namespace {

std::string folder;

void setUp() {
  folder = ewfuzz::makeProcessFolder();
  startupModule();
  currentRun.global = ewfuzz::quietGlobal;
}

// For its life the working folder is the process folder, so that relative
// file names of a script (preset files typed into a field) stay inside it;
// then libFuzzer's own relative paths hold again.
class InProcessFolder {
 public:
  InProcessFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
    if (previous_ < 0 || chdir(folder.c_str()) != 0) ewfuzz::fail("cannot enter the fuzz folder");
  }
  ~InProcessFolder() {
    if (fchdir(previous_) != 0) ewfuzz::fail("cannot return from the fuzz folder");
    close(previous_);
  }
  InProcessFolder(const InProcessFolder &) = delete;
  InProcessFolder &operator=(const InProcessFolder &) = delete;

 private:
  int previous_;
};

// Scripts that could reach outside the process folder are not played: a
// path with a separator typed into a file field would be written by a save,
// and a snapshot writes a picture (with the quotes removed, any spelling of
// its verb shows).
bool playable(const std::string &script) {
  if (script.find('/') != std::string::npos || script.find('\\') != std::string::npos) return false;
  std::string bare = script;
  bare.erase(std::remove(bare.begin(), bare.end(), '"'), bare.end());
  return bare.find("snapshot") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  if (size > 2048) return -1;
  const std::string script(reinterpret_cast<const char *>(data), size);
  if (!playable(script)) return -1;

  const InProcessFolder inFolder;
  ewhost::Host host;
  auto &object = host.object();
  std::vector<LWPntID> p;
  for (double x : {0.0, 1.0, 2.0})
    for (double y : {0.0, 1.0}) p.push_back(object.addPoint({x, y, 0}));
  const std::vector<LWPolID> sources = {object.addPolygon({p[0], p[2], p[3], p[1]}, "Default"),
                                        object.addPolygon({p[2], p[4], p[5], p[3]}, "Default")};
  for (LWPolID id : sources) object.setPolygonSelected(id, true);
  const ewfuzz::MeshPicture before = ewfuzz::pictureOf(object);

  ewhost::panels::HeadlessOptions options;
  options.script = script;
  options.screen = {1600, 1000};
  auto session = ewhost::panels::makeHeadlessSession(options);
  ewhost::panels::attachPanels(host, *session);
  std::srand(1);
  const int result = host.runCommand(&activate, "");
  ewhost::panels::detachPanels(host);
  if (result != 0) ewfuzz::fail("the command failed: " + std::to_string(result));
  const std::string fault = ewfuzz::meshFault(host, before, ewfuzz::pictureOf(object), sources);
  if (!fault.empty()) ewfuzz::fail(fault);
  return 0;
}
