// The one moving line on standard error that shows a long run's phase.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ewcli {

// Whether a progress line is wanted on the file descriptor: a terminal, and
// not --quiet.
bool progressWanted(int fd, bool quiet);

// A line such as "edgewright: beveling ... 3.2 s" or "edgewright: rendering
// 40% 3.2 s" that appears once the run has taken `delay`, moves about ten
// times a second while a phase lasts and is cleared when the phase ends.
// Nothing is written when not shown. The program prints nothing of its own
// during a phase, so that the line is the only thing it shares the terminal
// with.
class ProgressLine {
 public:
  ProgressLine(int fd, bool shown, const char *programName,
               std::chrono::milliseconds delay = std::chrono::milliseconds(1000));
  ~ProgressLine();
  ProgressLine(const ProgressLine &) = delete;
  ProgressLine &operator=(const ProgressLine &) = delete;

  // Starts a phase whose share done is unknown.
  void begin(const char *phase);
  // The share of the phase done, 0 to 1.
  void setFraction(double fraction);
  // Ends the phase; the line is cleared when it was drawn.
  void end();

 private:
  void run();
  void drawLocked();
  void clearLocked();

  const int fd_;
  const bool shown_;
  const std::string programName_;
  const std::chrono::steady_clock::time_point start_;
  const std::chrono::milliseconds delay_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string phase_;       // empty between phases
  double fraction_ = -1.0;  // below 0: unknown
  bool drawn_ = false;
  bool stopping_ = false;
  unsigned ticks_ = 0;
  std::thread thread_;
};

}  // namespace ewcli
