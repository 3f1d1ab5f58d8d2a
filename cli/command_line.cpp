// The options of the edgewright program: one table drives both the parser and
// the help text, so that a new option is one more row.
#include "cli/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace ewcli {

namespace {

// The module's file and the command's own per-user folder, as the help tells them.
#ifdef _WIN32
#define EW_MODULE_FILE "edgewright.dll"
// A string literal macro, not a constant, because the --config-dir row joins it to the literals
// around it at compile time.
#define EW_USER_FOLDER "%APPDATA%\\Quillbrook\\ (the AppData folder of the registry)"
#else
#define EW_MODULE_FILE "edgewright.so"
#define EW_USER_FOLDER "$XDG_CONFIG_HOME/Quillbrook/ or ~/.config/Quillbrook/"
#endif

using ApplyOption = bool (*)(CommandLine *commandLine, const std::string &value,
                             std::string *error);

// Sets one of two opposite switches (--solo or --group, say); giving both
// is a mistake rather than a choice of the later one.
bool chooseForm(std::optional<bool> *form, bool value, const char *option, const char *opposite,
                std::string *error) {
  // Repeating the same switch passes; only the opposite one is refused. After --solo the form
  // holds true, so a second --solo (true) is accepted while --group (false) gives the error and
  // leaves the earlier choice in place.
  if (*form && **form != value) {
    *error = std::string(option) + " and " + opposite + " cannot be combined";
    return false;
  }
  *form = value;
  return true;
}

// One option as both the parser and the help text see it. The apply functions are lambdas without
// captures, which convert to plain function pointers, so all they work on has to come through
// their arguments.
struct OptionRow {
  const char *name;       // "--name" or "-x"
  // The parser decides by this pointer whether to take a value: with nullptr it refuses
  // "--name=VALUE" and leaves the next argument alone. Otherwise the text is shown in the help and
  // in the error for a missing value.
  const char *valueName;  // nullptr for a switch
  // Written as one run of words with single blanks and no line breaks, since helpText() wraps it
  // and treats only the blank as a word boundary.
  const char *help;
  // Gets the value as typed, or an empty string for a switch. When it returns false it must have
  // set the error, because parseCommandLine() passes that text on unchanged.
  ApplyOption apply;
};

// The order of the rows is the order of the help text. It also carries meaning: the help of
// --profile speaks of "the options down to --esp", so a row put between those two is described as
// an inline setting. Names have to be unique, as the lookup stops at the first match.
const OptionRow kOptions[] =
    {
        {"-o", "FILE",
         "Write the result as OBJ: surfaces as 'usemtl', polygons in the host's order.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           // An empty name would write nothing and look like a success.
           if (v.empty()) {
             *error = "-o needs a file name";
             return false;
           }
           // Plain assignment, so when the option is given twice the later file wins. The same
           // holds for the other rows that assign a field directly.
           c->outputPath = v;
           return true;
         }},
        {"--selection-out", "FILE",
         "Write the resulting polygon selection as 1-based face numbers of the result (as -o "
         "writes "
         "it), one per line.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           if (v.empty()) {
             *error = "--selection-out needs a file name";
             return false;
           }
           c->selectionOutPath = v;
           return true;
         }},
        {"--select-polygons", "SPEC",
         "Polygons selected before the run: all (default), none, surface:NAME, group:NAME, "
         "object:NAME, or 1-based face numbers and ranges such as 1,4,7-9.",
         [](CommandLine *c, const std::string &v, std::string *) {
           // Stored without any check, even when empty: "--select-polygons=" replaces the default
           // "all" with an empty pattern.
           c->polygonPattern = v;
           return true;
         }},
        {"--select-points", "SPEC",
         "Points selected before the run: none (default), all, polygons (the points of the "
         "selected "
         "polygons), or 1-based vertex numbers and ranges such as 1-4,9.",
         [](CommandLine *c, const std::string &v, std::string *) {
           c->pointPattern = v;
           return true;
         }},
        {"--args", "TEXT",
         "Run the command with this argument text. Without it the command runs as from a menu, in "
         "panel mode (empty argument), which needs --panel-script or a display. A scale key (s, "
         "si, ss) whose value is not a finite number (inf, nan, 1e999) leaves the profile unscaled "
         "with a warning, so nothing is written. A text that leads the command to its panel (the "
         "key l, a preset that is not stored, or words without a preset key such as p) needs "
         "--panel-script; without it the program stops with status 2.",
         [](CommandLine *c, const std::string &v, std::string *) {
           // An empty text is the same as no --args at all, because later checks only ask whether
           // this string is empty.
           c->argumentText = v;
           return true;
         }},
        {"--panel-script", "FILE",
         "Run the command's panel headless, playing the user's events of FILE (see the README, "
         "\"Headless panel scripts\"), a regular file of at most 16 MiB. Without it and without "
         "--args or bevel options the panel opens in a window on the display named by DISPLAY; "
         "with neither the program stops.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           // An empty string in this field means that the option was not given, so an empty value
           // has to be refused here or it would be silently ignored.
           if (v.empty()) {
             *error = "--panel-script needs a file";
             return false;
           }
           c->panelScript = v;
           return true;
         }},
        {"--panel-snapshot", "FILE.png",
         "With --panel-script: write the panel's picture as PNG each time the panel closes.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           if (v.empty()) {
             *error = "--panel-snapshot needs a file";
             return false;
           }
           c->panelSnapshot = v;
           return true;
         }},
        {"--preset", "NAME",
         "Bevel with the stored preset NAME (\"<< LAST USED >>\" for the last-used settings) and "
         "store it as the last-used settings. A name that is not stored is an error.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           // The parser writes straight into the optional field, which stays unset when the option
           // is absent. The option's name is passed along only so that the shared parser can name
           // it in its error.
           return parseArgumentValue("--preset", v, &c->bevel.presetName, error);
         }},
        {"--preset-file", "PATH",
         "Look the preset up in this preset file instead of the preset library.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseArgumentValue("--preset-file", v, &c->bevel.presetFile, error);
         }},
        {"--scale", "X",
         "Scale every inset and shift of the profile by X (not negative). The scales apply to this "
         "run: with --preset \"<< LAST USED >>\" the last-used settings are not stored again "
         "scaled (which would scale them anew on every such run) unless --store-only asks for it.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseScaleOption("--scale", v, &c->bevel.scale, error);
         }},
        {"--scale-inset", "X", "Scale every inset of the profile by X.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseScaleOption("--scale-inset", v, &c->bevel.scaleInset, error);
         }},
        {"--scale-shift", "X", "Scale every shift of the profile by X.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseScaleOption("--scale-shift", v, &c->bevel.scaleShift, error);
         }},
        {"--no-store", nullptr, "Bevel without storing the settings as the last-used ones.",
         [](CommandLine *c, const std::string &, std::string *) {
           // A switch like this only records the wish. Whether it agrees with the other options is
           // tested after all arguments are read, so the order on the command line does not
           // matter.
           c->bevel.noStore = true;
           return true;
         }},
        {"--store-only", nullptr,
         "Store the preset (or the inline settings) as the last-used settings and build nothing, "
         "so it takes no -o or --selection-out.",
         [](CommandLine *c, const std::string &, std::string *) {
           // The conflict with -o and --selection-out cannot be tested here, since either may
           // still follow; parseCommandLine() tests it after its loop.
           c->bevel.storeOnly = true;
           return true;
         }},
        {"--profile", "POINTS",
         "Bevel with this profile instead of a stored preset: 1 to 255 points INSET,SHIFT "
         "separated by spaces, such as \"0,0 0.1,0.05 0.15,0.15\". This and the options down to "
         "--esp make an inline run, which leaves the preset library and the last-used settings "
         "untouched; options not given take the defaults (profile \"0,0 0.1,0.1\", Group, Inner, "
         "no variation, source surfaces, faces kept selected).",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseProfileOption(v, &c->bevel, error);
         }},
        {"--group", nullptr, "Bevel connected polygons as one piece (the default).",
         [](CommandLine *c, const std::string &, std::string *error) {
           // False stands for Group. Giving --group still sets the optional, which is how a later
           // --solo is recognised as a contradiction; without either switch it stays unset.
           return chooseForm(&c->bevel.solo, false, "--group", "--solo", error);
         }},
        {"--solo", nullptr, "Bevel every polygon by itself (not with --group).",
         [](CommandLine *c, const std::string &, std::string *error) {
           return chooseForm(&c->bevel.solo, true, "--solo", "--group", error);
         }},
        {"--inner", nullptr, "The first step sits on the source outline (the default).",
         [](CommandLine *c, const std::string &, std::string *error) {
           // False stands for Inner and true for Outer, with the same three states as the solo
           // field: unset, false and true.
           return chooseForm(&c->bevel.outer, false, "--inner", "--outer", error);
         }},
        {"--outer", nullptr, "The last step sits on the source outline (not with --inner).",
         [](CommandLine *c, const std::string &, std::string *error) {
           return chooseForm(&c->bevel.outer, true, "--outer", "--inner", error);
         }},
        {"--inset-var", "X", "Random variation amplitude of every step's inset.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           // The parser needs a plain double to write to, while the field is optional. Going
           // through a local also means that a refused number never marks the field as set.
           double value = 0.0;
           if (!parseNumberOption("--inset-var", v, &value, error)) return false;
           c->bevel.insetVar = value;
           return true;
         }},
        {"--shift-var", "X", "Random variation amplitude of every step's shift.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           double value = 0.0;
           if (!parseNumberOption("--shift-var", v, &value, error)) return false;
           c->bevel.shiftVar = value;
           return true;
         }},
        {"--face-surface", "NAME",
         "Surface of the new face polygons; 'source' keeps each source polygon's surface.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseSurfaceOption("--face-surface", v, &c->bevel.faceSurface, error);
         }},
        {"--bevel-surface", "NAME",
         "Surface of the new side polygons; 'source' keeps each source polygon's surface.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseSurfaceOption("--bevel-surface", v, &c->bevel.bevelSurface, error);
         }},
        {"--keep-selected", "WHICH",
         "Which new polygons stay selected: faces (the default), bevels, both or none.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseKeepSelectedOption(v, &c->bevel, error);
         }},
        {"--esp", nullptr,
         "Selected points keep their place or slide along the edge towards a selected neighbour.",
         [](CommandLine *c, const std::string &, std::string *) {
           c->bevel.esp = true;
           return true;
         }},
        {"--clamp", nullptr,
         "Limit how far every vertex travels in its polygon's plane: no step goes more than half "
         "way from its point to the nearest side of its polygon that does not meet the point, "
         "every side of every step's ring keeps its direction and at least half its length, and a "
         "face that would still turn against its source's normal moves along the normal only. "
         "Vertices that need no limit keep their places exactly. It does not keep apart the "
         "bevels of different polygons where they meet, and the limit is cautious, not the "
         "largest sound one. With --preset or inline settings; alone it makes an inline run.",
         [](CommandLine *c, const std::string &, std::string *) {
           c->bevel.clamp = true;
           return true;
         }},
        {"--config-dir", "DIR",
         "Use DIR/Quillbrook/ as the command's per-user folder (preferences, preset library, "
         "last-used settings) instead of " EW_USER_FOLDER ". DIR must be a folder that exists.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           if (v.empty()) {
             *error = "--config-dir needs a folder";
             return false;
           }
           // Only an empty value is refused at this point; that the folder exists is not tested
           // while parsing.
           c->bevel.configDir = v;
           return true;
         }},
        {"--list-presets", nullptr,
         "Print the names of the presets in the preset library (or in --preset-file) and exit.",
         [](CommandLine *c, const std::string &, std::string *) {
           // Besides asking for the list, this flag lifts the demand for an input file at the end
           // of parseCommandLine().
           c->bevel.listPresets = true;
           return true;
         }},
        {"--object-name", "NAME",
         "Name of the object (default: the input file's base name without extension).",
         [](CommandLine *c, const std::string &v, std::string *error) {
           if (v.empty()) {
             *error = "--object-name needs a name (use --no-object-name for none)";
             return false;
           }
           // The naming mode and the name are set together. Since --no-object-name sets the mode
           // too, the later of the two options decides.
           c->objectNaming = CommandLine::ObjectNaming::kGiven;
           c->objectName = v;
           return true;
         }},
        {"--no-object-name", nullptr, "Leave the object without a name.",
         [](CommandLine *c, const std::string &, std::string *) {
           c->objectNaming = CommandLine::ObjectNaming::kNone;
           // Drops a name from an earlier --object-name, so that the mode kNone never goes with a
           // leftover name.
           c->objectName.clear();
           return true;
         }},
        {"--module", "PATH",
         "Load this command module instead of " EW_MODULE_FILE " beside the program.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           // An empty path is the field's default and selects the module beside the program, so
           // "--module=" would otherwise quietly load that one.
           if (v.empty()) {
             *error = "--module needs a path";
             return false;
           }
           c->modulePath = v;
           return true;
         }},
        {"--host-build", "N", "The host build number (0 to 4095) that \"Product Info\" reports.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           char *end = nullptr;
           // strtol sets errno on overflow but never clears it, so a value left by an earlier call
           // would make a good number look out of range.
           errno = 0;
           const long build = std::strtol(v.c_str(), &end, 10);
           // Each test catches something strtol lets through. An empty string would read as 0,
           // "12x" would read as 12 with end left on the "x", and a number beyond long is only
           // reported through errno. Base 10 makes "0x10" stop at the "x" and fail, while "010" is
           // ten. The upper bound 0xFFF is the 4095 of the message.
           if (v.empty() || *end != '\0' || errno != 0 || build < 0 || build > 0xFFF) {
             *error = "--host-build needs a whole number from 0 to 4095, not '" + v + "'";
             return false;
           }
           // A flag of its own is needed because 0 is a valid build number and also the field's
           // default.
           c->hostBuildGiven = true;
           c->hostBuild = static_cast<int>(build);
           return true;
         }},
        {"--seed", "N",
         "Seed the random variation of the steps (--inset-var, --shift-var) with N, a whole number "
         "from 0 to 18446744073709551615, so that a run with variation gives the same result each "
         "time. Without it every run varies.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           char *end = nullptr;
           errno = 0;
           const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
           // strtoull accepts a minus sign and wraps the result, so "-1" would become
           // 18446744073709551615 without an error; hence the test of the first character. One
           // more than that maximum sets errno and is refused as well.
           if (v.empty() || v[0] == '-' || *end != '\0' || errno != 0) {
             *error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'";
             return false;
           }
           // Seed 0 is valid, so the seed alone could not tell "--seed 0" from a run without the
           // option.
           c->seedGiven = true;
           c->seed = static_cast<uint64_t>(seed);
           return true;
         }},
        {"--timings", nullptr,
         "Print the wall time of reading, of the command run, of writing and (with pictures) of "
         "rendering, one line each.",
         [](CommandLine *c, const std::string &, std::string *) {
           c->timings = true;
           return true;
         }},
        {"--render", "FILE.png",
         "Write a picture of the result as PNG, drawn off-screen: untouched polygons grey, new "
         "faces orange, new side polygons blue, seen from above the beveled polygons. Written "
         "after -o; a picture that cannot be written gives status 4 and leaves the mesh written.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           // Path, size and view each go through a parser of their own; how the picture options
           // fit together is left to checkRenderOptions() after the loop.
           return parseRenderPath("--render", v, &c->render.afterPath, error);
         }},
        {"--render-before", "FILE.png",
         "Write a picture of the input as PNG, seen as --render sees the result.",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseRenderPath("--render-before", v, &c->render.beforePath, error);
         }},
        {"--render-size", "WxH",
         "The pictures' size in pixels, 16 to 8192 a side (default 1280x960).",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseRenderSize(v, &c->render, error);
         }},
        {"--render-view", "VIEW",
         "What the pictures frame: selection (the beveled polygons and some of their surroundings, "
         "the default) or all (the whole mesh).",
         [](CommandLine *c, const std::string &v, std::string *error) {
           return parseRenderView(v, &c->render, error);
         }},
        {"--quiet", nullptr,
         "Show no progress line. Without it a run that takes more than a second shows one on "
         "standard error when that is a terminal.",
         [](CommandLine *c, const std::string &, std::string *) {
           c->quiet = true;
           return true;
         }},
        {"--help", nullptr, "Print this text and exit.",
         [](CommandLine *c, const std::string &, std::string *) {
           // Parsing goes on after --help, so a mistake elsewhere on the line still makes the
           // parser fail: "--help --bogus" ends with the unknown option error.
           c->help = true;
           return true;
         }},
        {"-h", nullptr, "The same as --help.",
         [](CommandLine *c, const std::string &, std::string *) {
           // The table has no aliases, so the short form is a full row and appears in the help as
           // one.
           c->help = true;
           return true;
         }},
};

