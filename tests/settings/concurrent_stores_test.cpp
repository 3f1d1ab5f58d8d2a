// Several processes storing into one settings folder at once, and a store
// killed part way: every store succeeds, no change is lost, every file holds
// whole records and no intermediate file is left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "support/settings_fixture.h"

namespace fs = std::filesystem;

namespace {

// Starts one child process per job, all held at a barrier until every one
// has started, and gives the number of children that exited with 0. A job
// returns 0 when every store it made succeeded.
int runTogether(const std::vector<std::function<int()>> &jobs) {
  int barrier[2];
  if (pipe(barrier) != 0) return -1;
  std::vector<pid_t> children;
  for (const auto &job : jobs) {
    const pid_t child = fork();
    if (child == 0) {
      close(barrier[1]);
      char byte;
      while (read(barrier[0], &byte, 1) < 0) {
      }
      _exit(job());
    }
    children.push_back(child);
  }
  close(barrier[0]);
  close(barrier[1]);  // every child now reads the end of the file and starts
  int succeeded = 0;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  return succeeded;
}

std::vector<std::string> folderEntries(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> namesIn(const std::string &file) {
  std::vector<std::string> names;
  int count = 0;
  static BevelSettings table;
  listPresets(file.c_str(), &count, table.presetNames);
  for (int i = 0; i + 1 < count; ++i) names.push_back(table.presetNames[i]);
  return names;
}

class ConcurrentStoresTest : public SettingsTest {
 protected:
  // The settings with a profile that tells the writer apart: (0,0) (k,k).
  static void markSettings(int k) {
    settings.pointCount = 2;
    settings.insets[1] = k;
    settings.shifts[1] = k;
  }
};

TEST_F(ConcurrentStoresTest, RunsStartedTogetherAllStoreTheLastUsedRecordWhole) {
  const std::string lastUsed = settings.lastUsedFile;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::function<int()>> jobs;
    for (int k = 1; k <= 12; ++k) {
      jobs.push_back([k] {
        markSettings(k);
        int failed = 0;
        for (int i = 0; i < 5; ++i)
          failed += replacePreset(settings.lastUsedFile, kLastUsedName, &settings) == 1 ? 0 : 1;
        savePrefs(settings, settings.prefsFile);
        return failed + static_cast<int>(shownMessages.size());
      });
    }
    ASSERT_EQ(runTogether(jobs), 12) << "round " << round;
    const std::string text = readFileText(lastUsed);
    EXPECT_EQ(namesIn(lastUsed), std::vector<std::string>{kLastUsedName}) << text;
    BevelSettings loaded = settings;
    EXPECT_EQ(loadPreset(lastUsed.c_str(), kLastUsedName, &loaded), 1);
    EXPECT_EQ(loaded.pointCount, 2);
    EXPECT_EQ(loaded.insets[1], loaded.shifts[1]);
    EXPECT_EQ(folderEntries(userFolder),
              (std::vector<std::string>{"EWLastUsed.cfg", "EWPrefs.cfg"}));
  }
}

TEST_F(ConcurrentStoresTest, TwoProcessesSavingPresetsIntoOneLibraryLoseNone) {
  std::vector<std::function<int()>> jobs;
  for (const char *prefix : {"A", "B"}) {
    jobs.push_back([prefix, this] {
      int failed = 0;
      for (int i = 0; i < 60; ++i) {
        markSettings(i + 1);
        const std::string name = std::string(prefix) + std::to_string(i);
        failed += replacePreset(library.c_str(), name.c_str(), &settings) == 1 ? 0 : 1;
      }
      return failed;
    });
  }
  ASSERT_EQ(runTogether(jobs), 2);
  const std::vector<std::string> names = namesIn(library);
  EXPECT_EQ(names.size(), 120u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 120u);
  for (const std::string &name : names) {
    BevelSettings loaded = settings;
    const int stored = std::stoi(name.substr(1)) + 1;
    ASSERT_EQ(loadPreset(library.c_str(), name.c_str(), &loaded), 1) << name;
    EXPECT_EQ(loaded.insets[1], stored) << name;
  }
  EXPECT_EQ(folderEntries(userFolder), (std::vector<std::string>{"EWPrefs.cfg", "EWPresets.cfg"}));
}

// The file a store is killed in holds the old or the new record, and the
// next store in the folder works and clears what the killed one left.
TEST_F(ConcurrentStoresTest, AStoreKilledAtAnyMomentLeavesTheOldOrTheNewRecord) {
  const std::string lastUsed = settings.lastUsedFile;
  markSettings(1);
  ASSERT_EQ(replacePreset(lastUsed.c_str(), kLastUsedName, &settings), 1);
  const std::string first = readFileText(lastUsed);
  markSettings(2);
  ASSERT_EQ(replacePreset(lastUsed.c_str(), kLastUsedName, &settings), 1);
  const std::string second = readFileText(lastUsed);
  std::mt19937 random(20);
  for (int round = 0; round < 25; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      for (int i = 0;; ++i) {
        markSettings(1 + i % 2);
        replacePreset(settings.lastUsedFile, kLastUsedName, &settings);
      }
    }
    usleep(std::uniform_int_distribution<int>(0, 3000)(random));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string text = readFileText(lastUsed);
    ASSERT_TRUE(text == first || text == second) << "round " << round << ":\n" << text;
    shownMessages.clear();
    markSettings(1);
    ASSERT_EQ(replacePreset(lastUsed.c_str(), kLastUsedName, &settings), 1);
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(folderEntries(userFolder),
              (std::vector<std::string>{"EWLastUsed.cfg", "EWPrefs.cfg"}));
  }
}

}  // namespace
