// The preferences file and the per-user folder: first run, where the folder
// lies, round trip, reading with its bounds and quirks, and failures shown as
// errors that leave the file as it was.
#include "settings/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/file_rewrite.h"
#include "support/rewrite_fault.h"
#include "support/settings_fixture.h"

using namespace edgewright;

namespace {

// Writes preference text to a real file in the fixture's user folder, has setupFileLocations or
// loadPrefs read it, and compares the result with one-line summaries, exact file bytes and the
// messages shown. settings and shownMessages come from the fixture and carry over from one case to
// the next within a test, so the loops that count messages clear them first. Failures are brought
// about in two ways: rewriteFailStep makes a chosen step of a save fail, while odd paths and file
// modes make the opening fail.
class PreferencesTest : public SettingsTest {
 protected:
  std::string prefsPath() const { return userFolder + "EWPrefs.cfg"; }

  // Reads text as the preferences file over the defaults.
  void loadText(const std::string &text) {
    writeFileText(prefsPath(), text);
    // The summary's other fields go back to their defaults here before the lines are read, so one
    // case leaves nothing behind for the next. snapToGrid is the exception: without a SNAP line it
    // keeps what it held, so a caller that compares it has to set it first.
    setupFileLocations(&settings);
  }

  std::string prefsSummary() const {
    const BevelSettings &s = settings;
    char text[256];
    // %g drops trailing zeros, so the file's 25.000000 shows as grid25 and 12.5 as grid12.5. The
    // paths are not part of the summary and have to be compared on their own.
    std::snprintf(text, sizeof text,
                  "snap%d tablet%d grid%g w%d,%d,%d,%d h%d,%d,%d,%d step%d pan%d,%d", s.snapToGrid,
                  s.useTablet, s.minGridPix, s.openglWidthSteps[0], s.openglWidthSteps[1],
                  s.openglWidthSteps[2], s.openglWidthSteps[3], s.openglHeightSteps[0],
                  s.openglHeightSteps[1], s.openglHeightSteps[2], s.openglHeightSteps[3],
                  s.openglStep, s.panelX, s.panelY);
    return text;
  }
};

const char *kDefaults = "snap0 tablet0 grid25 w330,425,600,800 h330,425,600,800 step1 pan0,0";

TEST_F(PreferencesTest, FirstRunCreatesTheFolderAndTheDefaultFile) {
  // SetUp ran setupFileLocations with a settings folder that did not exist.
  EXPECT_EQ(std::string(settings.prefsFile), prefsPath());
  EXPECT_EQ(std::string(settings.presetsFile), library);
  EXPECT_EQ(std::string(settings.lastUsedFile), userFolder + "EWLastUsed.cfg");
  EXPECT_EQ(prefsSummary(), kDefaults);
  // Order and number format are pinned byte for byte. The PRESETSFILE line carries a full path, so
  // the expected text has to be built from library.
  EXPECT_EQ(readFileText(prefsPath()),
            "SNAP 0\nPRESETSFILE " + library +
                "\nMINGRIDPIX 25.000000\nUSETABLET 0\nOPENGL_WIDTHSTEPS 330 425 600 800\n"
                "OPENGL_HEIGHTSTEPS 330 425 600 800\nOPENGL_STEP 1\nPAN_X_POSITION 0\n"
                "PAN_Y_POSITION 0\n");
  EXPECT_FALSE(fileExists(userFolder + "EWInterPrefs.cfg"));
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(PreferencesTest, TheSettingsFolderComesFromTheEnvironment) {
  // conf ends in a slash while home and tooLong do not, yet the expected paths have a single slash
  // before the next folder: the lookup has to add one only where it is missing.
  const std::string conf = folder + "conf/";
  const std::string home = folder + "home";
  const std::string homeFolder = home + "/.config/Quillbrook/";
  // The 240 letters and "/Quillbrook/" come to 252 characters before folder and a file name such
  // as EWPrefs.cfg are added, which is more than the 254 a path field holds.
  const std::string tooLong = folder + std::string(240, 'x');
  const struct {
    const char *label;
    const char *xdg;
    const char *home;
    std::string settingsFolder;  // "" for the bare names
  } cases[] = {
      {"XDG_CONFIG_HOME", conf.c_str(), home.c_str(), conf + "Quillbrook/"},
      {"HOME when XDG_CONFIG_HOME is empty", "", home.c_str(), homeFolder},
      {"HOME when XDG_CONFIG_HOME is unset", nullptr, home.c_str(), homeFolder},
      {"neither: the bare names", nullptr, nullptr, ""},
  };
  ASSERT_EQ(chdir(folder.c_str()), 0);  // where the bare names resolve
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    shownMessages.clear();
    // Removed so that a file found under the bare name after setupWith was made by this very case.
    std::remove((folder + "EWPrefs.cfg").c_str());
    setupWith(c.xdg, c.home);
    EXPECT_EQ(std::string(settings.prefsFile), c.settingsFolder + "EWPrefs.cfg");
    EXPECT_EQ(std::string(settings.presetsFile), c.settingsFolder + "EWPresets.cfg");
    EXPECT_EQ(std::string(settings.lastUsedFile), c.settingsFolder + "EWLastUsed.cfg");
    EXPECT_TRUE(fileExists((c.settingsFolder.empty() ? folder : c.settingsFolder) + "EWPrefs.cfg"));
    EXPECT_TRUE(shownMessages.empty());
  }

  // A folder the user has, only too long for the paths: no file is used, not
  // even the bare names in the current folder, and the run says why once.
  std::remove((folder + "EWPrefs.cfg").c_str());
  shownMessages.clear();
  // HOME is usable here, but a XDG_CONFIG_HOME that is too long does not fall back to it: the
  // three paths end up empty and the settings hold the defaults.
  setupWith(tooLong.c_str(), home.c_str());
  EXPECT_STREQ(settings.prefsFile, "");
  EXPECT_STREQ(settings.presetsFile, "");
  EXPECT_STREQ(settings.lastUsedFile, "");
  EXPECT_EQ(prefsSummary(), kDefaults);
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].text,
            "userSettingsFolder() - The settings folder path is too long, so no settings file is "
            "read or written: " +
                tooLong + "/Quillbrook/");
  EXPECT_FALSE(fileExists(folder + "EWPrefs.cfg"));
}

