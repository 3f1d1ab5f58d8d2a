// Preset files: records written and read back, hand-written records, finding
// and removing by name, the name table, and failures in the middle of a
// rewrite.
#include "settings/preset_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "settings/file_rewrite.h"
#include "support/rewrite_fault.h"
#include "settings/text_lines.h"
#include "support/settings_fixture.h"

using namespace edgewright;

namespace {

// Checks the preset file functions against a real library file: records are appended or written by
// hand, then listed into settings.presetNames, loaded into loaded, replaced or deleted, and the
// results compared as summaries or exact bytes. settings is the source for writing and also holds
// the name table, whereas loaded receives what is read, so a round trip cannot pass by comparing a
// struct with itself. Both keep their contents between cases, which is why loops reset the one
// they depend on. Rewrites go through an intermediate file beside the library, and several tests
// check that it is gone afterwards.
class PresetLibraryTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // loaded is static and still holds what the test before it left there.
    std::memset(&loaded, 0, sizeof loaded);
    resetSettings(&loaded);
    resetSettings(&settings);
  }

  std::string intermediate() const { return userFolder + "EWInterPresets.cfg"; }

  // Copies the first presetNameCount rows of the table, so it shows the state of the last
  // listPresets call and not the file as it is now.
  std::vector<std::string> tableNames() const {
    return std::vector<std::string>(settings.presetNames,
                                    settings.presetNames + settings.presetNameCount);
  }

  static BevelSettings loaded;
};
BevelSettings PresetLibraryTest::loaded;

// The flags e, f, b and s stand for the EDGES, SELFACES, SELBEVELS and SOLOBEVEL lines. vars gives
// S_VAR before I_VAR, and each point gives the inset before the shift, as the pairs in the file
// do.
const std::string kDefaultSummary =
    "e0 f1 b0 s0 esp0 face=[<< SOURCE >>] bevel=[<< SOURCE >>] vars=0,0 (0,0)(0.1,0.1)";

TEST_F(PresetLibraryTest, RecordsReadBackAsWritten) {
  settings.shiftVar = 0.125;
  settings.insetVar = -1.5E-12;
  settings.edges = 1;
  settings.selectFaces = 0;
  settings.selectBevels = 1;
  settings.soloBevel = 1;
  settings.esp = 1;
  // One space separates the word from its value, and the rest of the line belongs to the surface.
  // The two leading spaces therefore appear as three in the file, and the trailing one has to
  // survive as well.
  copyToField(settings.faceSurface, kTextFieldSize, "  Chrome Trim ");
  settings.pointCount = 3;
  settings.insets[2] = 2.5;
  settings.shifts[2] = -1E+20;
  ASSERT_EQ(appendPreset(library.c_str(), "My Bevel", &settings), 1);
  const std::string written = readFileText(library);
  EXPECT_EQ(written,
            "NAME My Bevel\nS_VAR 0.125\nI_VAR -1.5E-12\nEDGES 1\nSELFACES 0\nSELBEVELS 1\n"
            "SOLOBEVEL 1\nFACEPOLYSURF   Chrome Trim \nBEVELPOLYSURF << SOURCE >>\nSTEPS 3\n"
            "0 0\n0.1 0.1\n2.5 -1E+20\nESP 1\n");
  ASSERT_EQ(loadPreset(library.c_str(), "My Bevel", &loaded), 1);
  EXPECT_EQ(settingsSummary(loaded), settingsSummary(settings));
  // The summary rounds its numbers, so the very small and very large ones are also compared as
  // doubles.
  EXPECT_EQ(loaded.insetVar, settings.insetVar);
  EXPECT_EQ(loaded.shifts[2], settings.shifts[2]);

  // What was read writes the same text again.
  const std::string copy = userFolder + "Copy.cfg";
  ASSERT_EQ(appendPreset(copy.c_str(), "My Bevel", &loaded), 1);
  EXPECT_EQ(readFileText(copy), written);

  // A full profile, exactly.
  settings.pointCount = kMaxProfilePoints;
  // Eighths and quarters are exact in binary and short in decimal, so memcmp can ask for identical
  // bits. -i is negated as an int, which makes the first shift a plain 0.0; a negative zero would
  // equal it in value but not in its bytes.
  for (int i = 0; i < kMaxProfilePoints; ++i) {
    settings.insets[i] = i / 8.0;
    settings.shifts[i] = -i / 4.0;
  }
  ASSERT_EQ(appendPreset(library.c_str(), "Full", &settings), 1);
  ASSERT_EQ(loadPreset(library.c_str(), "Full", &loaded), 1);
  EXPECT_EQ(loaded.pointCount, kMaxProfilePoints);
  EXPECT_EQ(std::memcmp(loaded.insets, settings.insets, sizeof settings.insets), 0);
  EXPECT_EQ(std::memcmp(loaded.shifts, settings.shifts, sizeof settings.shifts), 0);
}

