// The program's preset options end to end: the user's preset library and
// last-used record in a per-user folder given by --config-dir.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_runner.h"
#include "temp_folder.h"

namespace {

// One preset, written by hand as a user would.
const char *kLibrary =
    "NAME Wide\n"
    "S_VAR 0\nI_VAR 0\nEDGES 0\nSELFACES 1\nSELBEVELS 0\nSOLOBEVEL 0\n"
    "FACEPOLYSURF << SOURCE >>\nBEVELPOLYSURF << SOURCE >>\n"
    "STEPS 3\n0 0 0.25 0.1 0.3 0.3\n"
    "ESP 0\n"
    "NAME Solo Soft\n"
    "SOLOBEVEL 1\nSTEPS 2\n0 0\n0.05 0.05\n";

class PresetRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The preset file path goes into the command's argument text, which
    // cannot carry "-".
    config_ = makeTempFolder("ewpresets");
    ASSERT_FALSE(config_.empty());
    std::filesystem::create_directories(config_ / "Quillbrook");
    writeFile(library(), kLibrary);
  }
  void TearDown() override { std::filesystem::remove_all(config_); }

  std::string library() const { return (config_ / "Quillbrook/EWPresets.cfg").string(); }
  std::string lastUsed() const { return (config_ / "Quillbrook/EWLastUsed.cfg").string(); }

  // Puts the input mesh and the --config-dir option ahead of the test's own options, then leaves
  // the rest to runBinary. No test here passes --args or a panel script, so runBinary adds the
  // script that confirms the panel.
  ProgramRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {examplePath("quad.obj"), "--config-dir", config_.string()});
    return runBinary(folder_, args);
  }

  // Kept apart from folder_, which takes the outputs and the printed text. TearDown removes this
  // folder, while folder_ removes itself.
  std::filesystem::path config_;
  TempFolder folder_;
};

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

TEST_F(PresetRunTest, PresetBevelsAndStoresTheLastUsedRecord) {
  const ProgramRun stored = run({"--preset", "Wide", "-o", folder_.file("out.obj")});
  EXPECT_EQ(stored.status, 0) << stored.err;
  // Three steps on one quad: eight new points, eight sides and the face.
  EXPECT_TRUE(contains(stored.out, "points: 8 added, 0 removed; polygons: 9 added, 1 removed"))
      << stored.out;
  EXPECT_TRUE(contains(fileText(lastUsed()), "NAME << LAST USED >>\n"));
  // The library has the three steps on one line, "0 0 0.25 0.1 0.3 0.3"; the stored record has the
  // same numbers with one pair to a line.
  EXPECT_TRUE(contains(fileText(lastUsed()), "STEPS 3\n0 0\n0.25 0.1\n0.3 0.3\n"));
  // Storing the last-used record must leave the user's library as it was, byte for byte.
  EXPECT_EQ(fileText(library()), kLibrary);

  // The last-used record can itself be the preset.
  const ProgramRun again = run({"--preset", "<< LAST USED >>", "--no-store"});
  // This needs the record stored by the first run. The same eight points show that its three steps
  // came back from the file.
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(contains(again.out, "points: 8 added")) << again.out;
}

TEST_F(PresetRunTest, NoStoreStoreOnlyAndScales) {
  const ProgramRun noStore = run({"--preset", "Solo Soft", "--no-store", "--scale", "2"});
  EXPECT_EQ(noStore.status, 0) << noStore.err;
  // Solo Soft has two steps. The first lies on the quad's own outline, so only the second adds
  // points: 1 x 4 = 4.
  EXPECT_TRUE(contains(noStore.out, "points: 4 added")) << noStore.out;
  // Checked before the next run, which creates this very file.
  EXPECT_FALSE(std::filesystem::exists(lastUsed()));

  const ProgramRun storeOnly = run({"--preset", "Solo Soft", "--store-only"});
  EXPECT_EQ(storeOnly.status, 0) << storeOnly.err;
  // With --store-only the mesh stays as it is, yet the record is written. SOLOBEVEL 1 below shows
  // that it came from Solo Soft, as Wide has 0 there.
  EXPECT_TRUE(contains(storeOnly.out, "points: 0 added, 0 removed; polygons: 0 added"))
      << storeOnly.out;
  EXPECT_TRUE(contains(fileText(lastUsed()), "SOLOBEVEL 1\n"));
}

