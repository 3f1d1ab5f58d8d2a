// The user's files through the program: a store that fails is told and
// fails the run, a folder the user cannot write is written in place, the
// program's own preset check reads the files as the command does, and a
// record that cannot be used is refused by both. Runs that depend on
// permissions run as "nobody" (setpriv) when the tests run as root.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "program_runner.h"
#include "temp_folder.h"

namespace {

const char *kLibrary =
    "NAME Wide\n"
    "S_VAR 0\nI_VAR 0\nEDGES 0\nSELFACES 1\nSELBEVELS 0\nSOLOBEVEL 0\n"
    "FACEPOLYSURF << SOURCE >>\nBEVELPOLYSURF << SOURCE >>\n"
    "STEPS 3\n0 0 0.25 0.1 0.3 0.3\n"
    "ESP 0\n"
    "NAME Bad Steps\nSTEPS 3\n0 0\n0.1 0.1\n"
    "NAME Bad Number\nS_VAR nan\nSTEPS 2\n0 0\n0.1 0.1\n";

const char *kLastUsed = "NAME << LAST USED >>\nSTEPS 2\n0 0\n0.05 0.05\n";

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

class UserFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ewuserfilesXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    config_ = pattern;
    userFolder_ = (config_ / "Quillbrook").string() + "/";
    std::filesystem::create_directories(userFolder_);
    writeFile(library(), kLibrary);
    writeFile(lastUsed(), kLastUsed);
    writeFile(prefs(), "SNAP 0\n");
  }
  void TearDown() override {
    chmod(userFolder_.c_str(), 0755);
    std::filesystem::remove_all(config_);
    for (const auto &[name, value] : savedEnvironment_) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
  }

  std::string library() const { return userFolder_ + "EWPresets.cfg"; }
  std::string lastUsed() const { return userFolder_ + "EWLastUsed.cfg"; }
  std::string prefs() const { return userFolder_ + "EWPrefs.cfg"; }

  ProgramRun run(std::vector<std::string> args, const std::string &prefix = "") {
    args.insert(args.begin(), {examplePath("quad.obj"), "--config-dir", config_.string()});
    return runBinary(folder_, args, prefix);
  }

  // The prefix that runs the program as an unprivileged user when the tests
  // run as root, after giving that user the per-user folder; "" otherwise.
  // False when root has no such user.
  bool asUser(std::string *prefix) {
    prefix->clear();
    if (geteuid() != 0) return true;
    const passwd *nobody = getpwnam("nobody");
    if (nobody == nullptr) return false;
    std::error_code ignored;
    for (const auto &item : std::filesystem::recursive_directory_iterator(config_))
      lchown(item.path().c_str(), nobody->pw_uid, nobody->pw_gid);
    lchown(config_.c_str(), nobody->pw_uid, nobody->pw_gid);
    chmod(config_.c_str(), 0755);
    // The build and the examples may lie in a folder that user cannot
    // reach: it runs copies of the program, the module and the example.
    const std::filesystem::path copies = config_ / "programs";
    std::filesystem::create_directories(copies);
    for (const char *name : {"edgewright", "edgewright.so"})
      std::filesystem::copy_file(binPath(name), copies / name);
    std::filesystem::copy_file(examplePath("quad.obj"), copies / "quad.obj");
    for (const char *name : {"EW_BIN_DIR", "EW_EXAMPLES_DIR"}) {
      const char *value = std::getenv(name);
      savedEnvironment_.emplace_back(name, value != nullptr ? value : "");
      setenv(name, copies.c_str(), 1);
    }
    *prefix =
        "setpriv --reuid=nobody --regid=" + std::to_string(nobody->pw_gid) + " --clear-groups env";
    return true;
  }

  std::filesystem::path config_;
  std::string userFolder_;
  std::vector<std::pair<std::string, std::string>> savedEnvironment_;  // "" when unset
  TempFolder folder_;
};

TEST_F(UserFilesTest, AFailedLastUsedStoreIsToldAndFailsTheRun) {
  std::string prefix;
  if (!asUser(&prefix)) GTEST_SKIP() << "no unprivileged user to run as";
  ASSERT_EQ(chmod(lastUsed().c_str(), 0444), 0);
  for (const char *args : {"lo Wide", "p Wide"}) {
    SCOPED_TRACE(args);
    const ProgramRun stored = run({"--args", args, "-o", folder_.file("out.obj")}, prefix);
    EXPECT_EQ(stored.status, 1) << stored.out << stored.err;
    EXPECT_TRUE(contains(stored.out,
                         "Edgewright Error: replacePreset() - Unable to store the "
                         "preset \"<< LAST USED >>\" in " +
                             lastUsed() + ": Permission denied"))
        << stored.out;
    EXPECT_EQ(fileText(lastUsed()), kLastUsed);
    EXPECT_FALSE(std::filesystem::exists(folder_.file("out.obj")));
  }
}

