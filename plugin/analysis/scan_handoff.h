// The hand-off between a scan that records polygons one after another and a
// helper thread that takes them in batches as they come: the scan publishes
// how many it has recorded, and the helper sleeps until a batch is ready,
// the scan has ended or the work was abandoned.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace edgewright {

class ScanHandoff {
 public:
  explicit ScanHandoff(size_t batch) : batch_(batch) {}

  // Before a helper starts: nothing published, not ended, not abandoned.
  void reset();

  // The scan's side. publish says that count polygons are recorded (count
  // only grows); it wakes the helper once per batch, so that a polygon
  // costs the scan one store.
  void publish(size_t count);
  void end();
  void abandon();

  // The helper's side, having taken the first done polygons: waits until at
  // least one batch more is published or the scan ended, and gives in
  // *known the count published and in *ended whether the scan had ended by
  // then. False when the work was abandoned.
  bool waitForWork(size_t done, size_t *known, bool *ended);

 private:
  void wake();

  const size_t batch_;
  std::atomic<size_t> published_{0};
  // The count at the last wake-up; only the scan reads and writes it.
  size_t woken_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;
  bool abandoned_ = false;
};

}  // namespace edgewright