TEST_F(PresetLibraryTest, FirstAppendCreatesTheFileAndEachAddsARecord) {
  // Listing a missing file is no error: the table gets just the last-used entry, and the file is
  // not created.
  listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
  EXPECT_EQ(tableNames(), std::vector<std::string>{kLastUsedName});
  ASSERT_FALSE(fileExists(library));

  // Differs from the default of 0 in loaded, so the load further down shows that the value came
  // from the file.
  settings.edges = 1;
  ASSERT_EQ(appendPreset(library.c_str(), "A", &settings), 1);
  ASSERT_EQ(appendPreset(library.c_str(), "B", &settings), 1);
  listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
  EXPECT_EQ(tableNames(), (std::vector<std::string>{"A", "B", kLastUsedName}));
  ASSERT_EQ(loadPreset(library.c_str(), "A", &loaded), 1);
  EXPECT_EQ(loaded.edges, 1);
}

struct HandWrittenCase {
  const char *label;
  std::string body;  // the lines after "NAME R\n"
  std::string summary;
};

// Each body is put after a "NAME R" line and loaded over the defaults, so a field that the body
// does not set, or sets with something unreadable, has to show its default in the summary.
TEST_F(PresetLibraryTest, HandWrittenRecordsReadAsTheFormatSays) {
  const std::string kSource = "face=[<< SOURCE >>] bevel=[<< SOURCE >>]";
  std::string longPairs, longPairsRead;  // 20 pairs on a line of over 299 characters
  // A pair takes 15 characters, or 16 from i = 10 on, which makes 150 + 160 = 310 on one line.
  // Some pair therefore runs across the end of a 299-character read and has to be joined again.
  // The expected text has 0.123457, as the summary keeps six significant digits.
  for (int i = 0; i < 20; ++i) {
    longPairs += "0.1234567891 " + std::to_string(i) + " ";
    longPairsRead += "(0.123457," + std::to_string(i) + ")";
  }
  // Pairs are read word by word without regard to line ends, until the count in STEPS is reached;
  // an ESP on the same line as the last pair is then read as the next line word. Other values have
  // to lie whole within one read: S_VAR with 294 ones and a 5 is 301 characters long, so the
  // number is cut and S_VAR stays 0. The byte 0x1A ends the file, so an ESP 1 after it has no
  // effect.
  const HandWrittenCase cases[] = {
      {"pairs on one line", "STEPS 3\n0 0 0.5 0.25 1 0.5\nESP 1\n",
       "e0 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0,0)(0.5,0.25)(1,0.5)"},
      {"pairs across lines", "STEPS 2\n0\n0 0.5\n0.25\nESP 1\n",
       "e0 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0,0)(0.5,0.25)"},
      {"text after the last pair", "STEPS 1\n0.5 0.5 ESP 1\n",
       "e0 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0.5,0.5)"},
      {"word followed by the newline", "EDGES\nSOLOBEVEL 1\n",
       "e0 f1 b0 s1 esp0 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      // The space is the only separator, so a line of spaces keeps its
      // newline as a word and the record goes on; only spaces at the very end
      // of the file hold no word.
      {"line of spaces", "EDGES 1\n   \nESP 1\n",
       "e1 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"space after the last pair", "STEPS 1\n0.5 0.5 \nESP 1\n",
       "e0 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0.5,0.5)"},
      {"spaces at the end of the file", "EDGES 1\n   ",
       "e1 f1 b0 s0 esp0 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"empty line", "EDGES 1\n\nESP 1\n",
       "e1 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"pairs on a line longer than a read", "STEPS 20\n" + longPairs + "\nESP 1\n",
       "e0 f1 b0 s0 esp1 " + kSource + " vars=0,0 " + longPairsRead},
      {"lines missing", "SELBEVELS 1\n",
       "e0 f1 b1 s0 esp0 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"value missing", "S_VAR \nI_VAR 0.5\nEDGES x\n",
       "e0 f1 b0 s0 esp0 " + kSource + " vars=0,0.5 (0,0)(0.1,0.1)"},
      {"lines ended by CR LF", "EDGES 1\r\nFACEPOLYSURF Red\r\nSTEPS 1\r\n0.5 0.5\r\nESP 1\r\n",
       "e1 f1 b0 s0 esp1 face=[Red] bevel=[<< SOURCE >>] vars=0,0 (0.5,0.5)"},
      {"last line cut after its CR", "EDGES 1\r\nFACEPOLYSURF Red\r",
       "e1 f1 b0 s0 esp0 face=[Red] bevel=[<< SOURCE >>] vars=0,0 (0,0)(0.1,0.1)"},
      {"surface with spaces", "FACEPOLYSURF  two  words \n",
       "e0 f1 b0 s0 esp0 face=[ two  words ] bevel=[<< SOURCE >>] vars=0,0 (0,0)(0.1,0.1)"},
      {"empty surface", "FACEPOLYSURF \n",
       "e0 f1 b0 s0 esp0 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"surface too long", "FACEPOLYSURF " + std::string(255, 'x') + "\nESP 1\n",
       "e0 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"value before the cut of a long line", "ESP 1" + std::string(300, ' ') + "\n",
       "e0 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"value cut by a long line", "S_VAR " + std::string(294, '1') + "5\nESP 1\n",
       "e0 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"end marker",
       "EDGES 1\n\x1A"
       "ESP 1\n",
       "e1 f1 b0 s0 esp0 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"NAME followed by the newline", "EDGES 1\nNAME\nESP 1\n",
       "e1 f1 b0 s0 esp1 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      // EDGES and SOLOBEVEL are choices of two: other values keep the field.
      {"EDGES and SOLOBEVEL outside 0 and 1", "EDGES 1\nSOLOBEVEL 1\nEDGES 2\nSOLOBEVEL -1\n",
       "e1 f1 b0 s1 esp0 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
      {"EDGES 0 and SOLOBEVEL 0", "EDGES 1\nSOLOBEVEL 1\nEDGES 0\nSOLOBEVEL 0\n",
       "e0 f1 b0 s0 esp0 " + kSource + " vars=0,0 (0,0)(0.1,0.1)"},
  };
  ASSERT_EQ(settingsSummary(loaded), kDefaultSummary);
  for (const HandWrittenCase &c : cases) {
    SCOPED_TRACE(c.label);
    writeFileText(library, "NAME R\n" + c.body);
    // A line that is missing leaves its field alone, so without the reset a case would show values
    // of the one before.
    resetSettings(&loaded);
    ASSERT_EQ(loadPreset(library.c_str(), "R", &loaded), 1);
    EXPECT_EQ(settingsSummary(loaded), c.summary);
  }
}

// A record whose profile or numbers cannot be used is not loaded at all: the
// settings stay as they were, the load says not found, and the message names
// the preset.
TEST_F(PresetLibraryTest, RecordsThatCannotBeUsedAreNotLoaded) {
  const std::string badSteps =
      "its STEPS line is not a count of 1 to 255 followed by as many pairs of numbers";
  const std::string notFinite = "it holds a number that is not finite";
  // 4294967298 is 2 to the power of 32 plus 2. Cut to 32 bits it would become 2 and match the two
  // pairs that follow, so this case fails if the count is narrowed before it is checked. 1e999 is
  // written as an ordinary number but overflows to infinity, which puts it with the numbers that
  // are not finite.
  const struct {
    const char *label;
    std::string body;  // the lines after "NAME R\nEDGES 1\n"
    const std::string &problem;
  } cases[] = {
      {"STEPS 0", "STEPS 0\n1 1\nESP 1\n", badSteps},
      {"STEPS 256", "STEPS 256\n1 1\nESP 1\n", badSteps},
      {"STEPS negative", "STEPS -2\n1 1\n", badSteps},
      {"STEPS beyond int", "STEPS 4294967298\n1 1\n2 2\nESP 1\n", badSteps},
      {"STEPS that does not read", "STEPS x\n0.5 0.5\n1 1\nESP 1\n", badSteps},
      {"STEPS without a value", "STEPS \n0.5 0.5\n", badSteps},
      {"fewer pairs than STEPS", "STEPS 3\n0.5 0.5\nNAME Next\nESP 1\n", badSteps},
      {"pairs cut by a word", "STEPS 2\n0.5 0.5\n1 x\n", badSteps},
      {"pairs cut by the end of the file", "STEPS 2\n0.5 0.5 1", badSteps},
      {"STEPS on a line too long", "STEPS 1" + std::string(300, 'x') + "\n1 1\n", badSteps},
      {"S_VAR nan", "S_VAR nan\nSTEPS 1\n1 1\n", notFinite},
      {"I_VAR inf", "I_VAR inf\n", notFinite},
      {"a pair with infinity", "STEPS 2\n0 0\n-infinity 1\n", notFinite},
      {"a pair beyond a double", "STEPS 1\n1e999 0\n", notFinite},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    // EDGES 1 comes before the bad line and is valid itself. If the loader wrote straight into the
    // caller's settings, the summary would show e1; it has to stay e0 because nothing is handed
    // over until the whole record has been read.
    writeFileText(library, "NAME R\nEDGES 1\n" + c.body);
    resetSettings(&loaded);
    shownMessages.clear();
    EXPECT_EQ(loadPreset(library.c_str(), "R", &loaded), 0);
    EXPECT_EQ(settingsSummary(loaded), kDefaultSummary);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].title, "Edgewright Error");
    EXPECT_EQ(shownMessages[0].text,
              "loadPreset() - The preset \"R\" in " + library + " cannot be read: " + c.problem);
  }
}

// Reading stops at the bound: a record beyond the first 16 MiB is not seen,
// whether the bound falls in a long line or between lines.
TEST_F(PresetLibraryTest, ReadingStopsAtTheBound) {
  const std::string early = recordText("Early", "1 1", "2 2");
  // Early takes up part of the bound, so the bound falls inside the filler and Late lies wholly
  // beyond it. The first filler is a single line of that length, the second is made of valid
  // 8-byte lines that still belong to Early, whose record must load although it runs into the
  // bound.
  for (const std::string &filler : {std::string(kMaxInputBytes, 'x') + "\n", [] {
                                      std::string lines;
                                      while (lines.size() < static_cast<size_t>(kMaxInputBytes))
                                        lines += "EDGES 1\n";
                                      return lines;
                                    }()}) {
    writeFileText(library, early + filler + recordText("Late", "3 3", "4 4"));
    listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"Early", kLastUsedName}));
    EXPECT_EQ(loadPreset(library.c_str(), "Late", &loaded), 0);
    EXPECT_EQ(loadPreset(library.c_str(), "Early", &loaded), 1);
  }
}