// Compares whole names only, so an abbreviation such as "--prof" is unknown. The result points
// into the static table and stays valid for the whole run; nullptr means no such option.
const OptionRow *findOption(const std::string &name) {
  for (const OptionRow &row : kOptions)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

// Works in two stages: one pass applies each option's row as it is met, then the checks that
// involve several options run on the complete result. The first mistake ends the parse. On failure
// *commandLine holds whatever was applied up to then and should not be used.
bool parseCommandLine(const std::vector<std::string> &args, CommandLine *commandLine,
                      std::string *error) {
  *commandLine = CommandLine{};
  bool optionsEnded = false;
  // A flag rather than a test for an empty path, because an empty argument counts as an input file
  // name too and a second name after it must still be refused.
  bool inputSeen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    // A lone "-" is too short to be an option and is taken as the input file, as is everything
    // after "--", so "-- -part.obj" reads a file whose name starts with a dash.
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!isOption) {
      if (inputSeen) {
        *error = "more than one input file: '" + commandLine->inputPath + "' and '" + arg + "'";
        return false;
      }
      commandLine->inputPath = arg;
      inputSeen = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }

    // Only long options can carry "=VALUE". "-o=out.obj" is looked up as a whole and is therefore
    // unknown. The first "=" splits the argument, so "--args=a=b" gives the name "--args" and the
    // value "a=b".
    const size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
    // Without an "=" the count is npos, which takes the whole argument as the name.
    const std::string name = arg.substr(0, equals);
    const OptionRow *row = findOption(name);
    if (row == nullptr) {
      *error = "unknown option '" + name + "'";
      return false;
    }
    std::string value;
    if (row->valueName == nullptr) {
      // Tests for the "=" itself, not for text after it, so "--quiet=" is refused as well.
      if (equals != std::string::npos) {
        *error = "option '" + name + "' takes no value";
        return false;
      }
    } else if (equals != std::string::npos) {
      // May be empty, as in "--args="; it is up to the row to accept or refuse that.
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like and steps the loop past it. This lets a
      // value begin with "-", but it also means that "-o --quiet" names the output file "--quiet"
      // and does not set the switch.
      value = args[++i];
    } else {
      *error = "option '" + name + "' needs a value (" + row->valueName + ")";
      return false;
    }
    if (!row->apply(commandLine, value, error)) return false;
  }
  // --help and --list-presets do their work without a mesh. The test has to wait for the end of
  // the loop, since either may come last.
  if (!inputSeen && !commandLine->help && !commandLine->bevel.listPresets) {
    *error = "no input file";
    return false;
  }
  // Runs after the loop so that the snapshot option may stand before the script it depends on.
  if (!commandLine->panelSnapshot.empty() && commandLine->panelScript.empty()) {
    *error = "--panel-snapshot needs --panel-script";
    return false;
  }
  if (!checkRenderOptions(commandLine->render, error)) return false;
  // Whether --args was given is judged by its text, so an empty --args counts as absent in these
  // checks.
  if (!checkBevelOptions(commandLine->bevel, !commandLine->argumentText.empty(), error))
    return false;
  // A run that builds nothing would write the mesh as it was read.
  if (commandLine->bevel.storeOnly &&
      (!commandLine->outputPath.empty() || !commandLine->selectionOutPath.empty())) {
    *error = std::string("--store-only builds nothing, so there is nothing for ") +
             (!commandLine->outputPath.empty() ? "-o" : "--selection-out") + " to write";
    return false;
  }
  if (!inputSeen) commandLine->inputPath.clear();
  return true;
}

