// The settings tests' stand-ins: a temporary per-user folder, a host global
// that records the messages shown, file helpers and a one-line summary of the
// settings that a table of cases can compare.
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/types.h>
#endif

#include <functional>
#include <string>
#include <vector>

#include "modeler_host.h"
#include "settings/bevel_settings.h"

using namespace edgewright;

// The title and text of every "Info Messages" error shown since the last
// clear.
struct ShownMessage {
  std::string title;
  std::string text;
};
extern std::vector<ShownMessage> shownMessages;

// A global function that offers "Info Messages" only and records its errors.
void *recordingGlobal(const char *service, int useCode);

bool fileExists(const std::string &path);
std::string readFileText(const std::string &path);  // "" when it cannot be read
void writeFileText(const std::string &path, const std::string &text);

// The profile and the record fields as text: "e1 f0 b1 s0 esp1 face=[X]
// bevel=[Y] vars=0.5,0.25 (0,0)(0.1,0.1)".
std::string settingsSummary(const BevelSettings &settings);

// A record as appendPreset writes it, for the 3-point profile
// (0,0) (insets[1],shifts[1]) (insets[2],shifts[2]) given as text.
std::string recordText(const std::string &name, const std::string &second, const std::string &third,
                       int esp = 0);

// What a run in a child process left: its result and the messages it
// showed, each "title: text".
struct StoreOutcome {
  int result = -2;  // -3 when the child could not become the user
  std::vector<std::string> messages;
};

#ifndef _WIN32
// The user that runs whose permissions must bind run as: "nobody" (group
// "nogroup") when the tests run as root, else the user running them.
struct RunUser {
  bool drop = false;  // the runs drop root's privileges
  uid_t uid = 0;
  gid_t gid = 0;
};
RunUser runUser();

// Runs run in a child process as the user, with privileges dropped as
// setpriv --reuid --regid --clear-groups does, and brings back what it left.
StoreOutcome runAs(const RunUser &user, const std::function<int()> &run);

// Gives folder and everything in it to uid and gid, links not followed.
void chownTree(const std::string &folder, uid_t uid, gid_t gid);
#endif

// Each test gets a fresh folder under /tmp whose path holds no "-" (the
// argument language cannot carry one), XDG_CONFIG_HOME pointing to its
// "config" subfolder, and the record `settings`, zero-filled and set up by
// setupFileLocations with the recording global. The environment and the
// working folder are restored afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets XDG_CONFIG_HOME and HOME as given (nullptr unsets them) and runs
  // setupFileLocations on settings.
  void setupWith(const char *xdgConfigHome, const char *home);

  std::string folder;      // the temporary folder, with its trailing "/"
  std::string userFolder;  // folder + "config/Quillbrook/"
  std::string library;     // userFolder + "EWPresets.cfg"
  static BevelSettings settings;

 private:
  std::string savedXdg_, savedHome_, savedWorkingFolder_;
  bool hadXdg_ = false, hadHome_ = false;
};
