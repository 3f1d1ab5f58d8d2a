// The settings tests' fixture on Windows: each test's per-user folder is the
// application-data folder of this process's view of the registry (see
// cli/windows_user_folder.h), under a fresh temporary folder.
#include <windows.h>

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
#include "support/settings_fixture.h"
#include "windows_user_folder.h"

using namespace edgewright;

std::vector<ShownMessage> shownMessages;
BevelSettings SettingsTest::settings;

namespace {

// A null pointer becomes an empty string, since building a std::string from null is undefined.
void recordError(const char *title, const char *text) {
  shownMessages.push_back({title != nullptr ? title : "", text != nullptr ? text : ""});
}
void ignoreMessage(const char *, const char *) {}

// Only the middle slot records, so shownMessages holds errors and nothing sent through the other
// two slots.
LWMessageFuncs messageFuncs = {ignoreMessage, recordError, ignoreMessage};

// A new folder of the system's temporary folder, with its trailing
// backslash; its path holds no "-".
std::string makeTestFolder() {
  char temp[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof temp, temp);
  // When the buffer is too small the call returns the size it needs, not zero, so both ends are
  // checked before temp is used.
  std::string base = length > 0 && length < sizeof temp ? std::string(temp, length) : ".\\";
  if (base.back() != '\\') base += '\\';
  // The counter lives across calls and the process id is part of the name, so tests and programs
  // running side by side get different folders. A name left by an earlier run moves on to the next
  // number, and any other failure ends the loop with "".
  static unsigned counter = 0;
  for (;;) {
    const std::string folder = base + "ewsettings" + std::to_string(GetCurrentProcessId()) + "_" +
                               std::to_string(counter++) + "\\";
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
  }
}

}  // namespace

void *recordingGlobal(const char *service, int useCode) {
  if (std::strcmp(service, LWMESSAGEFUNCS_GLOBAL) != 0 || useCode == GFUSE_RELEASE) return nullptr;
  return &messageFuncs;
}

bool fileExists(const std::string &path) { return std::filesystem::exists(path); }

// A file that cannot be opened reads as "", the same as an empty one. Binary mode keeps line ends
// as stored, so comparisons are byte for byte.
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
  // The second bound keeps a wrong pointCount from reading past the arrays.
  for (int i = 0; i < s.pointCount && i < kMaxProfilePoints; ++i) {
    std::snprintf(text, sizeof text, "(%g,%g)", s.insets[i], s.shifts[i]);
    summary += text;
  }
  return summary;
}

// The profile has three points: 0 0 is fixed, then second and third, so "0.5 0.5" and "1 1" follow
// it under STEPS 3.
std::string recordText(const std::string &name, const std::string &second, const std::string &third,
                       int esp) {
  return "NAME " + name +
         "\nS_VAR 0\nI_VAR 0\nEDGES 0\nSELFACES 1\nSELBEVELS 0\nSOLOBEVEL 0\n"
         "FACEPOLYSURF << SOURCE >>\nBEVELPOLYSURF << SOURCE >>\nSTEPS 3\n0 0\n" +
         second + "\n" + third + "\nESP " + std::to_string(esp) + "\n";
}

void SettingsTest::SetUp() {
  savedWorkingFolder_ = std::filesystem::current_path().string();
  folder = makeTestFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(folder.find('-'), std::string::npos);
  userFolder = folder + "config\\Quillbrook\\";
  library = userFolder + "EWPresets.cfg";

  rewriteFailStep = 0;
  capturePanelControls = nullptr;
  // Messages and settings are shared by all tests, so both are emptied before setupWith, whose own
  // errors then stay visible to the test.
  shownMessages.clear();
  std::memset(&settings, 0, sizeof settings);
  setupWith((folder + "config").c_str(), nullptr);
}

// The application-data folder becomes xdgConfigHome (home has no part here).
void SettingsTest::setupWith(const char *xdgConfigHome, const char *) {
  std::string error;
  if (xdgConfigHome != nullptr) {
    ASSERT_TRUE(useAppDataFolder(xdgConfigHome, &error)) << error;
  }
  setupFileLocations(recordingGlobal, &settings);
}

void SettingsTest::TearDown() {
  rewriteFailStep = 0;
  // Windows does not remove a process's current folder, so a test that moved into its folder must
  // leave it before remove_all.
  std::filesystem::current_path(savedWorkingFolder_);
  std::string error;
  useAppDataFolder(EW_TEST_CONFIG_HOME, &error);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
