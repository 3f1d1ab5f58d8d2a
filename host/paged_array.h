// Append-only storage in fixed pages for the host's large element arrays.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "host/helper_threads.h"

namespace ewhost {

// The size of a page in bytes (a page of very large elements holds at least one).
constexpr size_t kPageBytes = size_t{2} << 20;

// Gives a page back to the system. A page of no bytes is one the array does
// not own (it is part of a vector the array took over): it stays.
class PageFree {
 public:
  explicit PageFree(size_t bytes = 0) : bytes_(bytes) {}
  void operator()(void *page) const {
#ifdef _WIN32
    if (bytes_ != 0) VirtualFree(page, 0, MEM_RELEASE);
#else
    if (bytes_ != 0) munmap(page, bytes_);
#endif
  }

 private:
  size_t bytes_;
};

// The system's huge page: where a page of ours starts at a multiple of it,
// the system can map its memory in with one fault for 2 MiB instead of one
// for every 4 KiB.
constexpr size_t kHugePageBytes = size_t{2} << 20;

// A page of count elements, straight from the system, its memory mapped in
// now. The page starts at a huge page and is asked for in huge pages; where
// the system has none to give, it maps small ones. Its memory is mapped in
// by touching every 4 KiB of it here, which several threads can do at once
// for pages of their own (a populating map call cannot).
template <class T>
std::unique_ptr<T[], PageFree> allocatePage(size_t count) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                "pages hold plain data");
  const size_t bytes = count * sizeof(T);
#ifdef _WIN32
  // Committed, zeroed memory in 64 KiB steps; its pages come in on use.
  char *page =
      static_cast<char *>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (page == nullptr) throw std::bad_alloc();