TEST_F(UserFilesTest, AFolderTheUserCannotWriteIsWrittenInPlace) {
  std::string prefix;
  if (!asUser(&prefix)) GTEST_SKIP() << "no unprivileged user to run as";
  ASSERT_EQ(chmod(userFolder_.c_str(), 0555), 0);
  const ProgramRun stored = run({"--args", "lo Wide"}, prefix);
  EXPECT_EQ(stored.status, 0) << stored.out << stored.err;
  EXPECT_TRUE(contains(fileText(lastUsed()), "STEPS 3\n0 0\n0.25 0.1\n0.3 0.3\n"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(userFolder_),
                          std::filesystem::directory_iterator()),
            3);

  // A file the run would have to create there cannot be: told, status 1.
  chmod(userFolder_.c_str(), 0755);
  std::remove(lastUsed().c_str());
  chmod(userFolder_.c_str(), 0555);
  const ProgramRun created = run({"--args", "lo Wide"}, prefix);
  EXPECT_EQ(created.status, 1) << created.out << created.err;
  EXPECT_TRUE(contains(created.out, "Edgewright Error: replacePreset()")) << created.out;
}

// A record that cannot be used is not loaded: the command says so and gives
// the not-found code (the panel, cancelled here), so nothing is built or
// stored; the program's own check refuses it before the run.
TEST_F(UserFilesTest, ARecordThatCannotBeUsedIsRefused) {
  for (const char *preset : {"Bad Steps", "Bad Number"}) {
    SCOPED_TRACE(preset);
    const ProgramRun viaArgs = run({"--args", std::string("p ") + preset});
    EXPECT_EQ(viaArgs.status, 1) << viaArgs.out << viaArgs.err;
    EXPECT_TRUE(
        contains(viaArgs.out, std::string("Edgewright Error: loadPreset() - The preset \"") +
                                  preset + "\" in " + library() + " cannot be read: "))
        << viaArgs.out;
    EXPECT_TRUE(contains(viaArgs.out, "points: 0 added, 0 removed; polygons: 0 added"));
    EXPECT_EQ(fileText(lastUsed()), kLastUsed);

    const ProgramRun viaOption = run({"--preset", preset});
    EXPECT_EQ(viaOption.status, 2) << viaOption.err;
    EXPECT_TRUE(contains(viaOption.err, "cannot be read")) << viaOption.err;
    EXPECT_EQ(fileText(lastUsed()), kLastUsed);
  }
}

// --preset and --args "p ..." find the same preset, whatever the
// preferences file holds.
TEST_F(UserFilesTest, ThePresetCheckReadsThePreferencesAsTheCommandDoes) {
  const std::string other = (config_ / "other.cfg").string();
  writeFile(other, "NAME Narrow\nSTEPS 2\n0 0\n0.01 0.01\n");
  const struct {
    const char *label;
    std::string prefsText;
    const char *preset;
  } cases[] = {
      {"PRESETSFILE after spaces", "SNAP 0\n   PRESETSFILE " + other + "\n", "Narrow"},
      {"PRESETSFILE with CR LF", "SNAP 0\r\nPRESETSFILE " + other + "\r\n", "Narrow"},
      {"PRESETSFILE too long: the default library", "PRESETSFILE /" + std::string(300, 'p') + "\n",
       "Wide"},
      {"PRESETSFILE of 255 characters: refused", "PRESETSFILE /" + std::string(254, 'p') + "\n",
       "Wide"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    writeFile(prefs(), c.prefsText);
    const ProgramRun viaOption = run({"--preset", c.preset, "--no-store"});
    writeFile(prefs(), c.prefsText);
    const ProgramRun viaArgs = run({"--args", std::string("p ") + c.preset + "-ns"});
    EXPECT_EQ(viaOption.status, viaArgs.status) << viaOption.err << viaArgs.out;
    EXPECT_EQ(viaOption.out, viaArgs.out);
    EXPECT_TRUE(contains(viaArgs.out, "polygons: ")) << viaArgs.out;
    EXPECT_FALSE(contains(viaArgs.out, "polygons: 0 added")) << viaArgs.out;
  }
}

}  // namespace
