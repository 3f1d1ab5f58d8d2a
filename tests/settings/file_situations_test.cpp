// The user's files in the situations a user sets up (a read-only file or
// folder, links, a device, a folder too long for the paths) against every
// store: what the user is shown and which files change. When the tests run
// as root, each store runs in a child process as the unprivileged user
// "nobody", so that the permissions bind as they do for a user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "settings/file_rewrite.h"
#include "support/rewrite_fault.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "support/settings_fixture.h"

using namespace edgewright;
namespace fs = std::filesystem;

namespace {

// One entry of a folder as the user would look at it.
struct Entry {
  bool link = false;
  std::string content;  // a link's target, a file's bytes
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  nlink_t links = 0;
};

std::map<std::string, Entry> snapshot(const std::string &folder) {
  std::map<std::string, Entry> entries;
  for (const auto &item : fs::recursive_directory_iterator(folder)) {
    const std::string path = item.path().string();
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) continue;
    Entry entry;
    entry.link = S_ISLNK(info.st_mode);
    entry.inode = info.st_ino;
    entry.mode = info.st_mode;
    entry.owner = info.st_uid;
    entry.links = info.st_nlink;
    if (entry.link) {
      entry.content = fs::read_symlink(item.path()).string();
    } else if (S_ISREG(info.st_mode)) {
      entry.content = readFileText(path);
    }
    entries[path] = entry;
  }
  return entries;
}

enum class Target { kLastUsed, kPrefs, kLibrary };

struct Store {
  const char *label;
  Target target;
  std::function<int(BevelSettings *)> run;
  // The message of a failure on path for the reason.
  std::function<std::string(const std::string &path, const std::string &reason)> failure;
  // What the file holds once the store is done.
  std::string mark;
};

const Store kStores[] = {
    {"store last-used", Target::kLastUsed,
     [](BevelSettings *s) { return replacePreset(s->lastUsedFile, kLastUsedName, s); },
     [](const std::string &path, const std::string &reason) {
       return "Edgewright Error: replacePreset() - Unable to store the preset \"<< LAST USED >>\" "
              "in " +
              path + ": " + reason;
     },
     "NAME << LAST USED >>\nS_VAR 0\n"},
    {"save preferences", Target::kPrefs,
     [](BevelSettings *s) {
       savePrefs(*s, s->prefsFile);
       return -1;
     },
     [](const std::string &path, const std::string &) {
       return "Edgewright Error: savePrefs() - Unable to open the Prefs file: " + path;
     },
     "\nMINGRIDPIX 25.000000\n"},
    {"delete", Target::kLibrary, [](BevelSettings *s) { return deletePreset(s->presetsFile, "A"); },
     [](const std::string &path, const std::string &reason) {
       return "Edgewright Error: deletePreset() - Unable to remove the preset \"A\" from " + path +
              ": " + reason;
     },
     "NAME B\n"},
    {"append", Target::kLibrary,
     [](BevelSettings *s) { return appendPreset(s->presetsFile, "New", s); },
     [](const std::string &path, const std::string &reason) {
       return "Edgewright Error: appendPreset() - Unable to store the preset \"New\" in " + path +
              ": " + reason;
     },
     "NAME New\n"},
};

class FileSituationsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    user = runUser();
    targets = folder + "targets/";
    fs::create_directories(targets);
    lastUsed = userFolder + "EWLastUsed.cfg";
    prefs = userFolder + "EWPrefs.cfg";
  }

  // Writes the three files as a user has them (paths may be changed by a
  // row before), hands the folder to the user the stores run as, and makes
  // it reachable.
  void writeUserFiles(const std::string &lastUsedPath, const std::string &prefsPath,
                      const std::string &libraryPath) {
    writeFileText(lastUsedPath, recordText(kLastUsedName, "1 1", "2 2"));
    writeFileText(prefsPath, "SNAP 1\nUSETABLET 1\n");
    writeFileText(libraryPath, recordText("A", "1 1", "2 2") + recordText("B", "3 3", "4 4"));
  }

  void handOver() {
    if (user.drop) chownTree(folder, user.uid, user.gid);
    chmod(folder.c_str(), 0755);
  }

  // Runs the store as the user after the run's own setup, with the file of
  // the store's target at path when given.
  StoreOutcome runStore(const Store &store, const std::string &path,
                        const char *configHome = nullptr) {
    const std::string config = configHome != nullptr ? configHome : folder + "config";
    return runAs(user, [&] {
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      setupFileLocations(&settings);
      resetSettings(&settings);
      if (!path.empty()) {
        char *field = store.target == Target::kLastUsed ? settings.lastUsedFile
                      : store.target == Target::kPrefs  ? settings.prefsFile
                                                        : settings.presetsFile;
        copyToField(field, kTextFieldSize, path.c_str());
      }
      return store.run(&settings);
    });
  }

  std::string pathOf(Target target) const {
    return target == Target::kLastUsed ? lastUsed : target == Target::kPrefs ? prefs : library;
  }

  RunUser user;
  std::string targets;  // files the links lead to
  std::string lastUsed, prefs;
};

