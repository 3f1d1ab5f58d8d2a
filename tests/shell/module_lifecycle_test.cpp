// The module's start-up and shut-down.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "settings/bevel_settings.h"
#include "shell/module_lifecycle.h"
#include "support/bevel_defaults.h"

using namespace edgewright;

// Starts the module, checks the run parameters against the shared defaults table, then shuts it
// down.
TEST(ModuleLifecycleTest, StartUpValuesOfTheRunParameters) {
  EXPECT_EQ(startupModule(), 1);
  EXPECT_EQ(ewtest::describe(ewtest::bevelPartOf(runParameters)),
            ewtest::describe(ewtest::kBevelDefaults));
  // The default profile fills indices 0 and 1; entries beyond it must be zero.
  EXPECT_EQ(runParameters.insets[2], 0.0);
  EXPECT_EQ(runParameters.shifts[254], 0.0);
  EXPECT_TRUE(runParameters.faceSurface.empty());
  EXPECT_TRUE(runParameters.bevelSurface.empty());
  // Still reached after a failed check, because EXPECT macros do not leave the test.
  shutdownModule();
}
