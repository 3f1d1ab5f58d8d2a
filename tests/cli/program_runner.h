// Runs the built edgewright program for a test and collects what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "temp_folder.h"

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string quoted(const std::string &arg) {
  std::string text = "'";
  for (char c : arg) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

// Runs the program with the arguments; stdout and stderr go to files of the
// folder so that both can be looked at. The command's per-user files go to the
// folder too, away from the real ones. A prefix (such as a resource limit)
// goes before the program's name.
inline ProgramRun runBinaryAsGiven(const TempFolder &folder, const std::vector<std::string> &args,
                                   const std::string &prefix = "") {
  std::string command = prefix + " HOME=" + quoted(folder.file("home")) +
                        " XDG_CONFIG_HOME=" + quoted(folder.file("home/config")) + " " +
                        quoted(binPath("edgewright"));
  for (const std::string &arg : args) command += " " + quoted(arg);
  command += " >" + quoted(folder.file("stdout.txt")) + " 2>" + quoted(folder.file("stderr.txt"));
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = fileText(folder.file("stdout.txt"));
  run.err = fileText(folder.file("stderr.txt"));
  return run;
}

// runBinaryAsGiven, where a run without --args or --panel-script confirms the
// command's panel as it opens (a script of "ok"), as a user pressing OK at
// once would; the environment's display is never used.
inline ProgramRun runBinary(const TempFolder &folder, const std::vector<std::string> &args,
                            const std::string &prefix = "") {
  bool chosen = false;
  for (const std::string &arg : args)
    chosen = chosen || arg.rfind("--args", 0) == 0 || arg.rfind("--panel-script", 0) == 0;
  if (chosen) return runBinaryAsGiven(folder, args, prefix);
  writeFile(folder.file("confirm-panel.txt"), "ok\n");
  std::vector<std::string> confirmed = args;
  confirmed.push_back("--panel-script");
  confirmed.push_back(folder.file("confirm-panel.txt"));
  return runBinaryAsGiven(folder, confirmed, prefix);
}