TEST_F(PresetLibraryTest, NamesMatchByteForByte) {
  const std::string longName(255, 'n');
  // The first pair given to recordText ends up at index 1 of the profile, so insets[1] tells which
  // record was loaded: 1 for the first Bevel, 7 if the second were taken. The empty name and the
  // one of 255 characters are left out of the table, while the repeated Bevel is listed twice.
  writeFileText(library, recordText("Bevel", "1 1", "2 2") + recordText("bevel", "3 3", "4 4") +
                             recordText(" Spaced", "5 5", "6 6") +
                             recordText("Bevel", "7 7", "8 8") + "NAME \nEDGES 1\n" +
                             recordText(longName, "9 9", "9 9") +
                             recordText("Trail ", "10 10", "11 11"));
  listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
  EXPECT_EQ(tableNames(), (std::vector<std::string>{"Bevel", "bevel", " Spaced", "Bevel", "Trail ",
                                                    kLastUsedName}));
  const struct {
    const char *name;
    int found;
    // 0.1 is the default at that index: a lookup that finds nothing must leave the settings alone.
    double secondInset;
  } lookups[] = {{"Bevel", 1, 1},   {"bevel", 1, 3},   {"BEVEL", 0, 0.1}, {"Spaced", 0, 0.1},
                 {" Spaced", 1, 5}, {"Trail", 0, 0.1}, {"Trail ", 1, 10}, {"", 0, 0.1}};
  for (const auto &lookup : lookups) {
    SCOPED_TRACE(lookup.name);
    resetSettings(&loaded);
    EXPECT_EQ(loadPreset(library.c_str(), lookup.name, &loaded), lookup.found);
    EXPECT_EQ(loaded.insets[1], lookup.secondInset);
  }
  EXPECT_EQ(loadPreset((folder + "missing.cfg").c_str(), "Bevel", &loaded), 0);
}

