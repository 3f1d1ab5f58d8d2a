// Helper threads that work can do without: where the system cannot start one
// (no memory or address space for its stack), its share runs on the caller's
// thread instead, so a large file never fails because threads are scarce.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include <algorithm>
#include <cstddef>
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

// Runs work() on a thread of its own that nobody waits for, or here and now
// when no thread can be started. For work whose end nothing depends on.
template <class Work>
void runDetachedOrHere(Work &&work) {
  try {
    std::thread(work).detach();
  } catch (const std::system_error &) {
    work();
  }
}

// How many threads can run at once for this process, at most `most`: the
// cores it may run on (a process bound to two cores of many gets two), so
// that work is not split into more threads than can make progress.
inline size_t usableThreads(size_t most) {
  size_t cores = 0;
#ifdef _WIN32
  DWORD_PTR mine = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &system))
    cores = static_cast<size_t>(__builtin_popcountll(mine));
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<size_t>(CPU_COUNT(&set));
#endif
  if (cores == 0) cores = std::thread::hardware_concurrency();
  return std::max<size_t>(1, std::min(most, cores));
}

}  // namespace ewhost