// Every entry of before is in after unchanged, except those named in changed,
// whose content now holds mark and whose mode and owner are kept.
void expectOnlyChanged(const std::map<std::string, Entry> &before,
                       const std::map<std::string, Entry> &after,
                       const std::vector<std::string> &changed, const std::string &mark,
                       bool sameInode) {
  EXPECT_EQ(before.size(), after.size()) << "a file was left behind or removed";
  for (const auto &[path, was] : before) {
    SCOPED_TRACE(path);
    const auto now = after.find(path);
    ASSERT_NE(now, after.end());
    const Entry &is = now->second;
    EXPECT_EQ(is.link, was.link);
    EXPECT_EQ(is.mode, was.mode);
    EXPECT_EQ(is.owner, was.owner);
    EXPECT_EQ(is.links, was.links);
    const bool expectChange = std::find(changed.begin(), changed.end(), path) != changed.end();
    if (expectChange) {
      EXPECT_NE(is.content, was.content);
      EXPECT_NE(is.content.find(mark), std::string::npos) << is.content;
      if (sameInode) {
        EXPECT_EQ(is.inode, was.inode);
      }
    } else {
      EXPECT_EQ(is.content, was.content);
      EXPECT_EQ(is.inode, was.inode);
    }
  }
}

std::string messagesText(const StoreOutcome &outcome) {
  std::string text;
  for (const std::string &m : outcome.messages) text += m + "\n";
  return text;
}

TEST_F(FileSituationsTest, ReadOnlyFilesAreNeverReplaced) {
  if (geteuid() == 0 && !user.drop) GTEST_SKIP() << "no unprivileged user to run the stores as";
  for (const Store &store : kStores) {
    SCOPED_TRACE(store.label);
    writeUserFiles(lastUsed, prefs, library);
    handOver();
    chmod(pathOf(store.target).c_str(), 0444);
    const auto before = snapshot(folder);
    const StoreOutcome outcome = runStore(store, "");
    EXPECT_EQ(outcome.result, store.target == Target::kPrefs ? -1 : 0);
    EXPECT_EQ(messagesText(outcome),
              store.failure(pathOf(store.target), "Permission denied") + "\n");
    expectOnlyChanged(before, snapshot(folder), {}, "", false);
    chmod(pathOf(store.target).c_str(), 0644);
  }
}

TEST_F(FileSituationsTest, AReadOnlyFolderIsWrittenInPlaceAndNewFilesFailAloud) {
  if (geteuid() == 0 && !user.drop) GTEST_SKIP() << "no unprivileged user to run the stores as";
  for (const bool missing : {false, true}) {
    for (const Store &store : kStores) {
      SCOPED_TRACE(std::string(store.label) + (missing ? ", file missing" : ""));
      if (missing && store.target == Target::kPrefs) continue;  // the run itself creates it
      chmod(userFolder.c_str(), 0755);
      writeUserFiles(lastUsed, prefs, library);
      if (missing) std::remove(pathOf(store.target).c_str());
      chmod(pathOf(store.target).c_str(), 0640);  // a mode of the user's own
      handOver();
      chmod(userFolder.c_str(), 0555);
      const auto before = snapshot(folder);
      const StoreOutcome outcome = runStore(store, "");
      if (!missing) {
        EXPECT_EQ(outcome.result, store.target == Target::kPrefs ? -1 : 1);
        EXPECT_EQ(messagesText(outcome), "");
        expectOnlyChanged(before, snapshot(folder), {pathOf(store.target)}, store.mark, true);
      } else if (store.label == std::string("delete")) {
        // Nothing to remove from a file that is not there.
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(messagesText(outcome), "");
        expectOnlyChanged(before, snapshot(folder), {}, "", false);
      } else {
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(messagesText(outcome),
                  store.failure(pathOf(store.target), "Permission denied") + "\n");
        expectOnlyChanged(before, snapshot(folder), {}, "", false);
      }
      chmod(userFolder.c_str(), 0755);
    }
  }
}

// A rewrite in place that fails at any step is told; up to the flush the
// file is as it was, after it the new content may already be in it.
TEST_F(FileSituationsTest, AFailureInPlaceIsTold) {
  if (geteuid() == 0 && !user.drop) GTEST_SKIP() << "no unprivileged user to run the stores as";
  const Store &remove = kStores[2];
  ASSERT_STREQ(remove.label, "delete");
  writeUserFiles(lastUsed, prefs, library);
  const std::string original = readFileText(library);
  handOver();
  chmod(userFolder.c_str(), 0555);
  const std::string path = library;
  const int steps = runAs(user, [&] {
                      return deletePreset(path.c_str(), "A") == 1 ? rewriteStepCount : -1;
                    }).result;
  writeFileText(library, original);  // the file itself stays writable
  ASSERT_GE(steps, 6);               // open, a write, flush, sync, close, rename
  for (int step = 1; step <= steps; ++step) {
    SCOPED_TRACE(step);
    const StoreOutcome outcome = runAs(user, [&] {
      rewriteFailStep = step;
      return deletePreset(path.c_str(), "A");
    });
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(messagesText(outcome), remove.failure(library, "Input/output error") + "\n");
    if (step <= steps - 3) {
      EXPECT_EQ(readFileText(library), original);
    }
    writeFileText(library, original);
  }
  chmod(userFolder.c_str(), 0755);
  EXPECT_EQ(std::distance(fs::directory_iterator(userFolder), fs::directory_iterator()), 3);
}

