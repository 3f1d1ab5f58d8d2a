// The settings tests' stand-ins: a temporary per-user folder, a host global
// that records the messages shown, file helpers and a one-line summary of the
// settings that a table of cases can compare.
#pragma once

#include <gtest/gtest.h>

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
