// The Windows program as a user runs it: native paths with drive letters,
// backslashes and blanks, the per-user folder of --config-dir, and an output
// file that another program holds open.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/settings_fixture.h"

namespace {

// The folder of this test program, where the build puts edgewright.exe too.
std::string binFolder() {
  char self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  const std::string path(self, length);
  return path.substr(0, path.find_last_of("\\/"));
}

// The full native form of a path (a drive letter and backslashes).
std::string nativePath(const std::string &path) {
  char full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

const std::string kCube = nativePath(std::string(EW_TEST_EXAMPLES_DIR) + "/cube.obj");

// Runs edgewright.exe with the arguments from the folder given; its exit
// status, or -1 when it cannot be started.
int runProgram(const std::vector<std::string> &arguments, const std::string &folder) {
  std::string line = "\"" + binFolder() + "\\edgewright.exe\"";
  for (const std::string &argument : arguments) line += " \"" + argument + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process))
    return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

using WindowsProgramTest = SettingsTest;

TEST_F(WindowsProgramTest, NativePathsWithBlanksAndTheConfigFolder) {
  const std::string out = folder + "Out Folder\\";
  const std::string config = folder + "My Config";
  CreateDirectoryA(out.c_str(), nullptr);
  CreateDirectoryA(config.c_str(), nullptr);
  struct Case {
    const char *name;
    std::vector<std::string> arguments;
    std::string written;  // the file the run must leave
  };
  const Case cases[] = {
      {"drive letter, backslashes and blanks",
       {kCube, "--select-polygons", "2", "--profile", "0,0 0.2,0.1", "-o",
        out + "cube beveled.obj"},
       out + "cube beveled.obj"},
      {"forward slashes, relative to the current folder",
       {kCube, "--profile", "0,0 0.1,0.1", "-o", "Out Folder/relative.obj"},
       out + "relative.obj"},
      {"the per-user folder of --config-dir",
       {kCube, "--profile", "0,0 0.1,0.1", "--store-only", "--config-dir", config},
       config + "\\Quillbrook\\EWLastUsed.cfg"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runProgram(c.arguments, folder), 0);
    EXPECT_TRUE(fileExists(c.written));
  }
}

// An output that another program holds open cannot be replaced: the program
// says so with status 4 and the file and its folder stay as they were.
TEST_F(WindowsProgramTest, AnOutputHeldOpenElsewhereIsLeftAsItWas) {
  const std::string output = folder + "held.obj";
  writeFileText(output, "o kept\n");
  const HANDLE other = CreateFileA(output.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(runProgram({kCube, "--profile", "0,0 0.1,0.1", "-o", output}, folder), 4);
  CloseHandle(other);
  EXPECT_EQ(readFileText(output), "o kept\n");
  size_t entries = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2u) << "held.obj and the folder config, nothing left over";
}

}  // namespace
