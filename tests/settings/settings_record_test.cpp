// The settings record's defaults and its copy into the run parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "settings/bevel_settings.h"
#include "support/bevel_defaults.h"
#include "support/double_bits.h"

using namespace edgewright;

TEST(SettingsRecordTest, ResetPutsTheBevelPartToItsDefaults) {
  static BevelSettings settings;  // large: keep it off the stack
  std::memset(&settings, 0x5A, sizeof settings);
  settings.faceSurface[kTextFieldSize - 1] = '\0';
  settings.bevelSurface[kTextFieldSize - 1] = '\0';
  settings.selectedShift = 3.0;
  settings.insets[2] = 7.0;
  std::strcpy(settings.presetsFile, "keep.cfg");
  settings.openglStep = 2;
  resetSettings(&settings);

  EXPECT_EQ(ewtest::describe(ewtest::bevelPartOf(settings)),
            ewtest::describe(ewtest::kBevelDefaults));
  EXPECT_STREQ(settings.faceSurface, "<< SOURCE >>");
  EXPECT_STREQ(settings.bevelSurface, "<< SOURCE >>");
  EXPECT_EQ(settings.surfaceNameCount, 0);
  // Everything outside the bevel part stays.
  EXPECT_EQ(settings.selectedShift, 3.0);
  EXPECT_EQ(settings.insets[2], 7.0);
  EXPECT_STREQ(settings.presetsFile, "keep.cfg");
  EXPECT_EQ(settings.openglStep, 2);
}

TEST(SettingsRecordTest, CopyIntoRunParameters) {
  static BevelSettings settings;
  std::memset(&settings, 0, sizeof settings);
  resetSettings(&settings);
  settings.shiftVar = 0.5;
  settings.insetVar = -0.25;
  settings.edges = 1;
  settings.selectFaces = 0;
  settings.selectBevels = 1;
  settings.soloBevel = 1;
  settings.esp = 1;
  settings.pointCount = 3;
  settings.insets[254] = 9.0;
  std::strcpy(settings.bevelSurface, "Chrome");

  RunParameters run;
  setRunParameterDefaults(&run);
  // Text already in the target must be replaced, not kept or appended to.
  run.faceSurface = "old";
  copyToRunParameters(settings, &run);
  EXPECT_EQ(run.shiftVar, 0.5);
  EXPECT_EQ(run.insetVar, -0.25);
  EXPECT_EQ(run.edges, 1);
  EXPECT_EQ(run.selectFaces, 0);
  EXPECT_EQ(run.selectBevels, 1);
  EXPECT_EQ(run.soloBevel, 1);
  EXPECT_EQ(run.esp, 1);
  EXPECT_EQ(run.pointCount, 3);
  EXPECT_EQ(run.insets[254], 9.0);  // all 255 entries, not only those in use
  EXPECT_EQ(bitsOf(run.shifts[1]), 0x3FB999999999999AULL);
  // "<< SOURCE >>" is copied as text; the run turns it into "" before a bevel.
  EXPECT_EQ(run.faceSurface, "<< SOURCE >>");
  EXPECT_EQ(run.bevelSurface, "Chrome");

  // The limit of 255 matches the table size, whose last index is 254.
  settings.pointCount = 1000;  // never indexes past the profile tables
  copyToRunParameters(settings, &run);
  EXPECT_EQ(run.pointCount, 255);
}

TEST(SettingsRecordTest, CopyToFieldCutsToTheField) {
  char field[8];
  EXPECT_TRUE(copyToField(field, sizeof field, "abc"));
  EXPECT_STREQ(field, "abc");
  // Eight bytes hold seven characters and the terminator, so ten characters are cut to "abcdefg"
  // and the false result reports the cut.
  EXPECT_FALSE(copyToField(field, sizeof field, "abcdefghij"));
  EXPECT_STREQ(field, "abcdefg");
}
