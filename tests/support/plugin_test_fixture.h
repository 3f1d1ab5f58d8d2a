// A test fixture for runs of the plug-in's core: the module started, and a
// per-user folder of the test's own so that runs never share files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/module_lifecycle.h"
#include "support/test_folders.h"

using namespace edgewright;

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No "-" in the path: the command's argument language cannot carry one.
    configDir_ = makeTempFolder("ewrun");
    ASSERT_FALSE(configDir_.empty());
    ASSERT_TRUE(pointUserFolderAt(configDir_));
    startupModule();
  }
  void TearDown() override {
    shutdownModule();
    std::filesystem::remove_all(configDir_);
  }
  std::string configDir_;
};
