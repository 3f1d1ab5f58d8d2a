// The edgewright program: runs the "Edgewright" command on an OBJ file.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/program.h"

namespace ewcli {
namespace {

int runMain(int argc, char **argv, const std::string &programName) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine commandLine;
  std::string error;
  if (!parseCommandLine(args, &commandLine, &error)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", programName.c_str(), error.c_str(),
                 programName.c_str());
    return kExitUsage;
  }
  if (commandLine.help) {
    std::fputs(helpText(programName).c_str(), stdout);
    return kExitDone;
  }
  return runProgram(commandLine, programName);
}

}  // namespace
}  // namespace ewcli

int main(int argc, char **argv) {
  const std::string programName = "edgewright";
  // Out of memory anywhere: every output is written whole or not at all, so
  // stopping here leaves the user's files as they were.
  try {
    return ewcli::runMain(argc, argv, programName);
  } catch (const std::bad_alloc &) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: out of memory; nothing written\n", programName.c_str());
    return ewcli::kExitNoMemory;
  }
}
