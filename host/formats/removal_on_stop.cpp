// The table of paths removed when a signal stops the process, and its handler.
#include "host/formats/removal_on_stop.h"

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace ewhost::formats {

namespace {

constexpr int kSlots = 64;
constexpr size_t kLongestPath = 4096;

// A slot is free (0), being written (1) or held (2). The handler reads only
// held slots, and only what async-signal-safe calls allow: the path bytes,
// unlink and rmdir.
struct Slot {
  std::atomic<int> state{0};
  std::atomic<unsigned> order{0};
  char path[kLongestPath];
};

Slot slots[kSlots];
std::atomic<unsigned> nextOrder{1};

#ifdef _WIN32
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGBREAK};
#else
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
using Handler = void (*)(int);
Handler previous[kSignalCount];

void removePath(const char *path) {
#ifdef _WIN32
  if (_unlink(path) != 0) _rmdir(path);
#else
  if (unlink(path) != 0) rmdir(path);
#endif
}

extern "C" void removeHeldAndStop(int signalNumber) {
  // The newest held path first, until none is held.
  for (;;) {
    int newest = -1;
    unsigned newestOrder = 0;
    for (int i = 0; i < kSlots; ++i) {
      const unsigned order = slots[i].order.load(std::memory_order_relaxed);
      if (slots[i].state.load(std::memory_order_acquire) == 2 && order > newestOrder) {
        newest = i;
        newestOrder = order;
      }
    }
    if (newest < 0) break;
    int held = 2;
    if (slots[newest].state.compare_exchange_strong(held, 1)) removePath(slots[newest].path);
    slots[newest].state.store(0, std::memory_order_release);
  }
  Handler before = SIG_DFL;
  for (int k = 0; k < kSignalCount; ++k)
    if (kSignals[k] == signalNumber) before = previous[k];
  if (before != SIG_DFL && before != SIG_IGN && before != SIG_ERR) {
    before(signalNumber);
    return;
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

#ifdef _WIN32
void installHandlers() {
  for (int k = 0; k < kSignalCount; ++k) {
    previous[k] = std::signal(kSignals[k], removeHeldAndStop);
    if (previous[k] == SIG_IGN) std::signal(kSignals[k], SIG_IGN);
  }
}
#else
// Puts the handler in front of whatever handles the signal now, unless it is
// there already, the signal is ignored, or its handler takes more than the
// signal's number (which could not be passed on).
void installHandlers() {
  for (int k = 0; k < kSignalCount; ++k) {
    struct sigaction current {};
    if (sigaction(kSignals[k], nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler == SIG_IGN ||
        current.sa_handler == removeHeldAndStop)
      continue;
    previous[k] = current.sa_handler;
    struct sigaction mine {};
    mine.sa_handler = removeHeldAndStop;
    sigemptyset(&mine.sa_mask);
    sigaction(kSignals[k], &mine, nullptr);
  }
}
#endif

}  // namespace

int removeIfStopped(const std::string &path) {
#ifdef _WIN32
  static std::once_flag installed;
  std::call_once(installed, installHandlers);
#else
  // Each time, so that a handler the program put in place since comes after.
  {
    static std::mutex installing;
    std::lock_guard<std::mutex> hold(installing);
    installHandlers();
  }
#endif
  if (path.empty() || path.size() >= kLongestPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int free = 0;
    if (!slots[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].order.store(nextOrder.fetch_add(1), std::memory_order_relaxed);
    slots[i].state.store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

void forgetRemoval(int ticket) {
  if (ticket < 0 || ticket >= kSlots) return;
  int held = 2;
  // A handler that took the slot is removing the path anyway.
  slots[ticket].state.compare_exchange_strong(held, 0, std::memory_order_acq_rel);
}

}  // namespace ewhost::formats