TEST_F(FileSituationsTest, LinksStayLinksAndHardLinksKeepSharingTheFile) {
  for (const bool hard : {false, true}) {
    for (const Store &store : kStores) {
      SCOPED_TRACE(std::string(store.label) + (hard ? ", hard link" : ", symbolic link"));
      fs::remove_all(targets);
      fs::create_directories(targets);
      const std::string target = targets + "real.cfg";
      writeUserFiles(lastUsed, prefs, library);
      std::remove(pathOf(store.target).c_str());
      writeUserFiles(store.target == Target::kLastUsed ? target : targets + "x1",
                     store.target == Target::kPrefs ? target : targets + "x2",
                     store.target == Target::kLibrary ? target : targets + "x3");
      chmod(target.c_str(), 0640);
      if (hard) {
        ASSERT_EQ(link(target.c_str(), pathOf(store.target).c_str()), 0);
      } else {
        // A relative link, taken from the folder of the link.
        ASSERT_EQ(symlink("../../targets/real.cfg", pathOf(store.target).c_str()), 0);
      }
      handOver();
      const auto before = snapshot(folder);
      const StoreOutcome outcome = runStore(store, "");
      EXPECT_EQ(outcome.result, store.target == Target::kPrefs ? -1 : 1);
      EXPECT_EQ(messagesText(outcome), "");
      std::vector<std::string> changed = {target};
      if (hard) changed.push_back(pathOf(store.target));
      expectOnlyChanged(before, snapshot(folder), changed, store.mark, hard);
    }
  }
}

TEST_F(FileSituationsTest, ADeviceIsNeitherReadNorReplaced) {
  for (const Store &store : kStores) {
    SCOPED_TRACE(store.label);
    writeUserFiles(lastUsed, prefs, library);
    handOver();
    const auto before = snapshot(folder);
    const StoreOutcome outcome = runStore(store, "/dev/zero");
    EXPECT_EQ(outcome.result, store.target == Target::kPrefs ? -1 : 0);
    EXPECT_EQ(messagesText(outcome), store.failure("/dev/zero", "not a regular file") + "\n");
    expectOnlyChanged(before, snapshot(folder), {}, "", false);
    struct stat device;
    ASSERT_EQ(stat("/dev/zero", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
  }
  // Nothing is read from it, and a load does not hang.
  EXPECT_EQ(loadPreset("/dev/zero", "A", &settings), 0);
}

TEST_F(FileSituationsTest, AFolderTooLongForThePathsTouchesNoFile) {
  // Files where the bare names would lead, in the current folder.
  writeUserFiles(folder + "EWLastUsed.cfg", folder + "EWPrefs.cfg", folder + "EWPresets.cfg");
  handOver();
  ASSERT_EQ(chdir(folder.c_str()), 0);
  const std::string tooLong = folder + std::string(240, 'x');
  for (const Store &store : kStores) {
    SCOPED_TRACE(store.label);
    const auto before = snapshot(folder);
    const StoreOutcome outcome = runStore(store, "", tooLong.c_str());
    EXPECT_EQ(outcome.result, store.target == Target::kPrefs ? -1 : 0);
    EXPECT_EQ(messagesText(outcome),
              "Edgewright Error: userSettingsFolder() - The settings folder path is too long, so "
              "no settings file is read or written: " +
                  tooLong + "/Quillbrook/\n");
    expectOnlyChanged(before, snapshot(folder), {}, "", false);
    EXPECT_FALSE(fs::exists(tooLong));
  }
}

// A file of another user that this user may write is rewritten in place, so
// that it keeps its owner; as root a rewrite keeps the owner of a user's file.
TEST_F(FileSituationsTest, TheOwnerOfARewrittenFileIsKept) {
  if (!user.drop) GTEST_SKIP() << "needs root to give the file another owner";
  for (const Store &store : kStores) {
    SCOPED_TRACE(store.label);
    writeUserFiles(lastUsed, prefs, library);
    handOver();
    const std::string path = pathOf(store.target);
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const auto before = snapshot(folder);
    const StoreOutcome outcome = runStore(store, "");
    EXPECT_EQ(outcome.result, store.target == Target::kPrefs ? -1 : 1);
    EXPECT_EQ(messagesText(outcome), "");
    expectOnlyChanged(before, snapshot(folder), {path}, store.mark, true);

    // Root rewriting the user's file through the intermediate file.
    writeUserFiles(lastUsed, prefs, library);
    handOver();
    chmod(path.c_str(), 0604);
    const auto userBefore = snapshot(folder);
    shownMessages.clear();
    setupFileLocations(&settings);
    resetSettings(&settings);
    store.run(&settings);
    EXPECT_TRUE(shownMessages.empty());
    expectOnlyChanged(userBefore, snapshot(folder), {path}, store.mark, false);
  }
}

}  // namespace