TEST_F(PreferencesTest, PreferencesReadBackAsWritten) {
  settings.snapToGrid = 1;
  copyToField(settings.presetsFile, kTextFieldSize, "/my presets/lib.cfg");
  settings.minGridPix = 12.5;
  settings.useTablet = 1;
  // 250 and 2000 are the limits the reader clamps widths to, 330 and 1500 those for heights, so
  // the round trip also shows that values on a limit pass unchanged.
  const int widths[4] = {250, 500, 1000, 2000};
  const int heights[4] = {330, 700, 900, 1500};
  std::memcpy(settings.openglWidthSteps, widths, sizeof widths);
  std::memcpy(settings.openglHeightSteps, heights, sizeof heights);
  settings.openglStep = 3;
  settings.panelX = -40;
  settings.panelY = 1200;
  savePrefs(settings, settings.prefsFile);
  const std::string written = readFileText(prefsPath());
  const std::string expected = prefsSummary();

  // Loading does not reset this field, so a leftover 1 would hide a SNAP line that was not read.
  settings.snapToGrid = 0;
  setupFileLocations(&settings);
  EXPECT_EQ(prefsSummary(), expected);
  EXPECT_STREQ(settings.presetsFile, "/my presets/lib.cfg");
  savePrefs(settings, settings.prefsFile);
  EXPECT_EQ(readFileText(prefsPath()), written);
  EXPECT_TRUE(shownMessages.empty());
}

