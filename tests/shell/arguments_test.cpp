// The command argument language: the codes, the keys and their values, and
// what the settings hold after a parse.
#include "shell/arguments.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/preferences.h"
#include "support/settings_fixture.h"

using namespace edgewright;

namespace {

// Drives parseArguments with argument texts against small preset files and compares the returned
// code, a summary of the settings and the number of messages shown. SetUp writes files whose
// presets hold different points, so the summary tells which record was read. The parse helper
// fills in the placeholder words, sets the file locations up afresh and then parses, because the
// cases of one test share the same settings object.
const std::string kSource = "face=[<< SOURCE >>] bevel=[<< SOURCE >>] vars=0,0 ";
// Expected where no preset is loaded. The esp1 comes from the extra 1 given to recordText for the
// last-used file; the other presets are written without it and give esp0.
const std::string kLastUsed = "e0 f1 b0 s0 esp1 " + kSource + "(0,0)(0.2,0.3)(0.4,0.6)";
const std::string kBevel = "e0 f1 b0 s0 esp0 " + kSource + "(0,0)(0.5,0.25)(1,0.5)";
const std::string kOther = "e0 f1 b0 s0 esp0 " + kSource + "(0,0)(2,2)(3,3)";

class ArgumentsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    other = folder + "other.cfg";
    // The library also holds a record under the last-used name, with points 7 7 and 8 8. No
    // expected summary has them, so taking the last-used settings from the library would show.
    writeFileText(library, recordText("Bevel", "0.5 0.25", "1 0.5") +
                               recordText(kLastUsedName, "7 7", "8 8"));
    writeFileText(settings.lastUsedFile, recordText(kLastUsedName, "0.2 0.3", "0.4 0.6", 1));
    writeFileText(other, recordText("Other", "2 2", "3 3"));
  }

  // Runs the parse on text with OTHER standing for the other library's path
  // and LONG for a path too long for its field (HUGE for a 300-character
  // name), after a fresh setup.
  int parse(std::string text) {
    for (const auto &[mark, path] : {std::pair<std::string, std::string>{"OTHER", other},
                                     {"LONG", folder + std::string(260, 'p')},
                                     {"HUGE", std::string(300, 'n')}}) {
      for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
        text.replace(at, mark.size(), path);
      }
    }
    std::remove(settings.prefsFile);
    setupFileLocations(&settings);
    shownMessages.clear();
    return parseArguments(&text[0], &settings);
  }

  std::string other;
};