TEST_F(PresetLibraryTest, DeleteRemovesTheFirstRecordOfTheNameAndKeepsEveryOtherByte) {
  const std::string a = recordText("A", "1 1", "2 2");
  const std::string b = recordText("B", "3 3", "4 4");
  const std::string c = recordText("C", "5 5", "6 6", 1);
  const std::string b2 = recordText("B", "7 7", "8 8");
  const std::string d = recordText("D", "9 9", "1E+20 -0.5");
  const std::string full = a + b + c + b2 + d;
  // A delete that succeeds also drops an end marker and what lies behind it, so only b is left in
  // that case. The rest is copied as it stands, including CR LF and a last line without a newline.
  // When the name is missing, the file keeps its bytes.
  const struct {
    const char *label;
    std::string before;
    const char *name;
    int removed;
    std::string after;
  } cases[] = {
      {"first", full, "A", 1, b + c + b2 + d},
      {"middle", full, "C", 1, a + b + b2 + d},
      {"last", full, "D", 1, a + b + c + b2},
      {"name that appears twice", full, "B", 1, a + c + b2 + d},
      {"only record", a, "A", 1, ""},
      {"missing name", full, "Z", 0, full},
      {"ended by a marker", a + b + "\x1A" + c + d, "A", 1, b},
      {"without final newline", b + a.substr(0, a.size() - 1), "B", 1, a.substr(0, a.size() - 1)},
      {"CR LF kept", a + "NAME E\r\nEDGES 1\r\n" + b, "A", 1, "NAME E\r\nEDGES 1\r\n" + b},
  };
  for (const auto &c2 : cases) {
    SCOPED_TRACE(c2.label);
    writeFileText(library, c2.before);
    EXPECT_EQ(deletePreset(library.c_str(), c2.name), c2.removed);
    EXPECT_EQ(readFileText(library), c2.after);
    EXPECT_FALSE(fileExists(intermediate()));
  }
  EXPECT_EQ(deletePreset((folder + "missing.cfg").c_str(), "A"), 0);
  EXPECT_FALSE(fileExists(folder + "missing.cfg"));
}

