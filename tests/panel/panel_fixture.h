// The main panel tests' fixture: a host with the headless panels, a per-user
// folder of the test's own and the settings as a panel-mode run sets them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "host/host.h"
#include "host_link/host_access.h"
#include "host/panels/panels.h"
#include "panel/main_panel.h"
#include "settings/bevel_settings.h"
#include "settings/preferences.h"
#include "support/test_folders.h"

using namespace edgewright;

// Reads the bytes unconverted; a file that cannot be opened gives an empty string, the same as an
// empty file.
inline std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFileText(const std::string &path, const std::string &text) {
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // later fileText reads it.
  std::ofstream(path, std::ios::binary) << text;
}

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = makeTempFolder("ewpanel");
    ASSERT_FALSE(folder_.empty());
    ASSERT_TRUE(pointUserFolderAt(folder_));
    scope_ = std::make_unique<ewhost::CurrentHostScope>(host_);
    currentRun.global = ewhost::Host::globalFunc();
    setupFileLocations(&bevelSettings);
    resetSettings(&bevelSettings);
  }
  void TearDown() override {
    ewhost::panels::detachPanels(host_);
    currentRun.global = nullptr;
    scope_.reset();
    session_.reset();
    std::filesystem::remove_all(folder_);
  }
  // Offers the headless panels, playing script, on a 1600 x 1000 screen.
  void attach(const std::string &script, const std::string &snapshot = "") {
    ewhost::panels::HeadlessOptions options;
    options.script = script;
    options.snapshotPath = snapshot;
    options.screen = {1600, 1000};
    attachSession(ewhost::panels::makeHeadlessSession(options));
  }
  void attachSession(std::unique_ptr<ewhost::panels::PanelSession> session) {
    session_ = std::move(session);
    ewhost::panels::attachPanels(host_, *session_);
  }
  void setSurfaces(std::initializer_list<const char *> names) {
    int i = 0;
    for (const char *name : names)
      copyToField(bevelSettings.surfaceNames[i++], kTextFieldSize, name);
    bevelSettings.surfaceNameCount = i;
  }

  std::string folder_;
  // The state of the panel runs the test starts with runMainPanel(&panelRun).
  MainPanelState panelRun;
  ewhost::Host host_;
  std::unique_ptr<ewhost::CurrentHostScope> scope_;
  std::unique_ptr<ewhost::panels::PanelSession> session_;
};
