// The program's panel runs: headless from a script, the snapshot, confirm,
// cancel, and a clear stop with neither a script nor a display.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_runner.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// A headless panel run of script on the quad, writing out.obj and, with
// snapshot, the panel's picture panel.png.
std::vector<std::string> panelRun(const TempFolder &folder, const std::string &script,
                                  bool snapshot = false) {
  writeFile(folder.file("script.txt"), script);
  std::vector<std::string> args = {examplePath("quad.obj"), "-o", folder.file("out.obj"),
                                   "--panel-script", folder.file("script.txt")};
  if (snapshot) args.insert(args.end(), {"--panel-snapshot", folder.file("panel.png")});
  return args;
}

TEST(PanelProgramTest, ConfirmedPanelBevelsStoresAndWrites) {
  TempFolder folder;
  const ProgramRun run = runBinaryAsGiven(folder, panelRun(folder, "choose Bevel 1\nok\n", true));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "polygons: 5 added, 1 removed")) << run.out;
  EXPECT_TRUE(contains(fileText(folder.file("out.obj")), "\nf "));
  const std::string lastUsed = fileText(folder.file("home/config/Quillbrook/EWLastUsed.cfg"));
  EXPECT_TRUE(contains(lastUsed, "NAME << LAST USED >>\n")) << lastUsed;
  EXPECT_TRUE(contains(lastUsed, "SOLOBEVEL 1\n")) << lastUsed;
  EXPECT_EQ(fileText(folder.file("panel.png")).substr(1, 3), "PNG");
}

TEST(PanelProgramTest, CancelledPanelWritesNothing) {
  TempFolder folder;
  // Old text in the output file tells an untouched file from one that was rewritten or removed.
  writeFile(folder.file("out.obj"), "kept\n");
  const ProgramRun run = runBinaryAsGiven(folder, panelRun(folder, "choose Bevel 1\ncancel\n"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "the panel was cancelled; nothing written")) << run.out;
  EXPECT_EQ(fileText(folder.file("out.obj")), "kept\n");
  // fileText gives empty text for a file that does not exist, so this holds with no record at all
  // as well as with one that has no NAME line.
  EXPECT_FALSE(contains(fileText(folder.file("home/config/Quillbrook/EWLastUsed.cfg")), "NAME"));
}

// The exit status after a panel run is the run's own outcome: a message
// about one action inside the panel (a refused surface name, the 256th
// point, a failed preset save) does not decide it.
TEST(PanelProgramTest, ExitStatusAfterAPanelRun) {
  std::string fullProfile = "NAME << LAST USED >>\nSTEPS 255\n";
  for (int i = 0; i < 255; ++i) fullProfile += std::to_string(i) + " " + std::to_string(i) + "\n";
  struct Row {
    const char *what;
    std::string script;
    int status;
    bool written;  // the OBJ output and the last-used record
    const char *said;
    std::string lastUsed = "";
    bool unwritableLibrary = false;
  };
  const Row rows[] = {
      {"confirmed", "ok\n", 0, true, "polygons: 5 added"},
      {"cancelled", "cancel\n", 0, false, "the panel was cancelled"},
      {"a refused surface name, then OK", "button \"Create >>\"\nok\n", 0, true,
       "Cannot create a surface with no name."},
      {"a refused surface name, then Cancel",
       "set @220,295 \"<< SOURCE >>\"\nbutton \"Create >>\"\ncancel\n", 0, false,
       "the panel was cancelled"},
      {"the 256th point, then OK", "press 400 200\nrelease 400 200\nok\n", 0, true, "255 points",
       fullProfile},
      {"a failed preset save, then OK", "choose @410,6 0\nset Name: saved\nok\nok\n", 0, true,
       "Edgewright Error", "", true},
      {"a line that cannot be played, then OK", "choose Bevel 7\nok\n", 2, false,
       "panel script line 1"},
      {"an unknown event", "jump\nok\n", 2, false, "cannot be played"},
      {"a snapshot line that cannot be written", "snapshot /nonexistent/p.png\nok\n", 4, false,
       "cannot be written"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    writeFile(folder.file("out.obj"), "kept\n");
    const std::vector<std::string> args = panelRun(folder, row.script);
    const std::string config = folder.file("home/config/Quillbrook/");
    std::filesystem::create_directories(config);
    if (!row.lastUsed.empty()) writeFile(config + "EWLastUsed.cfg", row.lastUsed);
    // A library in a folder that does not exist cannot be written.
    if (row.unwritableLibrary)
      writeFile(config + "EWPrefs.cfg",
                "PRESETSFILE " + folder.file("missing/EWPresets.cfg") + "\n");
    const ProgramRun run = runBinaryAsGiven(folder, args);
    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    EXPECT_TRUE(contains(run.out + run.err, row.said)) << run.out << run.err;
    EXPECT_EQ(fileText(folder.file("out.obj")) != "kept\n", row.written);
    const std::string lastUsed = fileText(config + "EWLastUsed.cfg");
    if (row.lastUsed.empty()) {
      EXPECT_EQ(contains(lastUsed, "NAME"), row.written);
    }
  }
}

// The picture of --panel-snapshot is written as the panel closes; when it
// cannot be, the confirmed panel counts as cancelled and nothing is written.
TEST(PanelProgramTest, ASnapshotThatCannotBeWrittenWritesNothing) {
  TempFolder folder;
  writeFile(folder.file("out.obj"), "kept\n");
  writeFile(folder.file("script.txt"), "ok\n");
  const ProgramRun run = runBinaryAsGiven(
      folder, {examplePath("quad.obj"), "-o", folder.file("out.obj"), "--panel-script",
               folder.file("script.txt"), "--panel-snapshot", folder.file("missing/p.png")});
  EXPECT_EQ(run.status, 4) << run.out << run.err;
  EXPECT_TRUE(contains(run.err, "missing/p.png")) << run.err;
  EXPECT_EQ(fileText(folder.file("out.obj")), "kept\n");
  EXPECT_FALSE(contains(fileText(folder.file("home/config/Quillbrook/EWLastUsed.cfg")), "NAME"));
}

TEST(PanelProgramTest, PanelRunNeedsAScriptOrADisplay) {
  TempFolder folder;
  writeFile(folder.file("out.obj"), "kept\n");
  const ProgramRun run = runBinaryAsGiven(
      folder, {examplePath("quad.obj"), "-o", folder.file("out.obj")}, "env -u DISPLAY");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(contains(run.err, "--panel-script")) << run.err;
  EXPECT_EQ(fileText(folder.file("out.obj")), "kept\n");
  const ProgramRun snapshotAlone =
      runBinaryAsGiven(folder, {examplePath("quad.obj"), "--panel-snapshot", folder.file("p.png")});
  EXPECT_EQ(snapshotAlone.status, 2);
}

}  // namespace