TEST_F(PresetLibraryTest, SavingAnExistingNameMovesItsRecordToTheEnd) {
  const std::string before = recordText("A", "1 1", "2 2") + recordText("B", "3 3", "4 4");
  writeFileText(library, before);
  listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
  settings.edges = 1;
  // The older way in two steps, each replacing the file once; its result is kept in saved as the
  // measure for replacePreset below.
  ASSERT_EQ(deletePreset(library.c_str(), "A"), 1);
  ASSERT_EQ(appendPreset(library.c_str(), "A", &settings), 1);
  listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
  EXPECT_EQ(tableNames(), (std::vector<std::string>{"B", "A", kLastUsedName}));
  ASSERT_EQ(loadPreset(library.c_str(), "A", &loaded), 1);
  EXPECT_EQ(loaded.edges, 1);
  const std::string saved = readFileText(library);
  // The last "NAME A" starts exactly where the record of B ends, so B now comes first and the old
  // A no longer stands before it.
  EXPECT_EQ(saved.rfind("NAME A\n"), recordText("B", "3 3", "4 4").size());

  // replacePreset does both in one replacement of the file, and appends to
  // a file that lacks the name or does not exist yet.
  writeFileText(library, before);
  ASSERT_EQ(replacePreset(library.c_str(), "A", &settings), 1);
  EXPECT_EQ(readFileText(library), saved);
  const std::string fresh = userFolder + "EWLastUsed.cfg";
  // The first call creates the file, the second has to replace the record instead of adding
  // another one.
  ASSERT_EQ(replacePreset(fresh.c_str(), kLastUsedName, &settings), 1);
  ASSERT_EQ(replacePreset(fresh.c_str(), kLastUsedName, &settings), 1);
  // Behind the record of B, saved holds only the new record of A. "NAME " is five characters long,
  // so replacing one character at offset 5 swaps the name A for the last-used name.
  EXPECT_EQ(readFileText(fresh),
            saved.substr(recordText("B", "3 3", "4 4").size()).replace(5, 1, kLastUsedName));
}

