// The scan's hand-off of recorded polygons to a helper thread.
#include "analysis/scan_handoff.h"

namespace edgewright {

void ScanHandoff::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  published_.store(0, std::memory_order_relaxed);
  woken_ = 0;
  ended_ = false;
  abandoned_ = false;
}

void ScanHandoff::publish(size_t count) {
  published_.store(count, std::memory_order_release);
  if (count - woken_ < batch_) return;
  woken_ = count;
  wake();
}

void ScanHandoff::wake() {
  // Taking the lock between the store and the notice means a helper is
  // either still before its check, which sees the new count, or waiting.
  { std::lock_guard<std::mutex> lock(mutex_); }
  changed_.notify_one();
}

void ScanHandoff::end() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  changed_.notify_one();
}

void ScanHandoff::abandon() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_one();
}

bool ScanHandoff::waitForWork(size_t done, size_t *known, bool *ended) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] {
    return abandoned_ || ended_ || published_.load(std::memory_order_acquire) - done >= batch_;
  });
  if (abandoned_) return false;
  *ended = ended_;
  *known = published_.load(std::memory_order_acquire);
  return true;
}

}  // namespace edgewright
