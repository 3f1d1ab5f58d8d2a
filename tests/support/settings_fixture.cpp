// The settings tests' temporary folders, recording host global, runs as an
// unprivileged user and helpers. On Windows the per-user folder is the
// registry's application-data folder as this process sees it.
#include "support/settings_fixture.h"

#ifdef _WIN32
#include "support/test_folders.h"
#else
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host_link/host_access.h"
#include "settings/file_rewrite.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"

using namespace edgewright;

// Filled by recordError in whichever process calls it. The child that runAs forks works on its own
// copy, so messages from there reach the parent only as text through the pipe.
std::vector<ShownMessage> shownMessages;
BevelSettings SettingsTest::settings;

namespace {

// A null title or text becomes "", since a std::string must not be built from a null pointer.
void recordError(const char *title, const char *text) {
  shownMessages.push_back({title != nullptr ? title : "", text != nullptr ? text : ""});
}
void ignoreMessage(const char *, const char *) {}

// Only the error slot, the second, records; info and warning messages are dropped.
LWMessageFuncs messageFuncs = {ignoreMessage, recordError, ignoreMessage};

#ifndef _WIN32
// Null and "" differ here: null removes the variable, while "" leaves it set but empty.
void setOrUnset(const char *name, const char *value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}
#endif

}  // namespace

// The table returned is a static object, so a release has nothing to free and gets nullptr, as
// does a request for another service.
void *recordingGlobal(const char *service, int useCode) {
  if (std::strcmp(service, LWMESSAGEFUNCS_GLOBAL) != 0 || useCode == GFUSE_RELEASE) return nullptr;
  return &messageFuncs;
}

#ifndef _WIN32
RunUser runUser() {
  RunUser user;
  user.uid = geteuid();
  user.gid = getegid();
  if (user.uid != 0) return user;
  const passwd *nobody = getpwnam("nobody");
  if (nobody == nullptr) return user;
  const group *nogroup = getgrnam("nogroup");
  user.drop = true;
  user.uid = nobody->pw_uid;
  user.gid = nogroup != nullptr ? nogroup->gr_gid : nobody->pw_gid;
  return user;
}

// The child sends a report through a pipe: the result on the first line, then one line per
// message. A failed pipe gives the default outcome, result -2, and so does a child that ends
// without writing.
StoreOutcome runAs(const RunUser &user, const std::function<int()> &store) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    bool dropped = true;
    if (user.drop) {
      // The order matters: groups and group ID go first, because a process that has given up
      // root's user ID may no longer change them.
      dropped = setgroups(0, nullptr) == 0 && setresgid(user.gid, user.gid, user.gid) == 0 &&
                setresuid(user.uid, user.uid, user.uid) == 0;
    }
    std::string report = "dropped failed\n";
    if (dropped) {
      // The fork copied the parent's messages too; clearing them leaves only those that store
      // shows.
      shownMessages.clear();
      report = std::to_string(store()) + "\n";
      for (const ShownMessage &m : shownMessages) report += m.title + ": " + m.text + "\n";
    }
    const char *bytes = report.data();
    size_t left = report.size();
    // A write may take only part of the bytes, so the loop goes on from where the last one
    // stopped.
    while (left > 0) {
      const ssize_t written = write(channel[1], bytes, left);
      if (written <= 0) break;
      bytes += written;
      left -= static_cast<size_t>(written);
    }
    // _exit skips exit handlers, static destructors and the flushing of stdio buffers copied from
    // the parent, which would otherwise run or print a second time.
    _exit(0);
  }
  // The read below sees the end of the data only once no process holds the write end, so the
  // parent must close its own copy.
  close(channel[1]);
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(channel[0]);
  // The wait comes after reading to the end: a child whose report overfills the pipe blocks until
  // someone reads it.
  int status = 0;
  waitpid(child, &status, 0);
  StoreOutcome outcome;
  size_t start = 0;
  // With "0\nA: b\n" the first newline is at 1, so line "0" becomes the result and start moves to
  // 2; the next is at 6 and gives the message "A: b". A message that itself holds a newline
  // arrives as two entries.
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    const std::string line = text.substr(start, end - start);
    if (start == 0) {
      outcome.result = line == "dropped failed" ? -3 : std::stoi(line);
    } else {
      outcome.messages.push_back(line);
    }
    start = end + 1;
  }
  return outcome;
}

void chownTree(const std::string &folder, uid_t uid, gid_t gid) {
  // The iterator yields only what lies inside the folder, so the folder itself is changed
  // separately.
  lchown(folder.c_str(), uid, gid);
  for (const auto &item : std::filesystem::recursive_directory_iterator(folder)) {
    lchown(item.path().string().c_str(), uid, gid);
  }
}
#endif