TEST_F(PresetLibraryTest, TableHoldsAtMost255Names) {
  std::string text;
  // One record more than the table has rows: P0 to P254 fill it, and neither P255 nor the
  // last-used entry gets a place.
  for (int i = 0; i < 256; ++i) text += recordText("P" + std::to_string(i), "1 1", "2 2");
  writeFileText(library, text);
  listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
  ASSERT_EQ(settings.presetNameCount, kMaxTableEntries);
  EXPECT_STREQ(settings.presetNames[254], "P254");
  EXPECT_EQ(loadPreset(library.c_str(), "P255", &loaded), 1);  // beyond the table, still found

  // 254 records list with the last-used entry; one more fills the table with
  // names.
  text.clear();
  for (int i = 0; i < 254; ++i) text += recordText("P" + std::to_string(i), "1 1", "2 2");
  writeFileText(library, text);
  listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
  ASSERT_EQ(settings.presetNameCount, kMaxTableEntries);
  EXPECT_STREQ(settings.presetNames[254], kLastUsedName);
  // The 254 names and the last-used entry filled the 255 rows exactly. With New as the 255th name,
  // the last-used entry is the one that gives way.
  ASSERT_EQ(appendPreset(library.c_str(), "New", &settings), 1);
  listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
  ASSERT_EQ(settings.presetNameCount, kMaxTableEntries);
  EXPECT_STREQ(settings.presetNames[254], "New");
}

TEST_F(PresetLibraryTest, RecordsThatCannotBeStoredAreRefused) {
  const std::string before = recordText("A", "1 1", "2 2");
  // Each case would damage the file if it were written. A newline in the bevel surface, for
  // instance, would put "FACEPOLYSURF b" on a line of its own, and a later load would take it for
  // the face surface. Such input is refused before the library is touched.
  const struct {
    const char *label;
    std::string name;
    std::function<void(BevelSettings *)> change;
  } cases[] = {
      {"empty name", "", [](BevelSettings *) {}},
      {"name of 255 characters", std::string(255, 'n'), [](BevelSettings *) {}},
      {"name on two lines", "two\nlines", [](BevelSettings *) {}},
      {"no profile point", "P", [](BevelSettings *s) { s->pointCount = 0; }},
      {"256 profile points", "P", [](BevelSettings *s) { s->pointCount = 256; }},
      {"surface on two lines", "P",
       [](BevelSettings *s) { copyToField(s->bevelSurface, kTextFieldSize, "a\nFACEPOLYSURF b"); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    writeFileText(library, before);
    // Undoes the change of the case before, such as a pointCount of 0, which would otherwise be
    // the reason for the refusal.
    resetSettings(&settings);
    c.change(&settings);
    EXPECT_EQ(appendPreset(library.c_str(), c.name.c_str(), &settings), 0);
    EXPECT_EQ(readFileText(library), before);
    EXPECT_FALSE(fileExists(intermediate()));
  }
  resetSettings(&settings);
  // 254 is the longest name that fits, and it has to work for writing and reading alike.
  const std::string longest(254, 'n');
  ASSERT_EQ(appendPreset(library.c_str(), longest.c_str(), &settings), 1);
  EXPECT_EQ(loadPreset(library.c_str(), longest.c_str(), &loaded), 1);
  // The intermediate file's own name cannot be a library: writing it would
  // destroy the library first.
  EXPECT_EQ(appendPreset(intermediate().c_str(), "A", &settings), 0);
  EXPECT_FALSE(fileExists(intermediate()));
}

TEST_F(PresetLibraryTest, RewritesDropAnEndMarkerAndKeepRecordsOnTheirOwnLines) {
  const std::string a = recordText("A", "1 1", "2 2");
  const std::string b = recordText("B", "3 3", "4 4");
  const std::string defaultB =
      "NAME B\nS_VAR 0\nI_VAR 0\nEDGES 0\nSELFACES 1\nSELBEVELS 0\nSOLOBEVEL 0\n"
      "FACEPOLYSURF << SOURCE >>\nBEVELPOLYSURF << SOURCE >>\nSTEPS 2\n0 0\n0.1 0.1\nESP 0\n";
  // A record appended behind the marker would not be read, so the append has to drop the marker
  // and the stale text first and put the new record directly after a.
  writeFileText(library, a + "\x1A" + "NAME Stale\n");
  ASSERT_EQ(appendPreset(library.c_str(), "B", &settings), 1);
  EXPECT_EQ(readFileText(library), a + defaultB);

  // Without an added newline the new NAME would be joined to the last line of a, and the record B
  // would not be found.
  const std::string unended = a.substr(0, a.size() - 1);  // no final newline
  writeFileText(library, unended);
  ASSERT_EQ(appendPreset(library.c_str(), "B", &settings), 1);
  EXPECT_EQ(readFileText(library), unended + "\n" + defaultB);

  // A last line cut between its CR and LF (or before an end marker) names
  // the same record before and after an append ends it.
  for (const std::string &cutAfterCr : {a + "NAME B\r", a + "NAME B\r\x1A"}) {
    // The CR at the cut does not count as part of the name. The append then ends that line, and
    // the name must still read as B with C listed after it.
    writeFileText(library, cutAfterCr);
    listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"A", "B", kLastUsedName}));
    ASSERT_EQ(appendPreset(library.c_str(), "C", &settings), 1);
    listPresets(library.c_str(), &settings.presetNameCount, settings.presetNames);
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"A", "B", "C", kLastUsedName}));
  }
  EXPECT_FALSE(fileExists(intermediate()));
}

