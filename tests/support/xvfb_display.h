// A display for window tests: the one DISPLAY names, else an Xvfb of the
// test program's own on a free display, and xdotool to drive it as a person
// would. A test skips when neither is there.
#pragma once

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ewtest {

inline bool onPath(const char *program) {
  const char *path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

inline bool displayOpens(const std::string &name) {
  Display *display = XOpenDisplay(name.c_str());
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

// An Xvfb of the test's own on the first free display from :99, when DISPLAY
// is not set; stopped when the tests end. It must not reset when the probing
// connection closes, or the next connection can find it gone for a moment.
class XvfbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char *display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') {
      available_ = displayOpens(display);
      return;
    }
    if (!onPath("Xvfb")) return;
    // The server picks a free display itself and writes its number to the
    // pipe, so that test programs started at once never race for one.
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server outlives a test program that died
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset", static_cast<char *>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid_ <= 0 || number.empty()) {
      stopServer();
      return;
    }
    const std::string name = ":" + number;
    if (displayOpens(name)) {
      setenv("DISPLAY", name.c_str(), 1);
      available_ = true;
    } else {
      stopServer();
    }
  }
  void TearDown() override { stopServer(); }
  static bool available() { return available_; }

 private:
  void stopServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  static bool available_;
};
inline bool XvfbEnvironment::available_ = false;

// Runs xdotool with the arguments; false when it failed or took more than
// ten seconds.
inline bool runXdotool(const std::string &arguments) {
  const std::string command = "timeout 10 xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace ewtest
