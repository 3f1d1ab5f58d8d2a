// PositionKeys: dense ids for distinct positions, agreeing exactly with ==.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host_link/large_pages.h"
#include "analysis/vector3.h"

namespace edgewright {

// Gives every distinct position an id 0, 1, 2, ... in the order the positions
// are first added. Two positions share an id exactly when samePosition holds
// for them: +0 and -0 are one key, and a position with a coordinate that is
// not a number has no id at all (it equals nothing, itself included).
//
// Cost: an open-addressing table of 32-bit slots with an 8-bit tag each,
// kept at most half full (10 to 20 bytes a position), and the first position
// of each id (24 bytes); add and find are constant time on average, hashing
// the coordinates' bits, and a miss mostly reads the tags alone.
class PositionKeys {
 public:
  static constexpr int32_t kNone = -1;

  // The id of p, which is given a new one when it has none yet; kNone when a
  // coordinate of p is not a number.
  int32_t add(const Vector3 &p);
  // The id of p, or kNone when it has none.
  int32_t find(const Vector3 &p) const;
  // Asks the processor to bring in the slot p would be looked up in, ahead
  // of an add or find of p: the table is too large for the caches, and a
  // loop that knows its next positions hides the wait this way.
  void prefetch(const Vector3 &p) const {
    if (tags_.empty()) return;
    const size_t slot = static_cast<size_t>(hashOf(p)) & (tags_.size() - 1);
    __builtin_prefetch(&tags_[slot]);
    __builtin_prefetch(&slots_[slot]);
  }
  // The first position given id (0 to size - 1).
  const Vector3 &keyOf(int32_t id) const { return keys_[static_cast<size_t>(id)]; }
  // The number of ids given.
  int32_t size() const { return static_cast<int32_t>(keys_.size()); }
  // Makes room for n positions without growing again.
  void reserve(size_t n);
  // Forgets every id and releases the storage.
  void clear();

 private:
  static bool hasNaN(const Vector3 &p) { return p.x != p.x || p.y != p.y || p.z != p.z; }
  static uint64_t hashOf(const Vector3 &p);
  static uint8_t tagOf(uint64_t hash);
  size_t slotOf(const Vector3 &p, uint64_t hash) const;
  void grow(size_t slotCount);

  LargeVector<int32_t> slots_;  // id per slot
  LargeVector<uint8_t> tags_;   // per slot: 0 when empty, else 8 bits of the key's hash
  LargeVector<Vector3> keys_;   // the first position of each id
};

}  // namespace edgewright