TEST_F(PresetLibraryTest, ARewriteThatFailsAtAnyStepLeavesTheLibraryWhole) {
  // The tail behind the end marker is dropped by a rewrite that succeeds, so a file still equal to
  // original has not been replaced, not even by a complete copy.
  const std::string original = recordText("A", "1 1", "2 2") + recordText("B", "3 3", "4 4") +
                               recordText("C", "5 5", "6 6") + "\x1A" + "NAME Stale\n";
  const std::string lib = library;
  const struct {
    const char *label;
    std::function<int()> run;
  } operations[] = {
      {"delete first", [&] { return deletePreset(lib.c_str(), "A"); }},
      {"delete middle", [&] { return deletePreset(lib.c_str(), "B"); }},
      {"delete last", [&] { return deletePreset(lib.c_str(), "C"); }},
      {"append", [&] { return appendPreset(lib.c_str(), "D", &settings); }},
      {"replace", [&] { return replacePreset(lib.c_str(), "B", &settings); }},
  };
  for (const auto &operation : operations) {
    SCOPED_TRACE(operation.label);
    writeFileText(library, original);
    rewriteFailStep = 0;
    // A run without a failure shows that the operation works on this file and leaves its number of
    // steps in rewriteStepCount, which sets the range of the loop below.
    ASSERT_EQ(operation.run(), 1);
    const int steps = rewriteStepCount;
    ASSERT_GE(steps, 5);  // open, a write, flush, sync, close, rename
    for (int step = 1; step <= steps; ++step) {
      SCOPED_TRACE(step);
      // Written anew before each step, so that one step that does damage the library does not make
      // the later ones fail as well.
      writeFileText(library, original);
      rewriteFailStep = step;
      EXPECT_EQ(operation.run(), 0);
      rewriteFailStep = 0;
      EXPECT_EQ(readFileText(library), original);
      EXPECT_FALSE(fileExists(intermediate()));
    }
  }
}

// The folder is what lies up to and including the last '/', '\\' or ':'. "a:b/c.cfg" gives "a:b/"
// since the slash comes later, and "C:y.cfg" gives "C:". A lone "/" counts as having no folder,
// unlike "/root.cfg".
TEST(DirectoryPartTest, FindsTheFolderOfAPath) {
  const struct {
    const char *path;
    int found;
    const char *folder;
  } cases[] = {
      {"a/b/c.cfg", 1, "a/b/"}, {"C:\\x\\y.cfg", 1, "C:\\x\\"},
      {"C:y.cfg", 1, "C:"},     {"a:b/c.cfg", 1, "a:b/"},
      {"/root.cfg", 1, "/"},    {"/", 0, ""},
      {"plain.cfg", 0, ""},     {"", 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    // Filled beforehand to show that a result of 0 also writes an empty string and does not leave
    // the old text in place.
    char buffer[64] = "untouched";
    EXPECT_EQ(directoryPart(buffer, sizeof buffer, c.path), c.found);
    EXPECT_STREQ(buffer, c.folder);
  }
}

// An empty surface means the source polygon's own, and is written so.
TEST_F(PresetLibraryTest, AnEmptySurfaceIsWrittenAsSource) {
  resetSettings(&settings);
  settings.faceSurface[0] = '\0';
  ASSERT_EQ(appendPreset(library.c_str(), "E", &settings), 1);
  // The newlines on both sides make this match a whole line, so extra text around the marker would
  // be noticed.
  EXPECT_NE(readFileText(library).find("\nFACEPOLYSURF << SOURCE >>\n"), std::string::npos);
}

}  // namespace