bool fileExists(const std::string &path) { return std::filesystem::exists(path); }

std::string readFileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFileText(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string settingsSummary(const BevelSettings &s) {
  char text[1024];
  std::snprintf(text, sizeof text, "e%d f%d b%d s%d esp%d face=[%s] bevel=[%s] vars=%g,%g ",
                s.edges, s.selectFaces, s.selectBevels, s.soloBevel, s.esp, s.faceSurface,
                s.bevelSurface, s.shiftVar, s.insetVar);
  std::string summary = text;
  // The second bound keeps the reads inside the arrays when pointCount is larger than they are.
  for (int i = 0; i < s.pointCount && i < kMaxProfilePoints; ++i) {
    std::snprintf(text, sizeof text, "(%g,%g)", s.insets[i], s.shifts[i]);
    summary += text;
  }
  return summary;
}

// second and third are whole step lines such as "0.1 0.1"; the first step is always "0 0".
std::string recordText(const std::string &name, const std::string &second, const std::string &third,
                       int esp) {
  return "NAME " + name +
         "\nS_VAR 0\nI_VAR 0\nEDGES 0\nSELFACES 1\nSELBEVELS 0\nSOLOBEVEL 0\n"
         "FACEPOLYSURF << SOURCE >>\nBEVELPOLYSURF << SOURCE >>\nSTEPS 3\n0 0\n" +
         second + "\n" + third + "\nESP " + std::to_string(esp) + "\n";
}

#ifdef _WIN32
void SettingsTest::SetUp() {
  savedWorkingFolder_ = std::filesystem::current_path().string();
  folder = makeTempFolder("ewsettings");
  ASSERT_FALSE(folder.empty());
  folder += "\\";
  ASSERT_EQ(folder.find('-'), std::string::npos);
  userFolder = folder + "config\\Quillbrook\\";
  library = userFolder + "EWPresets.cfg";

  shownMessages.clear();
  currentRun.global = recordingGlobal;  // the messages of the settings files go to the record
  // settings is static and keeps the previous test's values, so it is zeroed before setupWith
  // fills it.
  std::memset(&settings, 0, sizeof settings);
  setupWith((folder + "config").c_str(), nullptr);
}

// The application-data folder becomes xdgConfigHome (home has no part here).
void SettingsTest::setupWith(const char *xdgConfigHome, const char *) {
  // Null leaves the application-data folder as it is.
  if (xdgConfigHome != nullptr) {
    ASSERT_TRUE(pointUserFolderAt(xdgConfigHome));
  }
  setupFileLocations(&settings);
}

void SettingsTest::TearDown() {
  currentRun.global = nullptr;
  // Windows does not remove a folder that is a process's working folder, so the process leaves it
  // before the removal.
  std::filesystem::current_path(savedWorkingFolder_);
  pointUserFolderAt(EW_TEST_CONFIG_HOME);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
#else
void SettingsTest::SetUp() {
  // The old values are saved ahead of the assertions because TearDown runs even when SetUp fails.
  // They are copied into strings, as later setenv calls may invalidate getenv's pointers.
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  const char *home = std::getenv("HOME");
  hadXdg_ = xdg != nullptr;
  hadHome_ = home != nullptr;
  savedXdg_ = xdg != nullptr ? xdg : "";
  savedHome_ = home != nullptr ? home : "";
  savedWorkingFolder_ = std::filesystem::current_path().string();

  // A writable array, because mkdtemp puts the final name in place of the X's.
  char pattern[] = "/tmp/ewsettingsXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder = std::string(pattern) + "/";
  ASSERT_EQ(folder.find('-'), std::string::npos);
  userFolder = folder + "config/Quillbrook/";
  library = userFolder + "EWPresets.cfg";

  shownMessages.clear();
  currentRun.global = recordingGlobal;  // the messages of the settings files go to the record
  std::memset(&settings, 0, sizeof settings);
  setupWith((folder + "config").c_str(), savedHome_.c_str());
}

void SettingsTest::setupWith(const char *xdgConfigHome, const char *home) {
  setOrUnset("XDG_CONFIG_HOME", xdgConfigHome);
  setOrUnset("HOME", home);
  setupFileLocations(&settings);
}

void SettingsTest::TearDown() {
  currentRun.global = nullptr;
  std::filesystem::current_path(savedWorkingFolder_);
  // The flags tell a variable that was unset from one that was empty, so each returns to its exact
  // former state.
  setOrUnset("XDG_CONFIG_HOME", hadXdg_ ? savedXdg_.c_str() : nullptr);
  setOrUnset("HOME", hadHome_ ? savedHome_.c_str() : nullptr);
  // With an error code, a failed removal does not throw out of TearDown.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
#endif
