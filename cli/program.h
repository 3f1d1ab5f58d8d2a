// One run of the edgewright program: read, select, run the command, report, write.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace ewcli {

// The program's exit statuses (--help lists them).
enum ExitStatus {
  kExitDone = 0,
  kExitCommandFailed = 1,  // the command showed "Edgewright Warning" or "Edgewright Error"
  kExitUsage = 2,          // a bad command line or selection
  kExitInput = 3,          // the input cannot be read or parsed
  kExitOutput = 4,         // an output file cannot be written
  kExitModule = 5,         // the module cannot be loaded or is refused
  kExitNoMemory = 6,       // the program ran out of memory; nothing is written
};

// Runs the program for a parsed command line (not --help). Messages of the
// command, the summary and the timings go to stdout; errors and notes to
// stderr, each prefixed with programName. Returns the exit status.
int runProgram(const CommandLine &commandLine, const std::string &programName);

// The module file the program loads unless --module names one: edgewright.so
// (edgewright.dll on Windows)
// in the folder of the running program.
std::string defaultModulePath();
#ifndef _WIN32
// The folder of the running program, without a trailing separator; empty
// when it cannot be told.
std::string programFolder();
#endif

}  // namespace ewcli
