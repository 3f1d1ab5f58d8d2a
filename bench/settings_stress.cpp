// Figures of the settings files under several processes at once:
//   settings_stress [presets N] [kills N]
// "presets": two processes save N different presets each into one library
// at once; how many of the 2N are there afterwards and read back whole.
// "kills": a process storing the last-used record over and over is killed
// (SIGKILL) at a random moment, N times; what the file holds each time and
// whether the next store works and clears what the killed one left.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "modeler_host.h"
#include "host_link/host_access.h"
#include "settings/bevel_settings.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"

using namespace edgewright;
namespace fs = std::filesystem;

namespace {

// Two runs exercise the settings writers from forked processes inside a temporary folder that main
// makes the configuration home. Each child inherits the global `settings` and from then on changes
// only its own copy, so the processes meet only in the files on disk and in the pipes. The point
// (k,k) set by mark ties a record read back to the store that wrote it. Error messages are counted
// instead of shown, so a run can tell whether a store complained.
int shownErrors = 0;
void countError(const char *, const char *) { ++shownErrors; }
void ignoreMessage(const char *, const char *) {}
LWMessageFuncs messages = {ignoreMessage, countError, ignoreMessage};

// Only the message service is answered. A release call and a request for another service both get
// nullptr.
void *countingGlobal(const char *service, int useCode) {
  if (std::strcmp(service, LWMESSAGEFUNCS_GLOBAL) != 0 || useCode == GFUSE_RELEASE) return nullptr;
  return &messages;
}

BevelSettings settings;

std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The settings with a profile that tells the writer apart: (0,0) (k,k).
void mark(int k) {
  settings.pointCount = 2;
  settings.insets[1] = k;
  settings.shifts[1] = k;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Entries of the folder other than the settings files themselves.
int strayEntries(const std::string &folder) {
  int count = 0;
  for (const auto &entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != kPrefsFileName && name != kPresetsFileName && name != kLastUsedFileName) ++count;
  }
  return count;
}

void presets(const std::string &folder, int perProcess) {
  const std::string library = settings.presetsFile;
  std::remove(library.c_str());
  // Nothing is ever written to this pipe. Both children block reading it until the parent closes
  // its ends, and the end of file then starts them together.
  int barrier[2];
  if (pipe(barrier) != 0) return;
  std::vector<pid_t> children;
  for (const char *prefix : {"A", "B"}) {
    const pid_t child = fork();
    if (child == 0) {
      // A child that kept its own copy of the write end would never see the end of file and would
      // wait forever.
      close(barrier[1]);
      char byte;
      // End of file returns 0 and ends the loop; only a failed read, such as one interrupted by a
      // signal, is tried again.
      while (read(barrier[0], &byte, 1) < 0) {
      }
      int failed = 0;
      for (int i = 0; i < perProcess; ++i) {
        mark(i + 1);
        const std::string name = prefix + std::to_string(i);
        failed += replacePreset(library.c_str(), name.c_str(), &settings) == 1 ? 0 : 1;
      }
      // An exit status keeps only eight bits, so without the cap 256 failures would arrive as 0.
      _exit(failed > 255 ? 255 : failed);
    }
    children.push_back(child);
  }
  const auto start = std::chrono::steady_clock::now();
  close(barrier[0]);
  close(barrier[1]);
  int failedStores = 0;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    // A child that did not exit normally has no count to give, so all its stores are taken as
    // failed.
    failedStores += WIFEXITED(status) ? WEXITSTATUS(status) : perProcess;
  }
  const double seconds = secondsSince(start);
  int present = 0;
  for (const char *prefix : {"A", "B"}) {
    for (int i = 0; i < perProcess; ++i) {
      const std::string name = prefix + std::to_string(i);
      BevelSettings loaded = settings;
      // The expected values follow from the name: A5 was stored after mark(6), so it must come
      // back with (6,6).
      if (loadPreset(library.c_str(), name.c_str(), &loaded) == 1 && loaded.pointCount == 2 &&
          loaded.insets[1] == i + 1 && loaded.shifts[1] == i + 1)
        ++present;
    }
  }
  // Counting the NAME lines also reveals a record stored twice, which the lookups by name above
  // would count once.
  int nameLines = 0;
  std::istringstream lines(fileText(library));
  for (std::string line; std::getline(lines, line);) nameLines += line.rfind("NAME ", 0) == 0;
  std::printf(
      "presets: 2 processes x %d presets saved at once in %.2f s: %d of %d in the library and "
      "read back as saved, %d records in the file, %d failed stores, %d stray files\n",
      perProcess, seconds, present, 2 * perProcess, nameLines, failedStores, strayEntries(folder));
}

