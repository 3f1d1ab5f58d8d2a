// The preferences file, the per-user settings folder and the locations of the
// plug-in's three files.
#pragma once

#include "modeler_host.h"
#include "settings/bevel_settings.h"

namespace edgewright {

constexpr const char *kSettingsFolderName = "Quillbrook";
constexpr const char *kPrefsFileName = "EWPrefs.cfg";
constexpr const char *kPresetsFileName = "EWPresets.cfg";
constexpr const char *kLastUsedFileName = "EWLastUsed.cfg";

// Longest per-user folder path (with its terminator) that leaves room for
// each file name in a path field.
constexpr int kSettingsFolderSize = kTextFieldSize - 14;  // 14: "EWLastUsed.cfg"

// Puts the three paths of settings in the per-user
// folder (the bare file names when there is none), puts the preference fields
// to their defaults (snapToGrid stays as it is) and reads the preferences file
// over them, creating it when it is missing. When the user's folder is too
// long for the path fields, that is shown once and the three paths are left
// empty: the run reads and writes no settings file at all rather than files
// outside the folder.
void setupFileLocations(BevelSettings *settings);

// What setupFileLocations gives, without creating or showing anything: the
// three paths and the preference
// fields, read from the preferences file when there is one. Lets another
// program see the files as the command will.
void findFileLocations(BevelSettings *settings);

// Fills folder (size bytes) with the per-user settings folder and its
// trailing separator, and creates the folder when it is missing: on Windows
// the user's application-data folder, elsewhere $XDG_CONFIG_HOME or else
// $HOME/.config, followed by "Quillbrook". Returns 1, 0 when there is no such
// place, or -1 when its path does not fit (then with an error message).
int userSettingsFolder(char *folder, int size);

// Writes the preference fields of settings to path, replacing the
// file only once the whole content is on disk (see beginRewrite), under the
// folder's RewriteLock. Failures
// are shown as errors; an empty path (no settings folder) writes nothing.
void savePrefs(const BevelSettings &settings, const char *path);

// Reads path into the preference fields of settings, applying the
// bounds of the editor sizes and step; a missing file is created with the
// values in memory, unless another process created it meanwhile (then that
// file is read). Failures are shown as errors; an empty path (no settings
// folder) reads nothing.
void loadPrefs(BevelSettings *settings, const char *path);

// Shows "Edgewright Error" and the printf-formatted message through the
// host's "Info Messages" of the current run's global function (nothing
// without one).
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void showSettingsError(const char *format, ...);

// True when path fits a field of size bytes on one line; otherwise shows
// "<who> - ..." as an error and returns false, so that the caller keeps the
// field's previous value.
bool acceptPath(const char *who, const char *path, int size);

}  // namespace edgewright
