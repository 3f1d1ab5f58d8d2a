// The bevel options of the edgewright program and their translation into the
// command's argument text and, for an inline run, a private preset file.
#include "cli/bevel_options.h"

#ifdef _WIN32
#include <direct.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "host/formats/removal_on_stop.h"
#include "settings/bevel_settings.h"
#include "settings/input_file.h"
#include "settings/number_locale.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"

namespace ewcli {

namespace {

// The parse functions check option values one at a time, checkBevelOptions then judges the
// combination, and bevelArgumentText turns the accepted options into one text of tokens joined by
// '-'. Inline settings do not fit into that text, so they are written as a preset record into a
// PrivateFolder and the text names the file; the folder object must therefore live until the
// command has read it. A parser that fails sets the error and leaves its output as it was. The
// lookup functions at the end use the command's own settings code, so that both agree on the
// files.
constexpr const char *kSourceSurface = "<< SOURCE >>";
constexpr const char *kLastUsedName = "<< LAST USED >>";
constexpr int kMaxProfilePoints = 255;
constexpr size_t kMaxFieldLength = 254;

// Reads a whole string as a finite double.
bool readDouble(const std::string &text, double *value) {
  // strtod skips leading blanks by itself, so they have to be refused before the call.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char *end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Each test catches another kind of bad input: "1e999" sets errno, "1.5x" stops before the end
  // of the text, and "inf" or "nan" is read whole but is not finite.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool oneLine(const std::string &text) { return text.find_first_of("\r\n") == std::string::npos; }

}  // namespace

bool parseNumberOption(const std::string &option, const std::string &text, double *value,
                       std::string *error) {
  if (readDouble(text, value)) return true;
  *error = option + " needs a number, not '" + text + "'";
  return false;
}

// The scale is checked as a number but kept as typed, so the command gets the user's own digits.
// The '-' test refuses small values written like "1e-3" as well as negative ones.
bool parseScaleOption(const std::string &option, const std::string &text,
                      std::optional<std::string> *scale, std::string *error) {
  double value = 0.0;
  if (!parseNumberOption(option, text, &value, error)) return false;
  if (text.find('-') != std::string::npos) {
    *error = option + " cannot carry a '-' (the command's arguments are cut at every '-'): '" +
             text + "'";
    return false;
  }
  *scale = text;
  return true;
}

bool parseArgumentValue(const std::string &option, const std::string &text,
                        std::optional<std::string> *value, std::string *error) {
  if (text.empty() || !oneLine(text)) {
    *error = option + " needs a value on one line";
    return false;
  }
  if (text.find('-') != std::string::npos) {
    *error = option + " cannot contain '-' (the command's arguments are cut at every '-'): '" +
             text + "'";
    return false;
  }
  if (text.size() > kMaxFieldLength) {
    *error = option + " is longer than 254 characters";
    return false;
  }
  // A space at either end would be cut from, or kept in, the name.
  if (text.front() == ' ' || text.back() == ' ') {
    *error = option + " cannot begin or end with a space: '" + text + "'";
    return false;
  }
  *value = text;
  return true;
}

// Blanks separate the points, so none may stand beside a comma: "0,0 0.1,0.05" is two points,
// while "0.1, 0.05" fails at the word "0.1,", which has nothing after its comma.
bool parseProfileOption(const std::string &text, BevelOptions *options, std::string *error) {
  std::vector<std::pair<double, double>> profile;
  std::istringstream words(text);
  std::string pair;
  while (words >> pair) {
    const size_t comma = pair.find(',');
    double inset = 0.0, shift = 0.0;
    if (comma == std::string::npos || !readDouble(pair.substr(0, comma), &inset) ||
        !readDouble(pair.substr(comma + 1), &shift)) {
      *error = "--profile needs points written INSET,SHIFT separated by spaces, not '" + pair + "'";
      return false;
    }
    profile.emplace_back(inset, shift);
  }
  // A text of blanks alone yields no words and ends up here as an empty profile. The upper limit
  // matters because inlinePresetRecord copies the points into the settings arrays without checking
  // the count again.
  if (profile.empty() || profile.size() > static_cast<size_t>(kMaxProfilePoints)) {
    *error = "--profile needs 1 to 255 points";
    return false;
  }
  // The profile is handed over only when every point has been read, so a bad point never leaves
  // half a profile in the options.
  options->profile = profile;
  return true;
}

bool parseKeepSelectedOption(const std::string &text, BevelOptions *options, std::string *error) {
  struct Choice {
    const char *name;
    bool faces, bevels;
  };
  const Choice choices[] = {{"faces", true, false},
                            {"bevels", false, true},
                            {"both", true, true},
                            {"none", false, false}};
  for (const Choice &c : choices) {
    if (text == c.name) {
      // The pair holds faces first and bevels second; inlinePresetRecord takes it apart in that
      // order.
      options->keepSelected = std::make_pair(c.faces, c.bevels);
      return true;
    }
  }
  *error = "--keep-selected takes faces, bevels, both or none, not '" + text + "'";
  return false;
}

// A '-' is allowed here, unlike in parseArgumentValue, because a surface name travels in the
// preset record and not in the argument text. The word "source" is replaced by the marker
// kSourceSurface.
bool parseSurfaceOption(const std::string &option, const std::string &text,
                        std::optional<std::string> *surface, std::string *error) {
  if (text.empty() || !oneLine(text) || text.size() > kMaxFieldLength) {
    *error = option + " needs a surface name of 1 to 254 characters on one line";
    return false;
  }
  // An OBJ file cannot keep blanks at the ends of a material name.
  if (std::isspace(static_cast<unsigned char>(text.front())) ||
      std::isspace(static_cast<unsigned char>(text.back()))) {
    *error = option + " cannot begin or end with a blank: '" + text + "'";
    return false;
  }
  *surface = text == "source" ? std::string(kSourceSurface) : text;
  return true;
}

// For the optional values it counts that they were given, not what they hold: `outer` given as
// false still makes the settings inline.
bool hasInlineSettings(const BevelOptions &o) {
  return o.profile || o.solo || o.outer || o.insetVar || o.shiftVar || o.faceSurface ||
         o.bevelSurface || o.keepSelected || o.esp;
}

// Clamp alone is an inline run of the default settings. Beside a preset name it only adds a token
// to that preset's run.
bool makesInlineRun(const BevelOptions &o) {
  return hasInlineSettings(o) || (o.clamp && !o.presetName);
}

bool hasBevelOptions(const BevelOptions &o) {
  return hasInlineSettings(o) || o.clamp || o.presetName || o.presetFile || o.scale ||
         o.scaleInset || o.scaleShift || o.noStore || o.storeOnly;
}

// The first conflict found is the one reported. The later tests ask makesInlineRun rather than
// hasInlineSettings, so clamp without a preset is enough for --no-store, --store-only and the
// scale options.
bool checkBevelOptions(const BevelOptions &o, bool argsGiven, std::string *error) {
  if (argsGiven && hasBevelOptions(o)) {
    *error = "--args gives the whole argument text; it cannot be combined with the bevel options";
    return false;
  }
  if (hasInlineSettings(o) && (o.presetName || o.presetFile)) {
    *error =
        "--preset and --preset-file name stored settings; they cannot be combined with "
        "--profile and the other inline settings";
    return false;
  }
  if (o.noStore && o.storeOnly) {
    *error = "--no-store and --store-only cannot be combined";
    return false;
  }
  if (o.storeOnly && !o.presetName && !makesInlineRun(o)) {
    *error =
        "--store-only needs --preset or inline settings such as --profile: it makes them "
        "the last-used settings";
    return false;
  }
  // Listing is the one use of a preset file that needs no record name.
  if (o.presetFile && !o.presetName && !o.listPresets) {
    *error = "--preset-file needs --preset to name a record of it, or --list-presets";
    return false;
  }
  if (o.noStore && !o.presetName && !makesInlineRun(o)) {
    *error = "--no-store needs --preset or inline settings such as --profile";
    return false;
  }
  if ((o.scale || o.scaleInset || o.scaleShift) && !o.presetName && !makesInlineRun(o)) {
    *error = "the scale options need --preset or inline settings such as --profile";
    return false;
  }
  return true;
}

std::string inlinePresetRecord(const BevelOptions &o, const std::string &name) {
  // The command's defaults, then the options given; the plug-in's own record
  // writer with seventeen digits, which keep every number exactly as given.
  static edgewright::BevelSettings settings;
  // The settings object is static and still holds the previous call's values, so it is reset
  // before anything is filled in. For the same reason two threads must not be in this function at
  // once.
  edgewright::resetSettings(&settings);
  settings.shiftVar = o.shiftVar.value_or(0.0);
  settings.insetVar = o.insetVar.value_or(0.0);
  settings.edges = o.outer.value_or(false) ? 1 : 0;
  // Without --keep-selected the faces stay selected and the bevels do not.
  const auto keep = o.keepSelected ? *o.keepSelected : std::make_pair(true, false);
  settings.selectFaces = keep.first ? 1 : 0;
  settings.selectBevels = keep.second ? 1 : 0;
  settings.soloBevel = o.solo.value_or(false) ? 1 : 0;
  // snprintf cuts a name that is too long for the field and still ends it with a null character.
  std::snprintf(settings.faceSurface, edgewright::kTextFieldSize, "%s",
                o.faceSurface.value_or(kSourceSurface).c_str());
  std::snprintf(settings.bevelSurface, edgewright::kTextFieldSize, "%s",
                o.bevelSurface.value_or(kSourceSurface).c_str());
  const std::vector<std::pair<double, double>> defaultProfile = {{0.0, 0.0}, {0.1, 0.1}};
  const auto &profile = o.profile ? *o.profile : defaultProfile;
  settings.pointCount = static_cast<int>(profile.size());
  for (size_t k = 0; k < profile.size(); ++k) {
    settings.insets[k] = profile[k].first;
    settings.shifts[k] = profile[k].second;
  }
  settings.esp = o.esp ? 1 : 0;
  // The scope object lives until the returned text has been built, so it covers all the number
  // formatting in presetRecordText.
  const edgewright::CNumberScope numbers;
  return edgewright::presetRecordText(name.c_str(), settings, 17);
}

// An empty path means create never succeeded and there is nothing to remove. The tickets are given
// up only after the removal, so the paths stay registered while they may still exist. The error
// code keeps remove_all from throwing its file errors out of the destructor.
PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  for (const int ticket : removalTickets_) ewhost::formats::forgetRemoval(ticket);
}

// Registers the path before the caller writes to it and does not create the file. It needs a
// successful create first, since the name is appended to path_.
std::string PrivateFolder::filePath(const std::string &name) {
  const std::string file = path_ + "/" + name;
  removalTickets_.push_back(ewhost::formats::removeIfStopped(file));
  return file;
}

#ifdef _WIN32
// A new folder of the user's temporary folder (the system's GetTempPath).
bool PrivateFolder::create(std::string *error) {
  // A second call keeps the folder already made, so one object never owns two.
  if (!path_.empty()) return true;
  // The folder's path goes into the argument text, which cannot carry "-".
  char temp[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof temp, temp);
  std::string base = length > 0 && length < sizeof temp ? std::string(temp, length) : ".";
  while (base.size() > 3 && (base.back() == '\\' || base.back() == '/')) base.pop_back();
  if (base.find('-') != std::string::npos) {
    *error = "cannot use the temporary folder " + base + ": its path holds a '-'";
    return false;
  }
  // The process id keeps programs running at the same time apart, and the attempt number steps
  // past folders that already exist.
  const std::string stem = base + "\\edgewright" + std::to_string(_getpid()) + "_";
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = stem + std::to_string(attempt);
    if (_mkdir(candidate.c_str()) == 0) {
      path_ = candidate;
      removalTickets_.push_back(ewhost::formats::removeIfStopped(path_));
      return true;
    }
    // Only a name already in use is worth another attempt; any other error would most likely
    // repeat for each number.
    if (errno != EEXIST) break;
  }
  *error = "cannot create a temporary folder under " + base + ": " + std::strerror(errno);
  return false;
}
#else
bool PrivateFolder::create(std::string *error) {
  if (!path_.empty()) return true;
  // The folder's path goes into the argument text, which cannot carry "-".
  std::string base = "/tmp";
  const char *tmp = std::getenv("TMPDIR");
  // TMPDIR is used only when it is an absolute path without a '-'; otherwise the folder goes under
  // /tmp.
  if (tmp != nullptr && tmp[0] == '/' && std::strchr(tmp, '-') == nullptr) base = tmp;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // mkdtemp replaces the six X in place, so the string afterwards holds the real folder name.
  std::string pattern = base + "/edgewrightXXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr || pattern.find('-') != std::string::npos) {
    *error = "cannot create a temporary folder under " + base + ": " + std::strerror(errno);
    return false;
  }
  path_ = pattern;
  removalTickets_.push_back(ewhost::formats::removeIfStopped(path_));
  return true;
}
#endif

