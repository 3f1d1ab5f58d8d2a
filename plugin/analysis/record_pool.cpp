// The chunks of the record pool, mapped from the system in growing runs, and
// the helper thread that makes an expected chunk present ahead of use.
#include "analysis/record_pool.h"

#include "host_link/large_pages.h"

#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace edgewright {

namespace {

// Small runs take small chunks, so that a command on a few polygons does
// not map and clear megabytes; each new chunk doubles the last, up to 8 MiB,
// a whole number of the large pages the system may back it with.
constexpr size_t kFirstChunkBytes = size_t{64} << 10;
constexpr size_t kChunkBytes = size_t{8} << 20;
constexpr size_t kLargePage = size_t{2} << 20;
static_assert(record_pool_state::kLargeRequest == kChunkBytes / 4,
              "a large request takes a quarter chunk or more");

class RecordPool {
 public:
  // A request that the open chunk's room does not hold, or a large one.
  void *allocate(size_t bytes) {
    bytes = (bytes + 7) & ~static_cast<size_t>(7);
    // Room for the chunk's entry first, so that no chunk is ever held by
    // nothing when the list of chunks cannot grow.
    chunks_.reserve(chunks_.size() + 2);
    if (bytes > record_pool_state::kLargeRequest) {
      // A large request has a chunk of its own; the open chunk stays open.
      chunks_.push_back(mapChunk(bytes));
      return chunks_.back().base;
    }
    record_pool_state::Status &open = record_pool_state::status;
    if (open.openNext == nullptr || static_cast<size_t>(open.openEnd - open.openNext) < bytes)
      openNextChunk(bytes);
    void *block = open.openNext;
    open.openNext += bytes;
    return block;
  }
  // Records still held at exit (a list destroyed after the pool) keep
  // their memory, so that their destructors read what they wrote.
  ~RecordPool() {
    stopFiller();
    if (record_pool_state::status.holders == 0) unmapAll();
    record_pool_state::status.gone = true;
  }
  void expect(size_t bytes) {
    if (bytes < kExpectedMinimum) return;
    chunks_.reserve(chunks_.size() + 1);
    stopFiller();
    const Chunk chunk = mapChunk(bytes);
    chunks_.push_back(chunk);
    openChunk(chunk);
#ifdef MADV_POPULATE_WRITE
    // Making a page present never changes what it holds, so the helper and
    // this thread may reach the same page in either order.
    stopping_ = false;
    try {
      filler_ = std::thread([this, chunk] {
        for (size_t at = 0; at < chunk.bytes && !stopping_; at += kLargePage)
          madvise(chunk.base + at, std::min(kLargePage, chunk.bytes - at), MADV_POPULATE_WRITE);
      });
    } catch (const std::system_error &) {
      // Without a helper the pages come in on use, as in any other chunk.
    }
#endif
  }
  void trim() {
    if (record_pool_state::status.holders == 0) unmapAll();
  }
  void releaseAll() { unmapAll(); }

 private:
  struct Chunk {
    char *base;
    size_t bytes;
  };

  // Chunks of a megabyte or more lie on large pages, so that a run takes
  // far fewer page faults.
  static Chunk mapChunk(size_t bytes) {
    return Chunk{static_cast<char *>(allocateLarge(bytes)), bytes};
  }

  // The chunk small requests are cut from next, twice the size of the last.
  void openNextChunk(size_t bytes) {
    size_t size = openBytes_ == 0 ? kFirstChunkBytes : std::min(2 * openBytes_, kChunkBytes);
    while (size < bytes) size *= 2;
    chunks_.push_back(mapChunk(size));
    openChunk(chunks_.back());
  }

  // Small requests are cut from `chunk` from now on.
  void openChunk(const Chunk &chunk) {
    record_pool_state::status.openNext = chunk.base;
    record_pool_state::status.openEnd = chunk.base + chunk.bytes;
    openBytes_ = chunk.bytes;
  }

  void stopFiller() {
    stopping_ = true;
    if (filler_.joinable()) filler_.join();
  }

  void unmapAll() {
    // The helper is done before any of its chunk goes back to the system.
    stopFiller();
    for (const Chunk &chunk : chunks_) freeLarge(chunk.base, chunk.bytes);
    chunks_.clear();
    chunks_.shrink_to_fit();
    record_pool_state::status.openNext = nullptr;
    record_pool_state::status.openEnd = nullptr;
    openBytes_ = 0;
  }

  std::vector<Chunk> chunks_;
  size_t openBytes_ = 0;  // the size of the chunk small requests are cut from; 0 before the first
  std::thread filler_;    // making an expected chunk present
  std::atomic<bool> stopping_{false};
  // Below this an expected use takes the ordinary chunks.
  static constexpr size_t kExpectedMinimum = size_t{32} << 20;
};

RecordPool &pool() {
  static RecordPool instance;
  return instance;
}

}  // namespace

void expectRecordPoolUse(size_t bytes) {
  if (!record_pool_state::status.gone) pool().expect(bytes);
}

void releaseRecordPoolEntirely() {
  if (record_pool_state::status.gone) return;
  record_pool_state::status.holders = 0;
  pool().releaseAll();
}

void trimRecordPool() {
  if (!record_pool_state::status.gone) pool().trim();
}

namespace record_pool_state {

void *allocateElsewhere(size_t bytes) { return pool().allocate(bytes); }

// gone is set when the pool is destroyed at exit (or when the module is
// unloaded): a holder released after it has nothing to give back.
Status status;

void releaseAll() {
  if (!status.gone) pool().releaseAll();
}

}  // namespace record_pool_state

}  // namespace edgewright
