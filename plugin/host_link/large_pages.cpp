// Large-page blocks for the run's large arrays.
#include "host_link/large_pages.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstdlib>

namespace edgewright {

namespace {

// Takes blocks below 1 MiB from malloc and larger ones from mmap, aligned to 2 MiB. Nothing in a
// block tells where it came from: freeLarge works out the source and the mapped length again from
// the byte count. Both functions must therefore keep the same threshold and rounding.
constexpr size_t kLargeBlock = size_t{1} << 20;
constexpr size_t kLargePage = size_t{2} << 20;

// Rounds up to whole large pages, so 3 MiB becomes 4 MiB; the mask needs a power of two.
size_t mappedSize(size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

}  // namespace

void *allocateLarge(size_t bytes) {
  if (bytes < kLargeBlock) {
    void *block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  const size_t size = mappedSize(bytes);
#ifdef _WIN32
  // Committed memory, zero and page-aligned; large pages would need a
  // privilege that users lack.
  void *block = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  return block;
#else
  void *mapped =
      mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char *start = static_cast<char *>(mapped);
  char *base = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(start) + kLargePage - 1) &
                                        ~static_cast<uintptr_t>(kLargePage - 1));
  // The unaligned head and the tail past the block go back at once.
  if (base != start) munmap(start, static_cast<size_t>(base - start));
  const size_t tail = kLargePage - static_cast<size_t>(base - start);
  if (tail != 0) munmap(base + size, tail);
#ifdef MADV_HUGEPAGE
  madvise(base, size, MADV_HUGEPAGE);
#endif
  return base;
#endif
}

void freeLarge(void *block, size_t bytes) {
  if (block == nullptr) return;
  if (bytes < kLargeBlock) {
    std::free(block);
    return;
  }
#ifdef _WIN32
  VirtualFree(block, 0, MEM_RELEASE);
#else
  munmap(block, mappedSize(bytes));
#endif
}

}  // namespace edgewright
