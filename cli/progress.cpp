// The progress line: a helper thread redraws it while a phase lasts.
#include "cli/progress.h"

#include <unistd.h>

#include <cstdio>

namespace ewcli {

// isatty() gives 1 for a terminal, so output sent to a file or pipe gets no progress line.
bool progressWanted(int fd, bool quiet) { return !quiet && isatty(fd) == 1; }

ProgressLine::ProgressLine(int fd, bool shown, const char *programName,
                           std::chrono::milliseconds delay)
    : fd_(fd),
      shown_(shown),
      programName_(programName),
      start_(std::chrono::steady_clock::now()),
      delay_(delay) {
  // Only a shown line has a thread; without one the other methods return at once and the
  // destructor has nothing to join.
  if (shown_) thread_ = std::thread([this] { run(); });
}

ProgressLine::~ProgressLine() {
  if (!shown_) return;
  {
    // The flag and the clearing share one lock: run() tests stopping_ under it after each wait, so
    // it cannot redraw the line once it is cleared here.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    clearLocked();
  }
  wake_.notify_all();
  // The join comes after the lock is released, because run() must take the mutex again to leave
  // its wait.
  thread_.join();
}

void ProgressLine::begin(const char *phase) {
  if (!shown_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  phase_ = phase;
  fraction_ = -1.0;
}

void ProgressLine::setFraction(double fraction) {
  if (!shown_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  fraction_ = fraction < 0.0 ? 0.0 : fraction > 1.0 ? 1.0 : fraction;
}

void ProgressLine::end() {
  if (!shown_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  phase_.clear();
  clearLocked();
}

void ProgressLine::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    // The wait gives up the mutex, which lets begin(), setFraction() and end() in between redraws.
    wake_.wait_for(lock, std::chrono::milliseconds(100));
    if (stopping_) break;
    ++ticks_;
    // start_ is set at construction, so both the delay and the seconds shown count from there and
    // not from begin().
    if (!phase_.empty() && std::chrono::steady_clock::now() - start_ >= delay_) drawLocked();
  }
}

void ProgressLine::drawLocked() {
  static const char kDots[4][4] = {".  ", ".. ", "...", " .."};
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  char line[160];
  // The carriage return goes back to the line's start and the closing escape erases what a longer
  // earlier line left. A fraction of 0.4 shows as 40%.
  if (fraction_ >= 0.0)
    std::snprintf(line, sizeof line, "\r%s: %s %3d%% %5.1f s\033[K", programName_.c_str(),
                  phase_.c_str(), int(fraction_ * 100.0), seconds);
  else
    std::snprintf(line, sizeof line, "\r%s: %s %s %5.1f s\033[K", programName_.c_str(),
                  phase_.c_str(), kDots[ticks_ % 4], seconds);
  const std::string text(line);
  if (write(fd_, text.data(), text.size()) > 0) drawn_ = true;
}

void ProgressLine::clearLocked() {
  if (!drawn_) return;
  const char clear[] = "\r\033[K";
  if (write(fd_, clear, sizeof clear - 1) < 0) {
    // A terminal that went away; nothing more to clear.
  }
  drawn_ = false;
}

}  // namespace ewcli