// Uses a name from the command line when there is one, else cuts the name out of the input path.
// It reads only the parsed fields and never touches the file.
std::string objectNameFor(const CommandLine &commandLine) {
  switch (commandLine.objectNaming) {
    case CommandLine::ObjectNaming::kGiven:
      return commandLine.objectName;
    case CommandLine::ObjectNaming::kNone:
      return std::string();
    // The only case that leaves the switch, to go on with the path below.
    case CommandLine::ObjectNaming::kFromFileName:
      break;
  }
  const std::string &path = commandLine.inputPath;
  const size_t slash = path.rfind('/');
  // The folder part goes first, so that a dot in a folder name cannot be taken for an extension:
  // "v1.2/box" gives "box".
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.rfind('.');
  // Only the last extension is removed: "models/box.v2.obj" becomes "box.v2.obj" and then
  // "box.v2". The test for dot > 0 keeps a name such as ".obj" whole instead of making it empty.
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base;
}

// Joins a fixed introduction, one wrapped entry for each row of the option table, and the fixed
// list of exit statuses. Only the middle part follows the table by itself.
std::string helpText(const std::string &programName) {
  std::string text = "Usage: " + programName + " INPUT.obj [-o OUTPUT.obj] [options]\n" +
                     "       " + programName +
                     " --list-presets [--config-dir DIR] [--preset-file FILE]\n\n";
  // This paragraph has its line breaks in the literals; the wrapping below applies to the option
  // rows alone.
  text +=
      "Reads an OBJ mesh into the host, selects polygons and points, runs the \"Edgewright\"\n"
      "command once and writes the result. Shared vertices stay shared points, 'usemtl' names\n"
      "become surfaces (faces before any 'usemtl' get the surface \"Default\"), and 'g' and 'o'\n"
      "names can select; 'l' and 'p' elements are skipped with a note. The result keeps the\n"
      "points, polygons, surfaces, the object name and the 'mtllib' lines; the polygons the\n"
      "command did not touch keep their texture coordinates, normals and 'g' and 'o' names,\n"
      "and each new polygon takes its source polygon's 'g' and 'o' names and its texture\n"
      "coordinates and normals, interpolated at its corners (a side polygon's normal is its\n"
      "own); a note says what new polygons lack. A file without a polygon is refused, and\n"
      "so is INPUT when it is not a regular file (a folder, a device, a FIFO) or is larger\n"
      "than 4 GiB.\n\n"
      "It prints every message the command showed (title: text), then one summary line of\n"
      "the points and polygons added and removed and of what is selected.\n\n"
      "Options:\n";
  for (const OptionRow &row : kOptions) {
    std::string head = std::string("  ") + row.name;
    if (row.valueName != nullptr) head += std::string(" ") + row.valueName;
    // The descriptions start in column 26, counted from 0, and the strict comparison leaves at
    // least one blank before them. "  --selection-out FILE" has 22 characters and is padded, while
    // "  --panel-snapshot FILE.png" has 27 and gets its own line.
    if (head.size() < 26) {
      head.resize(26, ' ');
    } else {
      // A long option and its value get a line of their own.
      text += head + "\n";
      head = std::string(26, ' ');
    }
    // Wrap the help at about 92 columns, continuing under the first word.
    std::string line = head;
    std::string word;
    // A word is added to the line only when the blank after it is reached, so without this extra
    // blank the last word of every help text would be lost.
    const std::string help = std::string(row.help) + " ";
    for (char c : help) {
      if (c != ' ') {
        word += c;
        continue;
      }
      // The line already ends in a blank here. With 88 characters so far a word of 4 still fits,
      // making 92, and one of 5 starts a new line. The second test holds when the line is only the
      // 26 character margin: a word too long for the remaining 66 columns is then printed whole
      // instead of leaving an empty line before it.
      if (line.size() + word.size() > 92 && line.size() > 26) {
        line.pop_back();  // the blank after the last word
        text += line + "\n";
        line = std::string(26, ' ');
      }
      line += word + " ";
      word.clear();
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The loop leaves the last line unwritten, so it is added here, after its trailing blanks are
    // gone.
    text += line + "\n";
  }
  // The statuses are plain text, not built from constants, so a change to what the program returns
  // has to be repeated here by hand.
  text +=
      "\nOptions may also be written --name=VALUE; '--' ends the options.\n\n"
      "Exit status:\n"
      "  0  the run did its work, or its panel was cancelled (then nothing is written)\n"
      "  1  the command ended with \"Edgewright Warning\" or \"Edgewright Error\" (nothing is\n"
      "     written); a message shown while the panel was open does not count\n"
      "  2  a bad command line: an unknown option, a missing value, a bad selection pattern, a\n"
      "     face or vertex number beyond the mesh, or a preset that is not stored; a\n"
      "     panel run with neither --panel-script nor a display; an --args text that leads\n"
      "     to the panel without --panel-script; options that contradict each other; a\n"
      "     --config-dir that is not a folder; a panel script that cannot be read or a\n"
      "     line of it that cannot be played\n"
      "  3  the input file cannot be read (not a regular file, larger than 4 GiB) or its\n"
      "     mesh cannot be parsed\n"
      "  4  an output file or a picture (--panel-snapshot, --render) cannot be written (a\n"
      "     file that was there is left as it was)\n"
      "  5  the command module cannot be loaded, or the host refuses it; or, for a run that\n"
      "     opens a panel or draws a picture, edgewright_drawing.so cannot be loaded\n"
      "  6  the program ran out of memory (nothing is written)\n";
  return text;
}

}  // namespace ewcli
