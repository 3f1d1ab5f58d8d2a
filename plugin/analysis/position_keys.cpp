// The hash table of PositionKeys.
#include "analysis/position_keys.h"

#include <algorithm>
#include <cstring>

namespace edgewright {

namespace {

uint64_t bitsOf(double value) {
  // Adding +0 turns -0 into +0 and leaves every other value as it is, so
  // that the two zeros hash alike.
  const double plain = value + 0.0;
  uint64_t bits = 0;
  std::memcpy(&bits, &plain, sizeof bits);
  return bits;
}

uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

uint64_t PositionKeys::hashOf(const Vector3 &p) {
  return mix(bitsOf(p.x) * 0x9E3779B97F4A7C15ULL ^ mix(bitsOf(p.y) + 0x632BE59BD9B4E019ULL) ^
             (bitsOf(p.z) * 0xC2B2AE3D27D4EB4FULL));
}

uint8_t PositionKeys::tagOf(uint64_t hash) {
  // 1 to 255 from the bits the slot number does not use; 0 marks an empty slot.
  return static_cast<uint8_t>(1 + (hash >> 56) % 255);
}

size_t PositionKeys::slotOf(const Vector3 &p, uint64_t hash) const {
  const size_t mask = tags_.size() - 1;
  const uint8_t tag = tagOf(hash);
  size_t slot = static_cast<size_t>(hash) & mask;
  for (;;) {
    const uint8_t held = tags_[slot];
    if (held == 0) return slot;
    if (held == tag && samePosition(keys_[static_cast<size_t>(slots_[slot])], p)) return slot;
    slot = (slot + 1) & mask;
  }
}

void PositionKeys::grow(size_t slotCount) {
  slots_.assign(slotCount, kNone);
  tags_.assign(slotCount, 0);
  const size_t mask = slotCount - 1;
  for (size_t id = 0; id < keys_.size(); ++id) {
    const uint64_t hash = hashOf(keys_[id]);
    size_t slot = static_cast<size_t>(hash) & mask;
    while (tags_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<int32_t>(id);
    tags_[slot] = tagOf(hash);
  }
}

void PositionKeys::reserve(size_t n) {
  size_t slotCount = 16;
  while (slotCount < 2 * n) slotCount *= 2;
  if (slotCount > slots_.size()) grow(slotCount);
  // The keys may reach half the slots before the table grows: room for them
  // all now, so that they are not copied on the way (untouched room costs
  // no memory).
  keys_.reserve(std::max(n, slots_.size() / 2));
}

int32_t PositionKeys::add(const Vector3 &p) {
  if (hasNaN(p)) return kNone;
  if (2 * (keys_.size() + 1) > slots_.size()) grow(slots_.empty() ? 16 : 2 * slots_.size());
  const uint64_t hash = hashOf(p);
  const size_t slot = slotOf(p, hash);
  if (tags_[slot] != 0) return slots_[slot];
  const int32_t id = static_cast<int32_t>(keys_.size());
  slots_[slot] = id;
  tags_[slot] = tagOf(hash);
  keys_.push_back(p);
  return id;
}

int32_t PositionKeys::find(const Vector3 &p) const {
  if (hasNaN(p) || slots_.empty()) return kNone;
  const size_t slot = slotOf(p, hashOf(p));
  return tags_[slot] != 0 ? slots_[slot] : kNone;
}

void PositionKeys::clear() {
  LargeVector<int32_t>().swap(slots_);
  LargeVector<uint8_t>().swap(tags_);
  LargeVector<Vector3>().swap(keys_);
}

}  // namespace edgewright