#else
  // Mapped with a huge page more, and trimmed to start at a huge page.
  char *mapped = static_cast<char *>(mmap(nullptr, bytes + kHugePageBytes, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t address = reinterpret_cast<uintptr_t>(mapped);
  char *page = mapped + ((kHugePageBytes - address % kHugePageBytes) % kHugePageBytes);
  if (page > mapped) munmap(mapped, static_cast<size_t>(page - mapped));
  const size_t tail = static_cast<size_t>(mapped + bytes + kHugePageBytes - (page + bytes));
  if (tail > 0) munmap(page + bytes, tail);
  madvise(page, bytes, MADV_HUGEPAGE);
#endif
  for (size_t at = 0; at < bytes; at += 4096) static_cast<volatile char *>(page)[at] = 0;
  return std::unique_ptr<T[], PageFree>(reinterpret_cast<T *>(page), PageFree(bytes));
}

// Calls make(k) for k from 0 to count - 1, spread over a few threads: each
// call maps in a page, which the system does for several threads at once.
template <class Make>
void makeInParallel(size_t count, Make &&make) {
  const size_t threads =
      std::min<size_t>({8, count, std::max(1u, std::thread::hardware_concurrency())});
  const auto work = [&](size_t t) {
    for (size_t k = t; k < count; k += threads) make(k);
  };
  std::vector<std::thread> workers;
  for (size_t t = 1; t < threads; ++t) startOrRun(&workers, [&work, t] { work(t); });
  if (threads > 0) work(0);
  for (std::thread &worker : workers) worker.join();
}

// The smallest power of two of elements that fills a 2 MiB page.
template <class T>
constexpr size_t pageBitsFor() {
  size_t bits = 0;
  while ((size_t{1} << bits) * sizeof(T) < kPageBytes) ++bits;
  return bits;
}

// An array that grows at its end one page at a time: what it holds never
// moves, so growing copies nothing and touches only the memory it fills.
// Elements of a new page are left uninitialised until written.
template <class T>
class PagedArray {
 public:
  static constexpr size_t kPageBits = pageBitsFor<T>();
  static constexpr size_t kPageSize = size_t{1} << kPageBits;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T &operator[](size_t i) {
    assert(i < size_);
    return pages_[i >> kPageBits][i & (kPageSize - 1)];
  }
  const T &operator[](size_t i) const {
    assert(i < size_);
    return pages_[i >> kPageBits][i & (kPageSize - 1)];
  }
  T &back() { return (*this)[size_ - 1]; }

  void push_back(const T &value) {
    if ((size_ >> kPageBits) == pages_.size()) pages_.push_back(nextPage());
    pages_[size_ >> kPageBits][size_ & (kPageSize - 1)] = value;
    ++size_;
  }

  // Appends one element left uninitialised and gives it, for the caller to
  // write in place.
  T &appendOne() {
    if ((size_ >> kPageBits) == pages_.size()) pages_.push_back(nextPage());
    T &item = pages_[size_ >> kPageBits][size_ & (kPageSize - 1)];
    ++size_;
    return item;
  }

  // Appends count copies of value.
  void append(size_t count, const T &value) {
    while (count > 0) {
      if ((size_ >> kPageBits) == pages_.size()) pages_.push_back(nextPage());
      T *page = pages_[size_ >> kPageBits].get();
      const size_t at = size_ & (kPageSize - 1);
      const size_t run = std::min(count, kPageSize - at);
      std::fill(page + at, page + at + run, value);
      size_ += run;
      count -= run;
    }
  }
  // Appends count elements.
  void append(const T *items, size_t count) {
    while (count > 0) {
      if ((size_ >> kPageBits) == pages_.size()) pages_.push_back(nextPage());
      T *page = pages_[size_ >> kPageBits].get();
      const size_t at = size_ & (kPageSize - 1);
      const size_t run = std::min(count, kPageSize - at);
      std::copy(items, items + run, page + at);
      size_ += run;
      items += run;
      count -= run;
    }
  }

  // Takes over the elements of a vector when the array is empty, without
  // copying them: its storage becomes the array's pages, all but a last one
  // that is not full, which is copied to a page of its own so that it can
  // grow. A non-empty array, or a vector smaller than a page, is copied.
  // Leaves the vector empty.
  void append(std::vector<T> &&items) {
    if (size_ != 0 || items.size() < kPageSize) {
      append(items.data(), items.size());
      std::vector<T>().swap(items);
      return;
    }
    pages_.clear();
    adopted_ = std::move(items);
    items.clear();
    const size_t full = adopted_.size() >> kPageBits;
    for (size_t page = 0; page < full; ++page)
      pages_.emplace_back(adopted_.data() + (page << kPageBits), PageFree(0));
    size_ = full << kPageBits;
    append(adopted_.data() + size_, adopted_.size() - size_);
  }

  // Appends count elements left uninitialised, for the caller to write in
  // place (several threads may write different elements at once).
  void appendUninitialised(size_t count) {
    const size_t needed = (size_ + count + kPageSize - 1) >> kPageBits;
    while (pages_.size() < needed) pages_.push_back(nextPage());
    size_ += count;
  }
  // Drops the elements from `size` on (size <= size()); their pages stay.
  void truncate(size_t size) {
    assert(size <= size_);
    size_ = size;
  }

  // Allocates the pages for `total` elements in all at once, so that adding
  // up to that many allocates nothing more.
  void reserve(size_t total) {
    const size_t first = pages_.size();
    const size_t needed = (total + kPageSize - 1) >> kPageBits;
    if (needed <= first) return;
    pages_.resize(needed);
    makeInParallel(needed - first,
                   [&](size_t k) { pages_[first + k] = allocatePage<T>(kPageSize); });
  }

  // Element i, or nullptr when its page was released.
  const T *find(size_t i) const {
    assert(i < size_);
    const T *page = pages_[i >> kPageBits].get();
    return page != nullptr ? page + (i & (kPageSize - 1)) : nullptr;
  }
  T *find(size_t i) { return const_cast<T *>(static_cast<const PagedArray *>(this)->find(i)); }

  // Gives back the memory of element i's page, all of whose elements the
  // owner will never read again (find gives nullptr for them from now on).
  void releasePageOf(size_t i) {
    assert(i < size_);
    pages_[i >> kPageBits].reset();
    ++releases_;
  }
  // How many pages were given back so far: a reader holding a pointer into
  // a page finds its element afresh when this changed.
  size_t releaseCount() const { return releases_; }
  // Whether element i's page is full, so that nothing more is written to it.
  bool pageFullAt(size_t i) const { return ((i >> kPageBits) + 1) * kPageSize <= size_; }

  // Calls visit(element) for every element in order, skipping released pages.
  template <class Visit>
  void forEach(Visit &&visit) const {
    for (size_t page = 0; page * kPageSize < size_; ++page) {
      const size_t count = std::min(kPageSize, size_ - page * kPageSize);
      const T *items = pages_[page].get();
      if (items == nullptr) continue;
      for (size_t i = 0; i < count; ++i) visit(items[i]);
    }
  }

  // Empties the array and gives its memory back.
  void clear() {
    ahead_ = {};
    ++releases_;
    std::vector<std::unique_ptr<T[], PageFree>>().swap(pages_);
    std::vector<T>().swap(adopted_);
    size_ = 0;
  }

 private:
  using Page = std::unique_ptr<T[], PageFree>;

  // The page to grow into. Mapping in fresh memory costs more than filling
  // it, so an array that outgrew its first page has the page after the next
  // mapped in on a helper thread while it fills this one; where no thread
  // can be started, the page is mapped in here when it is needed.
  Page nextPage() {
    Page page = ahead_.valid() ? ahead_.get() : allocatePage<T>(kPageSize);
    if (!pages_.empty()) {
      try {
        ahead_ = std::async(std::launch::async, [] { return allocatePage<T>(kPageSize); });
      } catch (const std::system_error &) {
        // Mapped in when needed instead.
      }
    }
    return page;
  }

  std::vector<Page> pages_;
  std::vector<T> adopted_;  // the storage of the first pages when taken over
  size_t size_ = 0;
  size_t releases_ = 0;      // pages given back (releasePageOf, clear)
  std::future<Page> ahead_;  // the next page nextPage gives, being mapped in
};

// Runs of elements, each run contiguous and never moving once allocated:
// the point ID lists of polygons.
template <class T>
class PagedPool {
 public:
  static constexpr size_t kPageSize = kPageBytes / sizeof(T);

  // Room for count elements (count >= 1), left uninitialised.
  T *allocate(size_t count) {
    assert(count >= 1);
    if (count > free_) {
      if (count <= kPageSize && spares_ > 0) {
        // The next page that reserve made.
        next_ = pages_[pages_.size() - spares_--].get();
        free_ = kPageSize;
      } else {
        const size_t size = std::max(kPageSize, count);
        pages_.insert(pages_.end() - static_cast<std::ptrdiff_t>(spares_), allocatePage<T>(size));
        next_ = pages_[pages_.size() - 1 - spares_].get();
        free_ = size;
      }
    }
    T *run = next_;
    next_ += count;
    free_ -= count;
    return run;
  }

  // Allocates pages for about `count` more elements at once.
  void reserveMore(size_t count) {
    if (count <= free_) return;
    const size_t more = (count - free_ + kPageSize - 1) / kPageSize;
    const size_t first = pages_.size();
    pages_.resize(first + more);
    makeInParallel(more, [&](size_t k) { pages_[first + k] = allocatePage<T>(kPageSize); });
    spares_ += more;
  }

 private:
  // In order of use; the last spares_ are reserved pages not used yet.
  std::vector<std::unique_ptr<T[], PageFree>> pages_;
  size_t spares_ = 0;
  T *next_ = nullptr;
  size_t free_ = 0;
};

}  // namespace ewhost
