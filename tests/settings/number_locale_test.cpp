// The numbers of the three files in a decimal-comma locale: written and read
// as in the C locale, byte for byte, whatever the process's locale is.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "support/settings_fixture.h"

using namespace edgewright;

namespace {

// Puts the process in a German locale (decimal comma) for one test.
class DecimalCommaTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        localeName = name;
        break;
      }
    }
    if (localeName.empty()) {
      GTEST_SKIP() << "no de_DE locale is installed (scripts/install-deps.sh generates one)";
    }
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    SettingsTest::TearDown();
  }
  std::string localeName;
};

TEST_F(DecimalCommaTest, FilesAreWrittenAndReadWithADecimalPoint) {
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  ASSERT_STREQ(probe, "0,5") << "the locale " << localeName << " does not use a decimal comma";

  settings.minGridPix = 12.5;
  savePrefs(settings, settings.prefsFile);
  const std::string prefs = readFileText(settings.prefsFile);
  EXPECT_NE(prefs.find("\nMINGRIDPIX 12.500000\n"), std::string::npos) << prefs;
  settings.minGridPix = 0.0;
  setupFileLocations(&settings);
  EXPECT_EQ(settings.minGridPix, 12.5);

  resetSettings(&settings);
  settings.shiftVar = 0.125;
  settings.insetVar = -1.5E-12;
  settings.pointCount = 3;
  settings.insets[2] = 2.5;
  settings.shifts[2] = -1E+20;
  ASSERT_EQ(appendPreset(library.c_str(), "Comma", &settings), 1);
  EXPECT_EQ(readFileText(library),
            "NAME Comma\nS_VAR 0.125\nI_VAR -1.5E-12\nEDGES 0\nSELFACES 1\nSELBEVELS 0\n"
            "SOLOBEVEL 0\nFACEPOLYSURF << SOURCE >>\nBEVELPOLYSURF << SOURCE >>\nSTEPS 3\n"
            "0 0\n0.1 0.1\n2.5 -1E+20\nESP 0\n");
  static BevelSettings loaded;
  resetSettings(&loaded);
  ASSERT_EQ(loadPreset(library.c_str(), "Comma", &loaded), 1);
  EXPECT_EQ(settingsSummary(loaded), settingsSummary(settings));
  EXPECT_EQ(loaded.insetVar, settings.insetVar);
  EXPECT_EQ(loaded.insets[1], settings.insets[1]);
  EXPECT_TRUE(shownMessages.empty());

  // The process's own locale is left as it was.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");
}

}  // namespace
