// PositionList: the list of positions whose entries never move.
#pragma once

#include <cassert>
#include <cstdint>

#include "analysis/vector3.h"

namespace edgewright {

// An ordered list of up to 65,535 positions. Storage grows in blocks that
// never move, so a reference to an entry stays valid until clear or
// destruction: a first block of 2 entries (or as many as reserve asked for),
// then blocks that double the room each time. Blocks come from one pool
// shared by all lists, which releases its memory when the last list holding
// any of it is destroyed. A list costs 16 bytes and the blocks it reaches.
class PositionList {
 public:
  // The index range of what used to be one page: hasPage speaks of them.
  static constexpr int kPageSize = 256;
  static constexpr int kPageCount = 256;

  PositionList() = default;
  PositionList(const PositionList &other);
  PositionList &operator=(const PositionList &other);
  ~PositionList();

  // Appends every entry of other, from index 0 upwards.
  void appendAll(const PositionList &other);
  // Appends (0, 0, 0).
  void appendZero();
  // Writes v at index count; returns the new count.
  int append(const Vector3 &v) {
    if (count_ == 65535) return count_;  // full: the 16-bit count cannot grow
    at(count_) = v;
    return count_;
  }
  // Empties the list; keeps the first block for reuse.
  void clear();

  // Entry i (0 to 65,534), giving it storage if needed; raises the count to
  // i + 1 when it is not above i. Entries of new storage are uninitialised.
  // An entry of the first block, which is most, is found here, inline.
  Vector3 &at(int i) {
    assert(i >= 0 && i < 65535);
    Vector3 *first = i < firstSize_ ? firstBlock() : nullptr;
    if (first == nullptr) return atLater(i);
    if (count_ < i + 1) count_ = static_cast<uint16_t>(i + 1);
    return first[i];
  }
  // Entry i, which has storage; the caller reads only entries it wrote.
  const Vector3 &at(int i) const {
    assert(i >= 0 && i < count_ && hasStorage(i));
    return i < firstSize_ ? firstBlock()[i] : laterEntry(i);
  }

  int count() const { return count_; }
  // Whether entry p * kPageSize (p from 0 to 255) has storage.
  bool hasPage(int p) const { return hasStorage(p * kPageSize); }

  // Makes the first block hold n entries (1 to 65,535) when the list has
  // no storage yet; the construction reserves a vertex's step count, so
  // that its steps take one block. Without it the first block holds 2.
  void reserve(int n) {
    assert(n >= 1 && n <= 65535);
    if (firstSize_ == 0) reserved_ = static_cast<uint16_t>(n < 1 ? 1 : (n > 65535 ? 65535 : n));
  }
  // reserve(n), and the first block taken now when the list has no storage
  // yet: the first n entries then need nothing from the shared pool, so that
  // lists prepared beforehand can be filled on several threads at once.
  void prepare(int n);
  // prepare(n) with a first block the caller took: n entries at `block`,
  // cut from the record pool, whose share for this list the caller took
  // too (retainRecordPool). For a list without storage (hasAnyStorage).
  // Touches nothing shared, so that many lists can be given their blocks on
  // several threads at once.
  void prepareWith(int n, Vector3 *block);
  // prepareWith(n, block) for a block that other lists show too: the list
  // holds its n entries from here on (the caller writes them), and a write
  // to one of them reaches every list sharing the block. Clearing the list,
  // or assigning another to it, lets go of the block without touching it,
  // so that the others keep what it holds.
  void shareWith(int n, Vector3 *block) {
    prepareWith(n, block);
    count_ = static_cast<uint16_t>(n);
    shared_ = 1;
  }
  // Whether the list holds storage.
  bool hasAnyStorage() const { return firstSize_ != 0; }

 private:
  // Block k >= 1 holds the indices [F 2^(k-1), F 2^k) for a first block of F.
  static constexpr int kLaterBlocks = 16;
  bool hasStorage(int i) const;
  // at past the first block, or for a list whose first block is not taken.
  Vector3 &atLater(int i);
  const Vector3 &laterEntry(int i) const;
  Vector3 *storageOf(int i);
  Vector3 *firstBlock() const {
    return hasTable_ != 0 ? static_cast<Vector3 **>(store_)[0] : static_cast<Vector3 *>(store_);
  }
  // Later block k (1 to kLaterBlocks), or null.
  Vector3 *laterBlock(int k) const {
    return hasTable_ != 0 ? static_cast<Vector3 **>(store_)[k] : nullptr;
  }

  // The first block (entries 0 to firstSize_ - 1) while the list has no
  // later block; from the first later block on, a table of kLaterBlocks + 1
  // slots: the first block, then the later blocks.
  void *store_ = nullptr;
  uint16_t count_ = 0;
  uint16_t firstSize_ = 0;  // 0 until the list holds storage
  uint16_t reserved_ = 0;   // the first block's size asked for, 0 for 2
  uint8_t hasTable_ = 0;    // whether store_ is the table
  uint8_t shared_ = 0;      // whether the first block is another list's too
};

}  // namespace edgewright