// Step sizes are clamped one by one: widths 100 and 3000 become 250 and 2000, heights 100 and 3000
// become 330 and 1500. A list that breaks off, as in "100 x", changes only the entries before the
// break. OPENGL_STEP is an index into four sizes, so 7 becomes 3 and -2 becomes 0.
TEST_F(PreferencesTest, LinesAreReadWithTheirBoundsAndQuirks) {
  const std::string spaces(300, ' ');
  // Values that do not read are treated differently by type. The integer fields keep their
  // default, for "x" as for 99999999999, which does not fit an int. MINGRIDPIX turns "abc" into 0,
  // but keeps 25 when nothing follows the word.
  const struct {
    std::string text;
    const char *summary;
  } cases[] = {
      {"OPENGL_WIDTHSTEPS 100 3000 600 800\n",
       "snap0 tablet0 grid25 w250,2000,600,800 h330,425,600,800 step1 pan0,0"},
      {"OPENGL_HEIGHTSTEPS 100 3000 600 800\n",
       "snap0 tablet0 grid25 w330,425,600,800 h330,1500,600,800 step1 pan0,0"},
      {"OPENGL_WIDTHSTEPS 100 x\n",
       "snap0 tablet0 grid25 w250,425,600,800 h330,425,600,800 step1 pan0,0"},
      {"OPENGL_STEP 7\n", "snap0 tablet0 grid25 w330,425,600,800 h330,425,600,800 step3 pan0,0"},
      {"OPENGL_STEP -2\n", "snap0 tablet0 grid25 w330,425,600,800 h330,425,600,800 step0 pan0,0"},
      {"OPENGL_STEP x\n", kDefaults},
      {"MINGRIDPIX abc\n", "snap0 tablet0 grid0 w330,425,600,800 h330,425,600,800 step1 pan0,0"},
      {"MINGRIDPIX 6.000000\r\nUSETABLET 1\r\n",
       "snap0 tablet1 grid6 w330,425,600,800 h330,425,600,800 step1 pan0,0"},
      {"PAN_X_POSITION -20\nPAN_Y_POSITION 30\nSNAP 1",
       "snap1 tablet0 grid25 w330,425,600,800 h330,425,600,800 step1 pan-20,30"},
      {"SNAP\nUNKNOWN 5\n   \nPAN_X_POSITION 99999999999\n", kDefaults},
      {"MINGRIDPIX", kDefaults},
      {"USETABLET 1\nMINGRIDPIX ",
       "snap0 tablet1 grid25 w330,425,600,800 h330,425,600,800 step1 pan0,0"},
      // Of a line longer than the read, a value that lies whole before the cut
      // is read, and a value the cut runs through is not.
      {"SNAP 1" + spaces + "\nUSETABLET 1" + spaces + "\n",
       "snap1 tablet1 grid25 w330,425,600,800 h330,425,600,800 step1 pan0,0"},
      {"PAN_X_POSITION " + std::string(290, '1') + "\nOPENGL_WIDTHSTEPS 300" + spaces + "\n",
       kDefaults},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    settings.snapToGrid = 0;
    loadText(c.text);
    EXPECT_EQ(prefsSummary(), c.summary);
  }
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(PreferencesTest, SnapToGridKeepsItsValueWithoutASnapLine) {
  // Both values are tried, since a reader that set a fixed value would still pass with one of
  // them.
  for (int snap : {1, 0}) {
    settings.snapToGrid = snap;
    loadText("USETABLET 0\n");
    EXPECT_EQ(settings.snapToGrid, snap);
  }
}

// The field takes 254 characters and the terminator. A longer path is dropped whole with one
// message rather than cut, as a cut path would name another file, while an empty value falls back
// to the default without a message.
TEST_F(PreferencesTest, APresetsFileThatDoesNotFitIsRefused) {
  const struct {
    const char *label;
    std::string line;
    std::string presetsFile;
    size_t messages;
  } cases[] = {
      {"spaces kept", "PRESETSFILE  my presets.cfg \n", " my presets.cfg ", 0},
      {"254 characters", "PRESETSFILE " + std::string(254, 'p') + "\n", std::string(254, 'p'), 0},
      {"255 characters", "PRESETSFILE " + std::string(255, 'p') + "\n", "", 1},
      {"a line too long", "PRESETSFILE " + std::string(400, 'p') + "\n", "", 1},
      {"empty", "PRESETSFILE \n", "", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    shownMessages.clear();
    loadText(c.line);
    EXPECT_EQ(std::string(settings.presetsFile), c.presetsFile.empty() ? library : c.presetsFile);
    ASSERT_EQ(shownMessages.size(), c.messages);
    if (c.messages > 0) {
      EXPECT_EQ(shownMessages[0].title, "Edgewright Error");
    }
  }
}

TEST_F(PreferencesTest, AFailedSaveIsReportedAndLeavesTheFileAsItWas) {
  const std::string original = readFileText(prefsPath());
  // Makes the text to be saved differ from original; otherwise a replaced file would look the same
  // as one left alone.
  settings.panelX = 77;
  // With 0 nothing fails and the save only counts its steps. The loop below then fails step 1, 2
  // and so on up to that count, so steps added to the save later are covered too.
  rewriteFailStep = 0;
  savePrefs(settings, settings.prefsFile);
  const int steps = rewriteStepCount;
  writeFileText(prefsPath(), original);
  ASSERT_GE(steps, 13);  // open, nine lines, flush, sync, close, rename
  for (int step = 1; step <= steps; ++step) {
    SCOPED_TRACE(step);
    shownMessages.clear();
    rewriteFailStep = step;
    savePrefs(settings, settings.prefsFile);
    // Disarmed before the first ASSERT, which may leave the test early.
    rewriteFailStep = 0;
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].title, "Edgewright Error");
    EXPECT_EQ(shownMessages[0].text,
              std::string(step == 1 ? "savePrefs() - Unable to open the Prefs file: "
                                    : "savePrefs() - Error writing to the Prefs file: ") +
                  prefsPath());
    EXPECT_EQ(readFileText(prefsPath()), original);
    EXPECT_FALSE(fileExists(userFolder + "EWInterPrefs.cfg"));
  }
}