// A scale applies to the run it is given for: the last-used settings taken
// as the preset are not stored again scaled, which would scale them anew on
// every run, unless --store-only asks for it.
TEST_F(PresetRunTest, AScaledLastUsedRunDoesNotCompoundTheRecord) {
  ASSERT_EQ(run({"--preset", "Wide", "--store-only"}).status, 0);
  const std::string stored = fileText(lastUsed());
  for (int i = 0; i < 2; ++i) {
    const ProgramRun scaled = run({"--preset", "<< LAST USED >>", "--scale", "2"});
    EXPECT_EQ(scaled.status, 0) << scaled.err;
    EXPECT_TRUE(contains(scaled.out, "points: 8 added")) << scaled.out;
    EXPECT_EQ(fileText(lastUsed()), stored);
  }
  const ProgramRun storeOnly = run({"--preset", "<< LAST USED >>", "--scale", "2", "--store-only"});
  EXPECT_EQ(storeOnly.status, 0) << storeOnly.err;
  EXPECT_TRUE(contains(fileText(lastUsed()), "STEPS 3\n0 0\n0.5 0.2\n0.6 0.6\n"))
      << fileText(lastUsed());
}

TEST_F(PresetRunTest, InlineRunLeavesTheUserFilesAlone) {
  const ProgramRun inlineRun = run({"--profile", "0,0 0.1,0.1 0.2,0.3", "--solo", "--outer"});
  EXPECT_EQ(inlineRun.status, 0) << inlineRun.err;
  // Three profile pairs count like three steps: two new rings of four points, 2 x 4 = 8.
  EXPECT_TRUE(contains(inlineRun.out, "points: 8 added")) << inlineRun.out;
  EXPECT_EQ(fileText(library()), kLibrary);
  // No --no-store was given, so a run with an inline profile has to leave the record unwritten by
  // itself.
  EXPECT_FALSE(std::filesystem::exists(lastUsed()));
}

TEST_F(PresetRunTest, ListsPresetsAndRefusesMissingOnes) {
  const ProgramRun list = runBinary(folder_, {"--list-presets", "--config-dir", config_.string()});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "Wide\nSolo Soft\n");

  const ProgramRun missing = run({"--preset", "Narrow", "-o", folder_.file("out.obj")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(contains(missing.err, "no preset named \"Narrow\"")) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(folder_.file("out.obj")));

  // Another preset file, named on the command line.
  const std::string other = (config_ / "other.cfg").string();
  writeFile(other, "NAME Narrow\nSTEPS 2\n0 0\n0.01 0.01\n");
  const ProgramRun fromFile = run({"--preset", "Narrow", "--preset-file", other});
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_TRUE(contains(fromFile.out, "points: 4 added")) << fromFile.out;

  // That file's presets are listed with --preset-file; one that is not there
  // is an error, not an empty list.
  const auto listFile = [&](const std::string &file) {
    return runBinary(folder_,
                     {"--list-presets", "--config-dir", config_.string(), "--preset-file", file});
  };
  const ProgramRun listOther = listFile(other);
  EXPECT_EQ(listOther.status, 0) << listOther.err;
  EXPECT_EQ(listOther.out, "Narrow\n");
  const ProgramRun listMissing = listFile((config_ / "none.cfg").string());
  EXPECT_EQ(listMissing.status, 2);
  EXPECT_TRUE(contains(listMissing.err, "cannot read the preset file")) << listMissing.err;
  EXPECT_EQ(listMissing.out, "");
}

}  // namespace