void kills(const std::string &folder, int rounds) {
  const std::string lastUsed = settings.lastUsedFile;
  // Both possible contents are stored once undisturbed and kept as text, so that after a kill the
  // file can be compared byte for byte with each.
  mark(1);
  replacePreset(lastUsed.c_str(), kLastUsedName, &settings);
  const std::string first = fileText(lastUsed);
  mark(2);
  replacePreset(lastUsed.c_str(), kLastUsedName, &settings);
  const std::string second = fileText(lastUsed);
  std::mt19937 random(static_cast<unsigned>(std::time(nullptr)));
  int whole = 0, leftBehind = 0, nextWorked = 0, clean = 0, storesBeforeKill = 0;
  int counter[2];
  if (pipe(counter) != 0) return;
  for (int round = 0; round < rounds; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      close(counter[0]);
      for (int i = 0;; ++i) {
        // The child alternates between the two reference records, so each store replaces the file
        // with different content.
        mark(1 + i % 2);
        replacePreset(settings.lastUsedFile, kLastUsedName, &settings);
        const char byte = 1;
        if (write(counter[1], &byte, 1) != 1) _exit(1);
      }
    }
    // The delay is in microseconds, from 0.2 to 5 ms after the fork.
    usleep(std::uniform_int_distribution<int>(200, 5000)(random));
    kill(child, SIGKILL);
    // Once the child is reaped it can write no more, so the file and the folder are read in their
    // final state.
    waitpid(child, nullptr, 0);
    const std::string text = fileText(lastUsed);
    whole += text == first || text == second;
    // This counts rounds that left something behind, not the entries found.
    leftBehind += strayEntries(folder) > 0;
    shownErrors = 0;
    mark(1);
    nextWorked += replacePreset(lastUsed.c_str(), kLastUsedName, &settings) == 1 &&
                  shownErrors == 0 && fileText(lastUsed) == first;
    clean += strayEntries(folder) == 0;
  }
  // The parent's own write end must be closed first, or the read loop would never reach the end of
  // file. Bytes written by killed children stay in the pipe, one for each finished store.
  close(counter[1]);
  char buffer[4096];
  ssize_t got;
  while ((got = read(counter[0], buffer, sizeof buffer)) > 0) storesBeforeKill += got;
  std::printf(
      "kills: %d stores killed at a random moment (%d stores finished before them): the file "
      "whole (the old or the new record) %d times; an intermediate file left by the kill %d "
      "times; the next store worked %d times and left no stray file %d times\n",
      rounds, storesBeforeKill, whole, leftBehind, nextWorked, clean);
}

}  // namespace

int main(int argc, char **argv) {
  int presetCount = 200, killCount = 200;
  // Arguments are taken in pairs of word and number; a last word without a number is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "presets") == 0) presetCount = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "kills") == 0) killCount = std::atoi(argv[i + 1]);
  }
  char pattern[] = "/tmp/ewstressXXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string base = pattern;
  // This has to come before setupFileLocations, so that the stores go to the temporary folder and
  // not to the user's own settings.
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  currentRun.global = countingGlobal;
  setupFileLocations(&settings);
  resetSettings(&settings);
  const std::string folder = base + "/" + kSettingsFolderName;
  if (presetCount > 0) presets(folder, presetCount);
  if (killCount > 0) kills(folder, killCount);
  fs::remove_all(base);
  return 0;
}