TEST_F(PreferencesTest, FilesThatCannotBeReadAreReported) {
  const std::string missing = folder + "nowhere/EWPrefs.cfg";
  shownMessages.clear();
  // The folder does not exist, so the file is missing and loadPrefs first tries to create it
  // through savePrefs. That failure is shown first, then the one of the load itself.
  loadPrefs(&settings, missing.c_str());
  ASSERT_EQ(shownMessages.size(), 2u);
  EXPECT_EQ(shownMessages[0].text, "savePrefs() - Unable to open the Prefs file: " + missing);
  EXPECT_EQ(shownMessages[1].text,
            "loadPrefs - Unable to open or create the Prefs file: " + missing);

  // Only regular files are read: a folder, a device or a FIFO (which would
  // block or never end) is refused at once and not replaced.
  const std::string fifo = folder + "fifo";
  // Opening a FIFO for reading normally waits for a writer, so a reader that did not check the
  // file type would hang the test here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &special : {userFolder, std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(special);
    shownMessages.clear();
    loadPrefs(&settings, special.c_str());
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text,
              "loadPrefs - Unable to open or create the Prefs file: " + special);
  }
}

// A file that exists but cannot be opened still holds the user's
// preferences: it is reported, not replaced.
TEST_F(PreferencesTest, AFileThatCannotBeOpenedIsNotReplaced) {
  // Only a missing file is created: a path under a plain file cannot be
  // opened for another reason, and no save is tried on it.
  const std::string plain = folder + "plain";
  // Opening a path below a plain file fails with "not a directory" instead of "no such file", and
  // only the latter may lead to creating the file.
  writeFileText(plain, "x");
  const std::string underPlain = plain + "/EWPrefs.cfg";
  shownMessages.clear();
  loadPrefs(&settings, underPlain.c_str());
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].text,
            "loadPrefs - Unable to open or create the Prefs file: " + underPlain);
  EXPECT_EQ(readFileText(plain), "x");

  // A file the user made unreadable, as the user.
  const RunUser user = runUser();
  // Root can read a file whatever its mode, so the refusal can only be seen as an ordinary user.
  if (geteuid() == 0 && !user.drop) GTEST_SKIP() << "no unprivileged user to run as";
  const std::string original = "SNAP 1\n";
  writeFileText(prefsPath(), original);
  // The other user has to own the file and be able to pass through the folder, so that mode 0 on
  // the file is the one thing that stops the read.
  if (user.drop) chownTree(folder, user.uid, user.gid);
  chmod(folder.c_str(), 0755);
  ASSERT_EQ(chmod(prefsPath().c_str(), 0), 0);
  const std::string path = prefsPath();
  const StoreOutcome outcome = runAs(user, [&] {
    loadPrefs(&settings, path.c_str());
    return 0;
  });
  // Made readable again so that the comparison of the contents below can open it.
  chmod(prefsPath().c_str(), 0600);
  EXPECT_EQ(outcome.messages,
            std::vector<std::string>{"Edgewright Error: loadPrefs - Unable to open or create the "
                                     "Prefs file: " +
                                     prefsPath()});
  EXPECT_EQ(readFileText(prefsPath()), original);
}

}  // namespace
