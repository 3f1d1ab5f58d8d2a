// The pool the run's records take their memory from, and its allocator.
#pragma once

#include <cassert>
#include <cstddef>
#include <new>

namespace edgewright {

// Memory handed out in large chunks and taken back all at once when no
// holder is left; a request never fails but by throwing std::bad_alloc.
// Blocks are 8-byte aligned, as the records' doubles and pointers need.
// Each holder retains the pool once and releases it once; after the pool is
// gone at exit, a release does nothing.
inline void *allocateFromRecordPool(size_t bytes);

namespace record_pool_state {
// The holders of the pool, counted here, inline, since every list of a run
// takes part; whether the pool is gone (destroyed at exit); and what is left
// of the chunk small requests are cut from, from openNext up to openEnd (none
// before the first chunk), here too since every side and step list of a run
// takes its block from it.
struct Status {
  long holders = 0;
  bool gone = false;
  char *openNext = nullptr;
  char *openEnd = nullptr;
};
extern Status status;
// Gives the pool's memory back: its last holder has gone.
void releaseAll();
// Requests above this have a chunk of their own.
constexpr size_t kLargeRequest = size_t{2} << 20;
// A request the open chunk does not hold, or a large one.
void *allocateElsewhere(size_t bytes);
}  // namespace record_pool_state

inline void *allocateFromRecordPool(size_t bytes) {
  record_pool_state::Status &pool = record_pool_state::status;
  const size_t rounded = (bytes + 7) & ~static_cast<size_t>(7);
  // A request of 0 bytes wraps here and goes the long way, which gives it
  // a place of its own even before the first chunk.
  if (rounded - 1 < record_pool_state::kLargeRequest &&
      static_cast<size_t>(pool.openEnd - pool.openNext) >= rounded) {
    void *block = pool.openNext;
    pool.openNext += rounded;
    return block;
  }
  return record_pool_state::allocateElsewhere(bytes);
}

inline void retainRecordPool() {
  if (!record_pool_state::status.gone) ++record_pool_state::status.holders;
}
// Retains the pool for `holders` holders at once.
inline void retainRecordPool(size_t holders) {
  if (!record_pool_state::status.gone)
    record_pool_state::status.holders += static_cast<long>(holders);
}
inline void releaseRecordPool() {
  if (record_pool_state::status.gone) return;
  assert(record_pool_state::status.holders > 0);
  if (--record_pool_state::status.holders == 0) record_pool_state::releaseAll();
}

// Whether no holder has a share of the pool now: from then on, every share
// is one that was taken after this.
inline bool recordPoolUnheld() {
  return !record_pool_state::status.gone && record_pool_state::status.holders == 0;
}

// Ends every share of the pool at once and gives back all its memory, for
// a caller whose records hold every share there is (it found the pool
// unheld before any of them was made, and everything else it made since is
// gone) and which ends them without their destructors.
void releaseRecordPoolEntirely();

// Says that about `bytes` of small requests are coming (a large selection's
// records): they are then cut from one chunk mapped now, whose pages a helper
// thread makes present ahead of use, so that the system clears them on
// another core while this thread works. Small amounts are left to the
// ordinary chunks. The chunk goes with the pool's other memory.
void expectRecordPoolUse(size_t bytes);

// Gives back the pool's memory when no holder is left; a run that expected
// use and made none leaves nothing mapped this way.
void trimRecordPool();

// A std::allocator stand-in over the pool: every block it hands out holds a
// share of the pool until it is given back.
template <class T>
struct RecordAllocator {
  using value_type = T;
  static_assert(alignof(T) <= 8, "the pool's blocks are 8-byte aligned");
  RecordAllocator() = default;
  template <class U>
  RecordAllocator(const RecordAllocator<U> &) {}
  T *allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void *block = allocateFromRecordPool(n * sizeof(T));
    retainRecordPool();
    return static_cast<T *>(block);
  }
  void deallocate(T *, size_t) { releaseRecordPool(); }
  template <class U>
  bool operator==(const RecordAllocator<U> &) const {
    return true;
  }
  template <class U>
  bool operator!=(const RecordAllocator<U> &) const {
    return false;
  }
};

}  // namespace edgewright
