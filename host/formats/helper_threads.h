// Helper threads that work can do without: where the system cannot start one
// (no memory or address space for its stack), its share runs on the caller's
// thread instead, so a large file never fails because threads are scarce.
#pragma once

#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ewhost {

// Starts work() on a new thread kept in workers, or runs it here and now
// when no thread can be started.
template <class Work>
void startOrRun(std::vector<std::thread> *workers, Work &&work) {
  try {
    workers->emplace_back(work);
  } catch (const std::system_error &) {
    work();
  }
}

}  // namespace ewhost
