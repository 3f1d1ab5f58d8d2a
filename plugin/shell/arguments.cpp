// The command's argument language (not yet built: every argument text runs
// a bevel with the default settings, storing nothing).
#include "shell/arguments.h"

int parseArguments(char *, BevelSettings *settings) {
  resetSettings(settings);
  return 4;
}
