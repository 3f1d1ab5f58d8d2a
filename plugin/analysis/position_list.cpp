// The blocks of PositionList, taken from the record pool.
#include "analysis/position_list.h"

#include "analysis/record_pool.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace edgewright {

namespace {

constexpr int kFirstBlockSize = 2;

// The later block of index i >= firstSize, and the index its entries start at.
int laterBlockOf(int i, int firstSize, int *start) {
  const unsigned q = static_cast<unsigned>(i / firstSize);  // >= 1
  const int k = 32 - __builtin_clz(q);                      // floor(log2 q) + 1
  *start = firstSize << (k - 1);
  return k;
}

}  // namespace

void PositionList::prepare(int n) {
  if (firstSize_ != 0) return;
  reserve(n);
  storageOf(0);
}

void PositionList::prepareWith(int n, Vector3 *block) {
  assert(n >= 1 && n <= 65535 && firstSize_ == 0);
  reserved_ = static_cast<uint16_t>(n);
  firstSize_ = static_cast<uint16_t>(n);
  store_ = block;
}

PositionList::PositionList(const PositionList &other) : PositionList() { *this = other; }

PositionList::~PositionList() {
  if (firstSize_ != 0) releaseRecordPool();
}

bool PositionList::hasStorage(int i) const {
  if (firstSize_ == 0) return false;
  if (i < firstSize_) return firstBlock() != nullptr;
  if (hasTable_ == 0) return false;
  int start = 0;
  const int k = laterBlockOf(i, firstSize_, &start);
  return k <= kLaterBlocks && laterBlock(k) != nullptr;
}

Vector3 *PositionList::storageOf(int i) {
  if (firstSize_ == 0) {
    // The block sizes are fixed when the list first needs storage, and from
    // then on it holds a share of the pool.
    firstSize_ = reserved_ != 0 ? reserved_ : static_cast<uint16_t>(kFirstBlockSize);
    retainRecordPool();
  }
  if (i < firstSize_) {
    Vector3 *first = firstBlock();
    if (first == nullptr) {
      first = static_cast<Vector3 *>(allocateFromRecordPool(sizeof(Vector3) * firstSize_));
      if (hasTable_ != 0) {
        static_cast<Vector3 **>(store_)[0] = first;
      } else {
        store_ = first;
      }
    }
    return first + i;
  }
  if (hasTable_ == 0) {
    auto **table =
        static_cast<Vector3 **>(allocateFromRecordPool(sizeof(Vector3 *) * (kLaterBlocks + 1)));
    std::memset(table, 0, sizeof(Vector3 *) * (kLaterBlocks + 1));
    table[0] = static_cast<Vector3 *>(store_);
    store_ = table;
    hasTable_ = 1;
  }
  int start = 0;
  const int k = laterBlockOf(i, firstSize_, &start);
  assert(k <= kLaterBlocks);
  Vector3 *&block = static_cast<Vector3 **>(store_)[k];
  if (block == nullptr)
    block = static_cast<Vector3 *>(allocateFromRecordPool(sizeof(Vector3) * start));
  return block + (i - start);
}

Vector3 &PositionList::atLater(int i) {
  assert(i >= 0 && i < 65535);
  Vector3 *entry = storageOf(i);
  if (count_ < i + 1) count_ = static_cast<uint16_t>(i + 1);
  return *entry;
}

const Vector3 &PositionList::laterEntry(int i) const {
  assert(i >= 0 && i < count_ && hasStorage(i));
  int start = 0;
  const int k = laterBlockOf(i, firstSize_, &start);
  return laterBlock(k)[i - start];
}

void PositionList::appendAll(const PositionList &other) {
  // The other count is read again after every step, so appending a list to
  // itself doubles it once rather than running on.
  const int n = other.count_;
  for (int i = 0; i < n && i < other.count_; ++i) append(other.at(i));
}

void PositionList::appendZero() { append(Vector3(0.0, 0.0, 0.0)); }

void PositionList::clear() {
  // The later blocks (and their table) stay in the pool until it is
  // released; the first block is kept unless other lists share it, where
  // the next write takes a block of its own.
  if (hasTable_ != 0) {
    store_ = static_cast<Vector3 **>(store_)[0];
    hasTable_ = 0;
  }
  if (shared_ != 0) {
    store_ = nullptr;
    shared_ = 0;
  }
  count_ = 0;
}

PositionList &PositionList::operator=(const PositionList &other) {
  if (this == &other) return *this;
  clear();
  count_ = other.count_;
  for (int i = 0; i < other.count_; ++i)
    if (other.hasStorage(i)) *storageOf(i) = other.at(i);
  return *this;
}

}  // namespace edgewright