bool bevelArgumentText(const BevelOptions &o, PrivateFolder *folder, std::string *text,
                       std::string *error) {
  std::vector<std::string> tokens;
  const bool inlineRun = makesInlineRun(o);
  if (inlineRun) {
    // The folder has to exist before filePath is asked for a name inside it.
    if (!folder->create(error)) return false;
    const std::string file = folder->filePath("preset.cfg");
    std::ofstream out(file, std::ios::binary);
    out << inlinePresetRecord(o, kInlinePresetName);
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the test of the stream. It also completes the file before its name is handed on.
    out.close();
    if (!out) {
      *error = "cannot write the temporary preset file " + file;
      return false;
    }
    // "lo" takes the place of "p" for a store-only run; the name after it is the one written into
    // the record just above.
    tokens.push_back(std::string(o.storeOnly ? "lo " : "p ") + kInlinePresetName);
    tokens.push_back("pf " + file);
  } else if (o.presetName) {
    tokens.push_back(std::string(o.storeOnly ? "lo " : "p ") + *o.presetName);
    if (o.presetFile) tokens.push_back("pf " + *o.presetFile);
  }
  if (o.scale) tokens.push_back("s " + *o.scale);
  if (o.scaleInset) tokens.push_back("si " + *o.scaleInset);
  if (o.scaleShift) tokens.push_back("ss " + *o.scaleShift);
  // An inline run never touches the user's last-used record, and a scale
  // applies to this run: storing the last-used settings scaled would scale
  // them again on every run that takes them.
  const bool scaled = o.scale || o.scaleInset || o.scaleShift;
  // A scaled preset of another name gets no "ns" from this: only when the last-used record itself
  // is scaled would storing the result add up from run to run.
  const bool lastUsedScaled = o.presetName && *o.presetName == kLastUsedName && scaled;
  if (o.noStore || ((inlineRun || lastUsedScaled) && !o.storeOnly)) tokens.push_back("ns");
  if (o.clamp) tokens.push_back("clamp");
  text->clear();
  // The first token stands bare and each later one follows a '-': preset Soft with scale 2 and
  // --no-store gives "p Soft-s 2-ns". A '-' inside a token would split it, which is why the
  // parsers refuse one.
  for (const std::string &token : tokens) *text += (text->empty() ? "" : "-") + token;
  return true;
}

