// The bevel options of the edgewright program (presets, scales, an inline
// profile and its settings) and their translation into the command's
// argument text.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ewcli {

// What the user asked for with the bevel options. Unset fields keep the
// command's defaults.
struct BevelOptions {
  std::optional<std::string> presetName;  // --preset
  std::optional<std::string> presetFile;  // --preset-file
  std::optional<std::string> scale;       // --scale, as given
  std::optional<std::string> scaleInset;  // --scale-inset
  std::optional<std::string> scaleShift;  // --scale-shift
  bool noStore = false;                   // --no-store
  bool storeOnly = false;                 // --store-only

  // A run without a stored preset.
  std::optional<std::vector<std::pair<double, double>>> profile;  // (inset, shift)
  std::optional<bool> solo;                                       // --solo / --group
  std::optional<bool> outer;                                      // --outer / --inner
  std::optional<double> insetVar;                                 // --inset-var
  std::optional<double> shiftVar;                                 // --shift-var
  std::optional<std::string> faceSurface;                         // "<< SOURCE >>" for source
  std::optional<std::string> bevelSurface;
  std::optional<std::pair<bool, bool>> keepSelected;  // (faces, bevels)
  bool esp = false;
  // --clamp: limit every vertex's travel in its polygon's plane; with a
  // preset or an inline run alike, and alone an inline run with defaults.
  bool clamp = false;

  bool listPresets = false;              // --list-presets
  std::optional<std::string> configDir;  // --config-dir
};

// Parsers of option values; each gives false and a one-line error for a
// value it cannot take.
bool parseProfileOption(const std::string &text, BevelOptions *options, std::string *error);
bool parseKeepSelectedOption(const std::string &text, BevelOptions *options, std::string *error);
bool parseSurfaceOption(const std::string &option, const std::string &text,
                        std::optional<std::string> *surface, std::string *error);
bool parseNumberOption(const std::string &option, const std::string &text, double *value,
                       std::string *error);
// A scale factor: a non-negative number (the argument language cannot carry
// a minus sign).
bool parseScaleOption(const std::string &option, const std::string &text,
                      std::optional<std::string> *scale, std::string *error);
// A preset name or preset file path: not empty, on one line, without "-".
bool parseArgumentValue(const std::string &option, const std::string &text,
                        std::optional<std::string> *value, std::string *error);

// Whether any option of a run without a stored preset is given.
bool hasInlineSettings(const BevelOptions &options);
// Whether the run passes its settings through a private preset file: inline
// settings, or --clamp without a stored preset.
bool makesInlineRun(const BevelOptions &options);
// Whether any bevel option that becomes argument text is given.
bool hasBevelOptions(const BevelOptions &options);

// Checks the options against each other and against --args; false with a
// one-line error for a combination that makes no sense.
bool checkBevelOptions(const BevelOptions &options, bool argsGiven, std::string *error);

// The preset record of an inline run, in the preset file format.
std::string inlinePresetRecord(const BevelOptions &options, const std::string &name);

// The name under which an inline run passes its settings.
constexpr const char *kInlinePresetName = "Command Line";

// A private temporary folder under a path without "-", removed with the
// object, and also when a signal stops the program.
class PrivateFolder {
 public:
  PrivateFolder() = default;
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder &) = delete;
  PrivateFolder &operator=(const PrivateFolder &) = delete;
  // Creates the folder; false with an error when it cannot.
  bool create(std::string *error);
  const std::string &path() const { return path_; }
  // The path of the folder's file of that name, which a signal that stops
  // the program removes (before the folder).
  std::string filePath(const std::string &name);

 private:
  std::string path_;
  std::vector<int> removalTickets_;
};

// Turns the bevel options into the command's argument text. An inline run
// writes its preset into a file of the private folder (created on demand).
// False with an error when the preset file cannot be written.
bool bevelArgumentText(const BevelOptions &options, PrivateFolder *folder, std::string *text,
                       std::string *error);

// The files below are found and read by the command's own code (the
// plug-in's settings library), so that the program and the command agree.

// The preset library the command would use: --preset-file, else the
// PRESETSFILE line of the preferences file, else EWPresets.cfg in the
// per-user folder ("" when the per-user folder is too long to be used).
std::string presetLibraryFor(const BevelOptions &options);

// The last-used file in the per-user folder.
std::string lastUsedFileFor(const BevelOptions &options);

// The file in which the command looks the preset up: the last-used file for
// "<< LAST USED >>", else the preset library.
std::string presetSearchFileFor(const BevelOptions &options);

// The record names of a preset file in file order, as the command's preset
// pop-up lists them (at most 255); false when it cannot be read.
bool presetNamesIn(const std::string &file, std::vector<std::string> *names);

// Whether file holds a record of that name that the command can load; for
// one it cannot, or a file that is there but cannot be read (a folder, a
// device), problem says why.
enum class PresetLookup { kFound, kMissing, kUnreadable, kFileUnreadable };
PresetLookup lookUpPreset(const std::string &file, const std::string &name, std::string *problem);

}  // namespace ewcli
