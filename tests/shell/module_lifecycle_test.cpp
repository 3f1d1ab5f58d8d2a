// The module's start-up and shut-down.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "settings/bevel_settings.h"
#include "shell/module_lifecycle.h"
#include "support/double_bits.h"

using namespace edgewright;

// Starts the module once and checks the run parameters it leaves in the global runParameters,
// sampling single array entries, before shutting down again.
TEST(ModuleLifecycleTest, StartUpValuesOfTheRunParameters) {
  EXPECT_EQ(startupModule(), 1);
  EXPECT_EQ(runParameters.pointCount, 2);
  EXPECT_EQ(runParameters.insets[0], 0.0);
  // Comparing bits demands exactly the double nearest 0.1, with no rounding tolerance.
  EXPECT_EQ(bitsOf(runParameters.insets[1]), 0x3FB999999999999AULL);
  EXPECT_EQ(bitsOf(runParameters.shifts[1]), 0x3FB999999999999AULL);
  EXPECT_EQ(runParameters.insets[2], 0.0);
  EXPECT_EQ(runParameters.shifts[254], 0.0);
  EXPECT_EQ(runParameters.selectFaces, 1);
  EXPECT_EQ(runParameters.selectBevels, 0);
  EXPECT_EQ(runParameters.edges, 0);
  EXPECT_EQ(runParameters.soloBevel, 0);
  EXPECT_EQ(runParameters.esp, 0);
  EXPECT_TRUE(runParameters.faceSurface.empty());
  EXPECT_TRUE(runParameters.bevelSurface.empty());
  // Reached even after a mismatch, since EXPECT checks do not end the test.
  shutdownModule();
}
