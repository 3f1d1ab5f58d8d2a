// A polygon's slot in the host's mesh store: its 24 bytes and how the point
// IDs, layer, flags, surface and type index are packed into them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "modeler_host.h"

namespace ewhost {

// Per polygon one 24-byte slot. Up to kInlinePoints point IDs are held in
// the slot itself; a larger polygon keeps them in the store's point pool, the
// slot holding where (and how many) in place of the IDs. The type is an index
// into the store's list of the types its polygons have; past kTypesInSlots
// types a polygon's type is kept in the store's type overflow instead. The
// surface (or a staged polygon's tag, which may be negative) is held in the
// slot, biased by kSurfaceBias, when it is from -kSurfaceBias to
// kSurfacesInSlots - kSurfaceBias - 1, in the store's surface overflow
// otherwise.
constexpr int kInlinePoints = 4;
constexpr uint32_t kTypesInSlots = 255;     // index kTypesInSlots: in typeOverflow_
constexpr uint32_t kSurfacesInSlots = 511;  // kSurfacesInSlots: in surfaceOverflow_
constexpr int32_t kSurfaceBias = 128;
// The bits of a slot: the layer, the number of point IDs in the slot (1
// to kInlinePoints, or 0 when they are in the pool), two flags, the
// surface and the type index. One plain word, written whole.
constexpr uint32_t kSlotLayerMask = 0x3FF;
constexpr int kSlotCountShift = 10;
constexpr uint32_t kPolygonLive = uint32_t{1} << 13;
constexpr uint32_t kPolygonRemovalMark = uint32_t{1} << 14;
constexpr int kSlotSurfaceShift = 15;
constexpr uint32_t kSlotSurfaceMask = uint32_t{0x1FF} << kSlotSurfaceShift;
constexpr int kSlotTypeShift = 24;
struct PolygonSlot {
  LWPntID points[kInlinePoints];
  uint32_t selectStamp;  // selected while above its layer's clearStamp
  uint32_t bits;
};
static_assert(sizeof(PolygonSlot) == 24, "a polygon slot takes 24 bytes");
inline int slotLayer(const PolygonSlot &slot) {
  return static_cast<int>(slot.bits & kSlotLayerMask);
}
inline int slotInlineCount(const PolygonSlot &slot) {
  return static_cast<int>((slot.bits >> kSlotCountShift) & 7);
}
inline uint32_t slotTypeIndex(const PolygonSlot &slot) { return slot.bits >> kSlotTypeShift; }
inline int slotPointCount(const PolygonSlot &slot) {
  const int inSlot = slotInlineCount(slot);
  return inSlot != 0 ? inSlot : static_cast<int>(slot.points[2]);
}
inline const LWPntID *slotPoints(const PolygonSlot &slot) {
  if (slotInlineCount(slot) != 0) return slot.points;
  const LWPntID *stored = nullptr;
  std::memcpy(&stored, slot.points, sizeof stored);
  return stored;
}
inline LWPntID *slotPoints(PolygonSlot &slot) {
  return const_cast<LWPntID *>(slotPoints(static_cast<const PolygonSlot &>(slot)));
}
// The bits of a batch's slot with its point count and surface field, or
// 0 when the slot cannot be made on a helper thread (its points go to the
// pool, or its surface to the overflow).
inline uint32_t batchSlotBits(uint32_t commonBits, int count, int32_t surface) {
  if (count > kInlinePoints || surface < -kSurfaceBias ||
      surface >= static_cast<int32_t>(kSurfacesInSlots) - kSurfaceBias)
    return 0;
  return commonBits | static_cast<uint32_t>(count) << kSlotCountShift |
         static_cast<uint32_t>(surface + kSurfaceBias) << kSlotSurfaceShift;
}

// Writes a new slot's bits and points; pooled is the room in the pool of a
// polygon too large for the slot, else nullptr.
inline void writeSlot(PolygonSlot &slot, uint32_t bits, const LWPntID *points, int count,
                      LWPntID *pooled) {
  // Written field by field where the slot lives: a slot put together on the
  // stack and copied whole would be read back before its small writes land.
  slot.selectStamp = 0;
  slot.bits = bits;
  if (pooled == nullptr) {
    // A fixed count of steps, no call for the copy of so few IDs.
    for (int i = 0; i < kInlinePoints; ++i) slot.points[i] = i < count ? points[i] : 0;
  } else {
    std::copy(points, points + count, pooled);
    LWPntID stored[kInlinePoints] = {0, 0, static_cast<LWPntID>(count), 0};
    std::memcpy(stored, &pooled, sizeof pooled);
    std::copy(stored, stored + kInlinePoints, slot.points);
  }
}

}  // namespace ewhost
