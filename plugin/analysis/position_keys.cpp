// The hash table of PositionKeys.
#include "analysis/position_keys.h"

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

size_t PositionKeys::slotOf(const Vector3 &p, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = static_cast<size_t>(hash) & mask;
  for (;;) {
    const int32_t id = slots_[slot];
    if (id == kNone || samePosition(keys_[static_cast<size_t>(id)], p)) return slot;
    slot = (slot + 1) & mask;
  }
}

void PositionKeys::grow(size_t slotCount) {
  slots_.assign(slotCount, kNone);
  const size_t mask = slotCount - 1;
  for (size_t id = 0; id < keys_.size(); ++id) {
    size_t slot = static_cast<size_t>(hashOf(keys_[id])) & mask;
    while (slots_[slot] != kNone) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<int32_t>(id);
  }
}

void PositionKeys::reserve(size_t n) {
  size_t slotCount = 16;
  while (slotCount < 2 * n) slotCount *= 2;
  if (slotCount > slots_.size()) grow(slotCount);
  keys_.reserve(n);
}

int32_t PositionKeys::add(const Vector3 &p) {
  if (hasNaN(p)) return kNone;
  if (2 * (keys_.size() + 1) > slots_.size()) grow(slots_.empty() ? 16 : 2 * slots_.size());
  const size_t slot = slotOf(p, hashOf(p));
  if (slots_[slot] != kNone) return slots_[slot];
  const int32_t id = static_cast<int32_t>(keys_.size());
  slots_[slot] = id;
  keys_.push_back(p);
  return id;
}

int32_t PositionKeys::find(const Vector3 &p) const {
  if (hasNaN(p) || slots_.empty()) return kNone;
  return slots_[slotOf(p, hashOf(p))];
}

void PositionKeys::clear() {
  std::vector<int32_t>().swap(slots_);
  std::vector<Vector3>().swap(keys_);
}

}  // namespace edgewright
