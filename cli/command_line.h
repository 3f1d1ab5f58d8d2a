// The options of the edgewright program and their parser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/bevel_options.h"
#include "cli/render_options.h"

namespace ewcli {

// Everything the command line asks for.
struct CommandLine {
  enum class ObjectNaming { kFromFileName, kGiven, kNone };

  std::string inputPath;
  std::string outputPath;        // -o; empty when nothing is to be written
  std::string selectionOutPath;  // --selection-out; empty when not asked for
  ObjectNaming objectNaming = ObjectNaming::kFromFileName;
  std::string objectName;  // with kGiven
  std::string polygonPattern = "all";
  std::string pointPattern = "none";
  std::string argumentText;   // --args; empty runs the command in panel mode
  std::string modulePath;     // --module; empty: edgewright.so beside the program
  std::string panelScript;    // --panel-script; empty: a window when there is a display
  std::string panelSnapshot;  // --panel-snapshot; empty: no picture
  bool hostBuildGiven = false;
  int hostBuild = 0;  // --host-build, 0 to 4095
  bool seedGiven = false;
  uint64_t seed = 0;  // --seed: the seed of the command's random variation
  bool timings = false;
  bool quiet = false;  // --quiet: no progress line
  bool help = false;
  BevelOptions bevel;    // presets, scales and inline settings
  RenderOptions render;  // pictures of the input and the result
};

// Parses the arguments after the program name. Options may come before or
// after the input file; "--name value" and "--name=value" are the same, and
// "--" ends the options. A later option overrides an earlier one, but two
// opposite switches (--group and --solo, --inner and --outer) and
// --store-only with an output are refused as contradictions. Returns
// true with *commandLine filled, or false with a one-line *error. --help
// and --list-presets succeed without an input file. The selection patterns are only stored here.
bool parseCommandLine(const std::vector<std::string> &args, CommandLine *commandLine,
                      std::string *error);

// The object name the command line gives for the input file: the file's base
// name without its extension unless --object-name or --no-object-name says
// otherwise (empty for none).
std::string objectNameFor(const CommandLine &commandLine);

// The text of --help; programName heads the usage line.
std::string helpText(const std::string &programName);

}  // namespace ewcli
