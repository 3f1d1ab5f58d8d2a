// The preferences file "EWPrefs.cfg", the per-user folder and the paths of
// the three files.
#include "settings/preferences.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host_link/host_access.h"
#include "settings/file_rewrite.h"
#include "settings/input_file.h"
#include "settings/number_locale.h"
#include "settings/text_lines.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace edgewright {

namespace {

constexpr int kMinWidth = 250;
constexpr int kMaxWidth = 2000;
constexpr int kMinHeight = 330;
constexpr int kMaxHeight = 1500;
constexpr int kMaxOpenglStep = 3;
constexpr const char *kFolderTooLong =
    "userSettingsFolder() - The settings folder path is too long, so no settings file is read "
    "or written: %s";

// Reads up to four ints as "%d %d %d %d" does, storing each one read, then
// brings all four within the bounds.
void readSizeSteps(const char *text, int *steps, int low, int high) {
  const char *cursor = text;
  for (int i = 0; i < 4 && readInt(cursor, &steps[i], &cursor); ++i) {
  }
  for (int i = 0; i < 4; ++i) steps[i] = std::clamp(steps[i], low, high);
}

// Stores one line of the preferences file. Of a line longer than the read
// buffer only a one-word value that lies whole before the cut is read: a cut
// value would not be the one written.
void storePrefsLine(const char *line, bool longLine, BevelSettings *settings) {
  TextWord key;
  if (!firstWord(line, " ", &key)) return;
  const char *value = key.rest;
  if (wordIs(key, "PRESETSFILE")) {
    const size_t length = lengthToNewline(value);
    if (length == 0) return;
    char path[kLineBufferSize];
    std::memcpy(path, value, length);
    path[length] = '\0';
    if (longLine) {
      showSettingsError("loadPrefs() - The preset file path is too long: %s...", path);
    } else if (acceptPath("loadPrefs()", path, kTextFieldSize)) {
      copyToField(settings->presetsFile, kTextFieldSize, path);
    }
    return;
  }
  const bool restOfLine = wordIs(key, "OPENGL_WIDTHSTEPS") || wordIs(key, "OPENGL_HEIGHTSTEPS");
  if (longLine && (restOfLine || !valueEndsBeforeCut(value))) return;
  if (wordIs(key, "SNAP")) {
    readInt(value, &settings->snapToGrid);
  } else if (wordIs(key, "MINGRIDPIX")) {
    // A value that does not read leaves 0.0; a missing one stores nothing.
    TextWord number;
    if (!firstWord(value, " ", &number)) return;
    settings->minGridPix = 0.0;
    readDouble(value, &settings->minGridPix);
  } else if (wordIs(key, "USETABLET")) {
    readInt(value, &settings->useTablet);
  } else if (wordIs(key, "OPENGL_WIDTHSTEPS")) {
    readSizeSteps(value, settings->openglWidthSteps, kMinWidth, kMaxWidth);
  } else if (wordIs(key, "OPENGL_HEIGHTSTEPS")) {
    readSizeSteps(value, settings->openglHeightSteps, kMinHeight, kMaxHeight);
  } else if (wordIs(key, "OPENGL_STEP")) {
    readInt(value, &settings->openglStep);
    settings->openglStep = std::clamp(settings->openglStep, 0, kMaxOpenglStep);
  } else if (wordIs(key, "PAN_X_POSITION")) {
    readInt(value, &settings->panelX);
  } else if (wordIs(key, "PAN_Y_POSITION")) {
    readInt(value, &settings->panelY);
  }
}

#ifndef _WIN32
// Creates every missing folder of path up to its last separator; failures
// show later, when the files in it cannot be opened.
void createFolders(const std::string &path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}
#endif

}  // namespace

void showSettingsError(const char *format, ...) {
  char message[1024];
  va_list values;
  va_start(values, format);
  std::vsnprintf(message, sizeof message, format, values);
  va_end(values);
  showMessage(currentRun.global, kErrorTitle, message);
}

bool acceptPath(const char *who, const char *path, int size) {
  if (fitsField(path, size)) return true;
  showSettingsError("%s - The path is longer than %d characters or not on one line: %s", who,
                    size - 1, path);
  return false;
}

