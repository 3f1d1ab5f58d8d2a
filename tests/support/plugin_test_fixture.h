// A test fixture for runs of the plug-in's core: the module started, and a
// per-user folder of the test's own so that runs never share files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/module_lifecycle.h"
#ifdef _WIN32
#include <windows.h>

#include "windows_user_folder.h"
#endif

using namespace edgewright;

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No "-" in the path: the command's argument language cannot carry one.
#ifdef _WIN32
    static int counter = 0;
    configDir_ = (std::filesystem::temp_directory_path() /
                  ("ewrun" + std::to_string(GetCurrentProcessId()) + "_" +
                   std::to_string(counter++)))
                     .string();
    std::filesystem::create_directories(configDir_);
    std::string error;
    ASSERT_TRUE(useAppDataFolder(configDir_, &error)) << error;
#else
    char folder[] = "/tmp/ewrunXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    configDir_ = folder;
    setenv("XDG_CONFIG_HOME", folder, 1);
#endif
    startupModule();
  }
  void TearDown() override {
    shutdownModule();
    std::filesystem::remove_all(configDir_);
  }
  std::string configDir_;
};
