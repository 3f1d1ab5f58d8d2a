// forEachRange: a loop over 0 .. count - 1 split into contiguous ranges that
// run on a few threads at once; forEachPart: the same over fixed parts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace edgewright {

// When above 0, every forEachRange runs in exactly this many ranges (at most
// count), each on a thread of its own, whatever the size and the machine.
// The module's answer is always 0 (range_count.cpp, a file of its own so
// that a test program can link its own answer, to compare thread counts).
int forcedRangeCount();

// The cores this process may run on, at least 1.
size_t usableCores();

// Calls work(begin, end) for contiguous ranges that together cover
// [0, count) once, each range on a thread of its own (the first on the
// calling thread) when count is large enough to pay for the threads, else
// work(0, count) here. The caller makes the ranges independent: work may read
// shared data but writes only what belongs to its own range, so that the
// result is the same whatever the number of threads. When no thread can be
// started the ranges run here, one after the other. The first exception a
// range throws is thrown again here, after every range has ended.
template <class Work>
void forEachRange(size_t count, Work &&work, size_t minimumPerRange = 8192) {
  size_t ranges =
      std::min<size_t>({usableCores(), 8, std::max<size_t>(1, count / minimumPerRange)});
  if (const int forced = forcedRangeCount(); forced > 0)
    ranges = std::min<size_t>(static_cast<size_t>(forced), count);
  if (ranges <= 1) {
    work(size_t{0}, count);
    return;
  }
  std::vector<std::exception_ptr> failures(ranges);
  const auto run = [&](size_t r) {
    try {
      work(count * r / ranges, count * (r + 1) / ranges);
    } catch (...) {
      failures[r] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(ranges - 1);
  size_t started = 1;
  for (; started < ranges; ++started) {
    try {
      threads.emplace_back(run, started);
    } catch (const std::system_error &) {
      break;
    }
  }
  run(0);
  for (size_t r = started; r < ranges; ++r) run(r);
  for (std::thread &thread : threads) thread.join();
  for (const std::exception_ptr &failure : failures)
    if (failure) std::rethrow_exception(failure);
}

// The number of fixed parts for a loop over count items: at most 64, one
// below twice minimumPerPart, forcedRangeCount when that is set.
inline size_t fixedPartsFor(size_t count, size_t minimumPerPart = 8192) {
  if (const int forced = forcedRangeCount(); forced > 0)
    return std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(forced), count));
  return std::min<size_t>(64, std::max<size_t>(1, count / minimumPerPart));
}

// Calls work(part, begin, end) for each of `parts` contiguous parts that
// together cover [0, count), on threads as forEachRange does. The parts do
// not depend on the threads, so that what each part keeps of its own (to be
// joined in part order afterwards) is the same whatever their number.
template <class Work>
void forEachPart(size_t count, size_t parts, Work &&work) {
  forEachRange(
      parts,
      [&](size_t first, size_t last) {
        for (size_t part = first; part < last; ++part)
          work(part, count * part / parts, count * (part + 1) / parts);
      },
      1);
}

}  // namespace edgewright