#ifdef _WIN32
// Creates every missing folder of path up to its last separator (a drive or
// a server's share is never made); failures show later, when the files in it
// cannot be opened.
static void createFolders(const char *path) {
  char partial[MAX_PATH * 2];
  const size_t length = std::strlen(path);
  if (length >= sizeof partial) return;
  for (size_t at = 1; at < length; ++at) {
    if ((path[at] != '\\' && path[at] != '/') || path[at - 1] == ':') continue;
    std::memcpy(partial, path, at);
    partial[at] = '\0';
    CreateDirectoryA(partial, nullptr);
  }
}

// userSettingsFolder, which only creates the folder and tells of a path too
// long when forRun is set.
static int settingsFolder(char *folder, int size, bool forRun) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER,
                    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS", 0,
                    KEY_READ, &key) != ERROR_SUCCESS) {
    return 0;
  }
  char appData[200];
  DWORD length = sizeof appData - 1;  // room for a terminator the value may lack
  const LONG queried = RegQueryValueExA(key, "AppData", nullptr, nullptr,
                                        reinterpret_cast<BYTE *>(appData), &length);
  if (RegCloseKey(key) != ERROR_SUCCESS || queried != ERROR_SUCCESS) return 0;
  appData[std::min<DWORD>(length, sizeof appData - 1)] = '\0';
  const int written = std::snprintf(folder, size, "%s\\%s\\", appData, kSettingsFolderName);
  if (written < 0 || written >= size) {
    if (forRun) showSettingsError(kFolderTooLong, appData);
    return -1;
  }
  if (forRun) createFolders(folder);
  return 1;
}
#else
// userSettingsFolder, which only creates the folder and tells of a path too
// long when forRun is set.
static int settingsFolder(char *folder, int size, bool forRun) {
  std::string base;
  const char *config = std::getenv("XDG_CONFIG_HOME");
  const char *home = std::getenv("HOME");
  if (config != nullptr && config[0] != '\0') {
    base = config;
  } else if (home != nullptr && home[0] != '\0') {
    base = std::string(home) + "/.config";
  } else {
    return 0;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string path = base + "/" + kSettingsFolderName + "/";
  if (path.size() >= static_cast<size_t>(size)) {
    if (forRun) showSettingsError(kFolderTooLong, path.c_str());
    return -1;
  }
  if (forRun) createFolders(path);
  std::memcpy(folder, path.c_str(), path.size() + 1);
  return 1;
}
#endif

int userSettingsFolder(char *folder, int size) { return settingsFolder(folder, size, true); }

namespace {

// The three paths and the preference defaults of setupFileLocations; the
// folder is created (and a path too long told) when forRun is set.
void placeFiles(BevelSettings *settings, bool forRun) {
  char folder[kSettingsFolderSize];
  const int found = settingsFolder(folder, kSettingsFolderSize, forRun);
  if (found == 1) {
    // The folder's size leaves room for every file name.
    std::snprintf(settings->prefsFile, kPrefsPathSize, "%s%s", folder, kPrefsFileName);
    std::snprintf(settings->presetsFile, kTextFieldSize, "%s%s", folder, kPresetsFileName);
    std::snprintf(settings->lastUsedFile, kTextFieldSize, "%s%s", folder, kLastUsedFileName);
  } else if (found == 0) {
    copyToField(settings->prefsFile, kPrefsPathSize, kPrefsFileName);
    copyToField(settings->presetsFile, kTextFieldSize, kPresetsFileName);
    copyToField(settings->lastUsedFile, kTextFieldSize, kLastUsedFileName);
  } else {
    // The user has a folder, only too long: no file outside it is used.
    settings->prefsFile[0] = '\0';
    settings->presetsFile[0] = '\0';
    settings->lastUsedFile[0] = '\0';
  }
  settings->minGridPix = 25.0;
  settings->useTablet = 0;
  const int sizeSteps[4] = {330, 425, 600, 800};
  std::copy(sizeSteps, sizeSteps + 4, settings->openglWidthSteps);
  std::copy(sizeSteps, sizeSteps + 4, settings->openglHeightSteps);
  settings->openglStep = 1;
  settings->panelX = 0;
  settings->panelY = 0;
}

// Reads the lines of an open preferences file into settings.
void readPrefs(std::FILE *in, const char *path, BevelSettings *settings) {
  const CNumberScope numbers;
  char line[kLineBufferSize];
  bool reported = false;
  for (;;) {
    const LineRead read = readLine(in, line);
    if (read != LineRead::kEnd) storePrefsLine(line, read == LineRead::kLongLine, settings);
    if (std::ferror(in) != 0 && !reported) {
      showSettingsError("loadPrefs() - Error reading from the Prefs file: %s", path);
      reported = true;
    }
    if (read == LineRead::kEnd) break;
  }
}

}  // namespace

void setupFileLocations(BevelSettings *settings) {
  placeFiles(settings, true);
  loadPrefs(settings, settings->prefsFile);
}

void findFileLocations(BevelSettings *settings) {
  placeFiles(settings, false);
  if (settings->prefsFile[0] == '\0') return;
  if (InputFile in = openInput(settings->prefsFile)) {
    readPrefs(in.get(), settings->prefsFile, settings);
  }
}

namespace {

// How writePrefs ended.
enum class PrefsWrite { kDone, kNotOpened, kNotWritten };

// Writes the preferences file of savePrefs, with the folder's lock held.
// Failures are returned rather than shown, so that no message waits on the
// user while the lock keeps other processes waiting.
PrefsWrite writePrefs(const BevelSettings &settings, const char *path, const RewriteLock &lock) {
  const CNumberScope numbers;
  FileRewrite rewrite;
  if (!beginRewrite(&rewrite, path, kPrefsIntermediate, lock)) return PrefsWrite::kNotOpened;
  // Only the first line of the field goes out: a line break would make lines
  // of its own.
  const size_t presetsLength = std::strcspn(settings.presetsFile, "\r\n");
  rewritePrintf(&rewrite, "SNAP %d\n", settings.snapToGrid);
  rewritePrintf(&rewrite, "PRESETSFILE %.*s\n", static_cast<int>(presetsLength),
                settings.presetsFile);
  rewritePrintf(&rewrite, "MINGRIDPIX %f\n", settings.minGridPix);
  rewritePrintf(&rewrite, "USETABLET %d\n", settings.useTablet);
  const int *w = settings.openglWidthSteps;
  const int *h = settings.openglHeightSteps;
  rewritePrintf(&rewrite, "OPENGL_WIDTHSTEPS %d %d %d %d\n", w[0], w[1], w[2], w[3]);
  rewritePrintf(&rewrite, "OPENGL_HEIGHTSTEPS %d %d %d %d\n", h[0], h[1], h[2], h[3]);
  rewritePrintf(&rewrite, "OPENGL_STEP %d\n", settings.openglStep);
  rewritePrintf(&rewrite, "PAN_X_POSITION %d\n", settings.panelX);
  rewritePrintf(&rewrite, "PAN_Y_POSITION %d\n", settings.panelY);
  return commitRewrite(&rewrite) ? PrefsWrite::kDone : PrefsWrite::kNotWritten;
}

void showPrefsWrite(PrefsWrite written, const char *path) {
  if (written == PrefsWrite::kNotOpened) {
    showSettingsError("savePrefs() - Unable to open the Prefs file: %s", path);
  } else if (written == PrefsWrite::kNotWritten) {
    showSettingsError("savePrefs() - Error writing to the Prefs file: %s", path);
  }
}

}  // namespace

void savePrefs(const BevelSettings &settings, const char *path) {
  if (path[0] == '\0') return;  // no settings folder, as was told
  PrefsWrite written;
  {
    const RewriteLock lock(path);
    written = writePrefs(settings, path, lock);
  }
  showPrefsWrite(written, path);
}

void loadPrefs(BevelSettings *settings, const char *path) {
  if (path[0] == '\0') return;  // no settings folder, as was told: the defaults
  InputFile in = openInput(path);
  if (in == nullptr) {
    // Only a missing file is created: one that exists but cannot be read
    // still holds the user's preferences.
    if (errno == ENOENT) {
      // Under the lock, so that a file another run wrote meanwhile (with a
      // preset file it set) is read rather than replaced by the defaults.
      bool created = false;
      PrefsWrite written = PrefsWrite::kDone;
      {
        const RewriteLock lock(path);
        in = openInput(path);
        if (in == nullptr && errno == ENOENT) {
          written = writePrefs(*settings, path, lock);
          in = openInput(path);
          created = true;
        }
      }
      showPrefsWrite(written, path);
      if (in != nullptr && !created) {
        readPrefs(in.get(), path, settings);
        return;
      }
    }
    if (in == nullptr)
      showSettingsError("loadPrefs - Unable to open or create the Prefs file: %s", path);
    return;
  }
  readPrefs(in.get(), path, settings);
}

}  // namespace edgewright
