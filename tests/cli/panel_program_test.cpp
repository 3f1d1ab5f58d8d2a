// The program's panel runs: headless from a script, the snapshot, confirm,
// cancel, and a clear stop with neither a script nor a display.
#include <gtest/gtest.h>

#include "program_runner.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// Saves the script to a file first, since the program is given its path and not its text. The
// arguments are for runBinaryAsGiven, which adds no confirming script, so the script itself has to
// end the panel with "ok" or "cancel".
std::vector<std::string> panelRun(const TempFolder &folder, const std::string &script) {
  writeFile(folder.file("script.txt"), script);
  return {examplePath("quad.obj"), "-o", folder.file("out.obj"), "--panel-script",
          folder.file("script.txt"), "--panel-snapshot", folder.file("panel.png")};
}

TEST(PanelProgramTest, ConfirmedPanelBevelsStoresAndWrites) {
  TempFolder folder;
  const ProgramRun run = runBinaryAsGiven(folder, panelRun(folder, "choose Bevel 1\nok\n"));
  ASSERT_EQ(run.status, 0) << run.err;
  // The quad gives way to four sides and one inner face: 4 + 1 = 5 added, 1 removed.
  EXPECT_TRUE(contains(run.out, "polygons: 5 added, 1 removed")) << run.out;
  EXPECT_TRUE(contains(fileText(folder.file("out.obj")), "\nf "));
  // runBinaryAsGiven sets XDG_CONFIG_HOME to home/config in the test's folder, so the record lands
  // below it.
  const std::string lastUsed = fileText(folder.file("home/config/Quillbrook/EWLastUsed.cfg"));
  EXPECT_TRUE(contains(lastUsed, "NAME << LAST USED >>\n")) << lastUsed;
  EXPECT_TRUE(contains(lastUsed, "SOLOBEVEL 1\n")) << lastUsed;
  // A PNG file starts with one non-text byte and then the letters "PNG", hence the offset of 1.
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

TEST(PanelProgramTest, PanelRunNeedsAScriptOrADisplay) {
  TempFolder folder;
  writeFile(folder.file("out.obj"), "kept\n");
  // runBinary would add a script of its own, so the plain runner is used. The prefix stands before
  // the HOME and XDG_CONFIG_HOME settings; env takes those as its own operands and then starts the
  // program without DISPLAY.
  const ProgramRun run = runBinaryAsGiven(
      folder, {examplePath("quad.obj"), "-o", folder.file("out.obj")}, "env -u DISPLAY");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(contains(run.err, "--panel-script")) << run.err;
  EXPECT_EQ(fileText(folder.file("out.obj")), "kept\n");
  // DISPLAY stays as the environment has it here: asking for a snapshot without a script has to
  // end with status 2 either way.
  const ProgramRun snapshotAlone = runBinaryAsGiven(
      folder, {examplePath("quad.obj"), "--panel-snapshot", folder.file("p.png")});
  EXPECT_EQ(snapshotAlone.status, 2);
}

}  // namespace
