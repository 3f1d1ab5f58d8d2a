// Runs the built edgewright program for a test and collects what it printed.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

#include "temp_folder.h"

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

#ifdef _WIN32
// One argument of a Windows command line, as the C runtime splits it again:
// in double quotes, with the backslashes before a quote doubled.
inline std::string quoted(const std::string &arg) {
  std::string text = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, '\\');
  return text + "\"";
}

// Runs the program with the arguments, its output and errors into files of
// the folder. Its per-user folder is the folder's home\config (as the
// command's folder comes from the registry there, the program is given it
// with --config-dir, unless the arguments name one). A prefix cannot be run
// here: the run fails with status -1.
inline ProgramRun runBinaryAsGiven(const TempFolder &folder, const std::vector<std::string> &args,
                                   const std::string &prefix = "") {
  ProgramRun run;
  if (!prefix.empty()) return run;
  std::vector<std::string> all = args;
  bool configGiven = false;
  for (const std::string &arg : args)
    configGiven = configGiven || arg.rfind("--config-dir", 0) == 0;
  if (!configGiven) {
    std::filesystem::create_directories(folder.file("home/config"));
    all.insert(all.end(), {"--config-dir", folder.file("home/config")});
  }
  std::string command = quoted(binPath("edgewright.exe"));
  for (const std::string &arg : all) command += " " + quoted(arg);
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const auto create = [&](const std::string &path) {
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE out = create(folder.file("stdout.txt")), err = create(folder.file("stderr.txt"));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(process.hProcess, &status)) run.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  CloseHandle(err);
  // The program's messages are text, whose lines end in CR LF here.
  const auto lines = [](std::string text) {
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') kept += text[i];
    return kept;
  };
  run.out = lines(fileText(folder.file("stdout.txt")));
  run.err = lines(fileText(folder.file("stderr.txt")));
  return run;
}
#else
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
#endif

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
