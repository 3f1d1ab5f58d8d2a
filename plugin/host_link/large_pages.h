// Memory for the run's large arrays on large pages, and the vector over it.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace edgewright {

// A block of `bytes` for a large array. Blocks of a megabyte or more are
// mapped from the system on a large-page boundary and marked for large
// pages: the system then maps their memory in 2 MiB at a time, several
// times faster than page by page. Smaller blocks come from malloc. Throws
// std::bad_alloc when there is no memory.
void *allocateLarge(size_t bytes);
// Gives back a block of allocateLarge, with the size it was asked for.
void freeLarge(void *block, size_t bytes);

template <class T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U> &) {}
  T *allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T *>(allocateLarge(n * sizeof(T)));
  }
  void deallocate(T *block, size_t n) { freeLarge(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargePageAllocator<U> &) const {
    return true;
  }
  template <class U>
  bool operator!=(const LargePageAllocator<U> &) const {
    return false;
  }
};

// A vector whose storage, once large, lies on large pages.
template <class T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

// The same allocator, but resize leaves new entries of a type without a
// constructor of its own as they are, for an array that threads fill part
// by part: its pages are then first touched by the thread that fills them.
template <class T>
struct UnfilledLargePageAllocator : LargePageAllocator<T> {
  template <class U>
  struct rebind {
    using other = UnfilledLargePageAllocator<U>;
  };
  UnfilledLargePageAllocator() = default;
  template <class U>
  UnfilledLargePageAllocator(const UnfilledLargePageAllocator<U> &) {}
  template <class U>
  void construct(U *place) noexcept {
    ::new (static_cast<void *>(place)) U;
  }
  template <class U, class... Args>
  void construct(U *place, Args &&...args) {
    ::new (static_cast<void *>(place)) U(std::forward<Args>(args)...);
  }
};

template <class T>
using UnfilledLargeVector = std::vector<T, UnfilledLargePageAllocator<T>>;

}  // namespace edgewright