namespace {

// The files as the command will find them, read by the command's own code.
std::unique_ptr<edgewright::BevelSettings> commandFiles() {
  auto settings = std::make_unique<edgewright::BevelSettings>();
  edgewright::findFileLocations(settings.get());
  return settings;
}

}  // namespace

std::string presetLibraryFor(const BevelOptions &o) {
  if (o.presetFile) return *o.presetFile;
  // The returned string is built before the temporary settings object is destroyed, so it does not
  // depend on that object's memory.
  return commandFiles()->presetsFile;
}

bool presetNamesIn(const std::string &file, std::vector<std::string> *names) {
  // Opening the file first tells one that cannot be read, which gives false, from one without
  // presets, which gives true and an empty list.
  if (edgewright::openInput(file.c_str()) == nullptr) return false;
  auto settings = std::make_unique<edgewright::BevelSettings>();
  int count = 0;
  edgewright::listPresets(file.c_str(), &count, settings->presetNames);
  // The table ends with the last-used entry unless it is full of names.
  if (count > 0 && count < edgewright::kMaxTableEntries) --count;
  names->assign(settings->presetNames, settings->presetNames + count);
  return true;
}

// `problem` is written only for the two unreadable results; for kFound and kMissing it keeps what
// it held.
PresetLookup lookUpPreset(const std::string &file, const std::string &name, std::string *problem) {
  // A file that does not exist passes this test, so a library never written yet is reported as a
  // missing preset and not as a file error.
  if (edgewright::openInput(file.c_str()) == nullptr && errno != ENOENT) {
    *problem = edgewright::describeFileError(errno);
    return PresetLookup::kFileUnreadable;
  }
  edgewright::InputFile in = edgewright::openPreset(file.c_str(), name.c_str());
  if (in == nullptr) return PresetLookup::kMissing;
  auto settings = std::make_unique<edgewright::BevelSettings>();
  // The fields are read over default settings, not over uninitialised ones. The values are then
  // dropped, since only the success of the reading matters here.
  edgewright::resetSettings(settings.get());
  const char *why = nullptr;
  if (edgewright::readPresetFields(settings.get(), in.get(), &why)) return PresetLookup::kFound;
  *problem = why != nullptr ? why : "";
  return PresetLookup::kUnreadable;
}

std::string lastUsedFileFor(const BevelOptions &) { return commandFiles()->lastUsedFile; }

// The last-used record has a file of its own, but with --preset-file its name is looked up in the
// given file like any other.
std::string presetSearchFileFor(const BevelOptions &o) {
  if (o.presetName && *o.presetName == kLastUsedName && !o.presetFile) return lastUsedFileFor(o);
  return presetLibraryFor(o);
}

}  // namespace ewcli