// A preset found by p gives 1, or 4 with ns; a missing one gives 0, or 2 after pfs. Key order does
// not matter: "s 2 -p Bevel" doubles (0.5,0.25) to (1,0.5) just as "p Bevel -s 2" does. A
// single-axis scale replaces the common one instead of multiplying it: with "-s 2 -si 3" the inset
// 0.5 becomes 1.5 and the shift 0.25 becomes 0.5.
TEST_F(ArgumentsTest, CodesAndSettingsFollowTheKeys) {
  const struct {
    const char *text;
    int code;
    std::string summary;
    size_t messages;
  } cases[] = {
      {"p Bevel", 1, kBevel, 0},
      {"p Bevel -ns", 4, kBevel, 0},
      {"--p Bevel--ns-", 4, kBevel, 0},
      {"p Bevel   ", 1, kBevel, 0},
      {"p Missing", 0, kLastUsed, 0},
      {"p Missing -ns", 0, kLastUsed, 0},
      {"l Bevel", 0, kBevel, 0},
      {"lo Bevel", 2, kBevel, 0},
      {"lo Missing -p Bevel", 2, kBevel, 0},
      {"P Bevel", 0, kLastUsed, 0},
      {"p bevel", 0, kLastUsed, 0},
      {"p  Bevel", 0, kLastUsed, 0},
      {"ppppppp Bevel", 0, kLastUsed, 0},
      {"p HUGE -ns", 0, kLastUsed, 0},
      {"p << LAST USED >>", 1, kLastUsed, 0},
      {"p Bevel -s 2", 1, "e0 f1 b0 s0 esp0 " + kSource + "(0,0)(1,0.5)(2,1)", 0},
      {"s 2 -p Bevel", 1, "e0 f1 b0 s0 esp0 " + kSource + "(0,0)(1,0.5)(2,1)", 0},
      {"p Bevel -si 1", 1, kBevel, 0},
      {"p Bevel -si -2", 1, kBevel, 0},
      {"p Bevel -ss 3", 1, "e0 f1 b0 s0 esp0 " + kSource + "(0,0)(0.5,0.75)(1,1.5)", 0},
      {"p Bevel -s 2 -si 3", 1, "e0 f1 b0 s0 esp0 " + kSource + "(0,0)(1.5,0.5)(3,1)", 0},
      // A scale that is not a finite number is left out, with a warning each.
      {"p Bevel -s nan -ss inf", 1, kBevel, 2},
      {"p Bevel -si 1e999", 1, kBevel, 1},
      {"p Bevel -s 2 -ss infinity", 1, "e0 f1 b0 s0 esp0 " + kSource + "(0,0)(1,0.5)(2,1)", 1},
      {"p Bevel -s x", 1, kBevel, 0},
      {"p Bevel -pf OTHER", 0, kLastUsed, 0},
      {"p Other -pf OTHER", 1, kOther, 0},
      {"pf OTHER -p Other -ns", 4, kOther, 0},
      {"pf LONG -p Bevel", 0, kLastUsed, 1},
      {"pf LONG -pf OTHER -p Other", 1, kOther, 1},
      {"pfs OTHER", 3, kLastUsed, 0},
      {"pfs OTHER -p Missing", 2, kLastUsed, 0},
      {"pfs OTHER -p Other", 1, kOther, 0},
      {"pfs LONG", 3, kLastUsed, 1},
      {"pfs", 3, kLastUsed, 0},  // an empty file, as any other value
      {"ns", 0, kLastUsed, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text), c.code);
    EXPECT_EQ(settingsSummary(settings), c.summary);
    EXPECT_EQ(shownMessages.size(), c.messages);
  }
  // Only the title and wording matter here, so the parse runs without a fresh setup and the
  // messages are cleared by hand.
  std::string text = "p Bevel -s inf";
  shownMessages.clear();
  parseArguments(&text[0], &settings);
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].title, "Edgewright Warning");
  EXPECT_EQ(shownMessages[0].text,
            "parseArguments() - The scale \"inf\" is not a finite number; the profile is left "
            "unscaled.");
}

// The clamp key turns the travel limit on for the run whatever its value;
// every text without it leaves it off, however the settings came.
TEST_F(ArgumentsTest, ClampKeyTurnsTheTravelLimitOn) {
  const struct {
    const char *text;
    int code;
    int clamp;
  } cases[] = {
      {"p Bevel -clamp", 1, 1},   {"clamp -p Bevel -ns", 4, 1},
      {"p Bevel -clamp 0", 1, 1}, {"clamp", 0, 1},
      {"p Bevel", 1, 0},          {"p Bevel -Clamp", 1, 0},
      {"p Bevel -clamped", 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    settings.clamp = 1 - c.clamp;
    EXPECT_EQ(parse(c.text), c.code);
    EXPECT_EQ(settings.clamp, c.clamp);
    RunParameters run;
    copyToRunParameters(settings, &run);
    EXPECT_EQ(run.clamp, c.clamp);
  }
}

TEST_F(ArgumentsTest, PfsMakesThePresetLibraryOfEveryLaterRun) {
  EXPECT_EQ(parse("pfs OTHER"), 3);
  EXPECT_EQ(std::string(settings.presetsFile), other);
  EXPECT_NE(readFileText(settings.prefsFile).find("\nPRESETSFILE " + other + "\n"),
            std::string::npos);
  setupFileLocations(&settings);
  EXPECT_EQ(std::string(settings.presetsFile), other);

  // A refused path changes neither the field nor the file.
  const std::string prefs = readFileText(settings.prefsFile);
  std::string text = "pfs " + folder + std::string(260, 'p');
  EXPECT_EQ(parseArguments(&text[0], &settings), 3);
  EXPECT_EQ(std::string(settings.presetsFile), other);
  EXPECT_EQ(readFileText(settings.prefsFile), prefs);
}

}  // namespace
