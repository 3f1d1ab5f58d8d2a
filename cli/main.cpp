// The edgewright program: runs the "Edgewright" command on an OBJ file.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "program.h"

int main(int argc, char **argv) {
  const std::string programName = "edgewright";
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
