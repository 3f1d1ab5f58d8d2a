// The host's mesh store: one object with its name, surfaces, layers, points and polygons.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/helper_threads.h"
#include "modeler_host.h"
#include "host/paged_array.h"
#include "host/polygon_slot.h"

namespace ewhost {

using Position = std::array<double, 3>;

// Permanent point and polygon IDs count up from 1 and stay below this value;
// the IDs a mesh edit hands out for elements it has not applied yet start here.
constexpr uint32_t kFirstProvisionalId = 0x80000000u;

// The point IDs of one polygon, in the polygon's order. The view points into
// the object's storage, which never moves: it is valid while the polygon is
// live (the storage of polygons that are all removed is given back).
struct PointIdSpan {
  const LWPntID *data = nullptr;
  int size = 0;

  const LWPntID *begin() const { return data; }
  const LWPntID *end() const { return data + size; }
  LWPntID operator[](int i) const {
    assert(i >= 0 && i < size);
    return data[i];
  }
  std::vector<LWPntID> toVector() const { return std::vector<LWPntID>(begin(), end()); }
};

// A point as the read API gives it out (a copy).
struct MeshPoint {
  LWPntID id = 0;
  Position position{};
  bool selected = false;
  int layer = 1;
};

// A polygon as the read API gives it out. `surface` indexes surfaceNames().
struct MeshPolygon {
  LWPolID id = 0;
  LWID type = LWPOLTYPE_FACE;
  int surface = 0;
  PointIdSpan points;
  bool selected = false;
  int layer = 1;
};

// One object. Points and polygons have IDs that are never 0 and never reused;
// they are listed in creation order. Layers are numbered from 1 to kMaxLayer;
// one of them is the primary layer. Every call is constant time except those
// that say they scan.
//
// A polygon uses points of its own layer only. Nothing here keeps a removed
// point's polygons alive: removePoints takes them along.
class MeshObject {
 public:
  static constexpr int kMaxLayer = 1000;

  // ---- Name, surfaces, layers ----

  // The object's name, or none.
  const std::optional<std::string> &name() const { return name_; }
  void setName(std::optional<std::string> name) { name_ = std::move(name); }

  // Surface names, unique, in the order they were added. The strings never
  // move, so their c_str() stays valid for the object's life.
  int surfaceCount() const { return static_cast<int>(surfaces_.size()); }
  const std::string &surfaceName(int index) const;
  // Index of the named surface, or -1.
  int findSurface(std::string_view name) const;
  // Index of the named surface, added at the end of the list when missing.
  int addSurface(const std::string &name);

  // The primary layer (1 unless set). Counts and scans of a mesh edit with
  // OPLYR_PRIMARY see this layer only; new elements of an edit go to it.
  int primaryLayer() const { return primaryLayer_; }
  void setPrimaryLayer(int layer);

  // ---- Building ----

  // Adds an unselected point; returns its ID. Without a layer it goes to the
  // primary layer.
  LWPntID addPoint(const Position &position);
  LWPntID addPoint(const Position &position, int layer);
  // Adds count unselected points; returns the ID of the first (the others
  // follow it), or 0 when count is 0.
  LWPntID addPoints(const Position *positions, size_t count, int layer);
  // The same, taking the vector's storage over when the object has never
  // held a point (one step a page of positions, no copy; a vector smaller
  // than a page is copied); leaves it empty.
  LWPntID addPoints(std::vector<Position> &&positions, int layer);

  // Adds an unselected polygon on the given points (at least one, each a live
  // point of the polygon's layer) and the given surface (added when missing).
  // Without a layer it goes to the primary layer. Returns its ID, or 0 when
  // a point is unknown, removed or on another layer, or there is no point.
  LWPolID addPolygon(const std::vector<LWPntID> &points, const std::string &surface,
                     LWID type = LWPOLTYPE_FACE);
  LWPolID addPolygon(const std::vector<LWPntID> &points, const std::string &surface, LWID type,
                     int layer);
  // The same on a surface index (0 <= surface < surfaceCount()) and a raw array.
  LWPolID addPolygon(const LWPntID *points, int count, int surface, LWID type, int layer);

  // One polygon of a batch: its points as offsets from the batch's base ID
  // (point base + offsets[k]) and its surface index.
  struct BatchPolygon {
    const int *offsets = nullptr;
    int count = 0;
    int surface = 0;
  };
  // Adds polygons 0 to count - 1 of a batch as addPolygon on a surface index
  // would one after another (one step a polygon): the same checks, IDs,
  // surfaces and type, on the layer, unselected. polygonAt(k) gives polygon k as a BatchPolygon; it
  // is called from several threads at once for a large batch, which is filled in parallel (the
  // result does not depend on how many threads). Stops at the first polygon addPolygon would
  // refuse, adding none from it on. Returns how many were added: count, or the index of the refused
  // one.
  template <class PolygonAt>
  size_t addPolygons(size_t count, LWPntID base, LWID type, int layer, PolygonAt &&polygonAt);

  // ---- Staging, for the host's mesh edits ----
  // A staged element is stored under the ID it will have, after every ID
  // of a live element, but is not live: no read, count or scan sees it until
  // it is committed. Committing makes all staged elements live at once by
  // moving the limit below which IDs can be live, so that it touches none of
  // them; one that is discarded or dropped stays dead (its ID is not used
  // again). Building the object (addPoint, addPolygon) must wait until the
  // staged elements are committed or discarded.

  // Stages a point at the given coordinates on the layer; returns its ID.
  // Inline, as an edit stages its points one call at a time. The
  // coordinates are read one at a time (a caller has mostly just written
  // them one at a time, and a wider read would wait until those writes
  // reached the cache) and written straight to the point's place.
  LWPntID stagePoint(const double position[3], int layerNumber) {
    assert(pointWords_.size() + 1 < kFirstProvisionalId);
    const volatile double *coordinates = position;
    const double x = coordinates[0], y = coordinates[1], z = coordinates[2];
    ++layer(layerNumber).stagedPoints;
    pointWords_.push_back(pointWord(layerNumber, kLive));
    Position &stored = positions_.appendOne();
    stored[0] = x;
    stored[1] = y;
    stored[2] = z;
    if (usesCounted_) pointUses_.push_back(0);
    return static_cast<LWPntID>(pointWords_.size());
  }
  // Stages a polygon (count >= 1) on points that are live or staged.
  // `tag` is kept for the stager until it sets the surface (a negative
  // tag: setStagedSurfaces). Returns its ID. Inline, as stagePoint.
  LWPolID stagePolygon(const LWPntID *points, int count, LWID type, int layer, int32_t tag);
  bool polygonStaged(LWPolID id) const { return id > polygonLimit_ && id <= polygons_.size(); }
  // Whether a staged polygon names a point that was removed since it was
  // staged; *lost is then the last such point of the polygon.
  bool stagedPolygonLostPoint(LWPolID id, LWPntID *lost) const;
  // Gives every staged polygon not dropped whose tag is negative its
  // surface: surfaceOfTag(tag), 0 <= surface < surfaceCount(), called for
  // each such polygon in ID order. A staged polygon keeps its tag where its
  // surface goes; a page of slots at a time, each slot read once.
  template <class SurfaceOfTag>
  void setStagedSurfaces(SurfaceOfTag &&surfaceOfTag);
  // Keeps a staged polygon from ever becoming live.
  void dropStagedPolygon(LWPolID id);
  // Makes every staged point and every staged polygon not dropped live,
  // unselected or (the polygons) selected. Constant time unless selected.
  void commitStaged(bool selectPolygons);
  // Drops every staged element; one step per element.
  void discardStaged();

  // Marks of the one open mesh edit: the live elements it will remove.
  // Marking is constant time; true when the element was not marked yet. The
  // removal functions below clear an element's mark, clearRemovalMarks the
  // marks of elements the edit did not remove after all.
  bool markPointRemoval(LWPntID id);
  bool markPolygonRemoval(LWPolID id);
  bool pointRemovalMarked(LWPntID id) const {
    return pointLive(id) && (pointWords_[id - 1] & kRemovalMark) != 0;
  }
  void clearRemovalMarks(const std::vector<LWPntID> &points, const std::vector<LWPolID> &polygons);

  // Makes room for that many more points, polygons and polygon corners at
  // once, so that adding a large mesh allocates little more: the corners of
  // polygons of up to four points live in their polygon's slot, so room is
  // made only for the corners beyond four a polygon.
  void reserveMore(size_t points, size_t polygons, size_t corners);

  // Set one element's selection; false when the ID is not a live element.
  bool setPointSelected(LWPntID id, bool selected);
  bool setPolygonSelected(LWPolID id, bool selected);
  // Deselects every polygon of the layer (constant time).
  void clearPolygonSelection(int layer);

  // Removes one polygon; false when it is not live.
  bool removePolygon(LWPolID id);
  // Removes the given live points and every live polygon that uses one of
  // them; IDs that are not live are skipped. Appends the IDs of the polygons
  // so removed to droppedPolygons when given. The first removal of a point
  // in the object's life scans the polygons once and counts for every point
  // the polygons on it; from then on this costs one step a point when none
  // of them is in use, and only when a removed point is still in use are
  // the polygons scanned once.
  void removePoints(const std::vector<LWPntID> &points,
                    std::vector<LWPolID> *droppedPolygons = nullptr);

  // ---- Reading ----

  bool hasPoint(LWPntID id) const { return pointLive(id); }
  bool hasPolygon(LWPolID id) const { return polygonSlot(id) != nullptr; }
  // The live element of that ID, or none.
  std::optional<MeshPoint> point(LWPntID id) const {
    if (!pointLive(id)) return std::nullopt;
    return pointView(id);
  }
  std::optional<MeshPolygon> polygon(LWPolID id) const {
    const PolygonSlot *slot = polygonSlot(id);
    if (slot == nullptr) return std::nullopt;
    return polygonView(id, *slot);
  }
  // The layer of a live element, or 0 when the ID is not a live element
  // (one lookup for the checks of a removal).
  int liveLayerOfPoint(LWPntID id) const {
    return pointLive(id) ? wordLayer(pointWords_[id - 1]) : 0;
  }
  int liveLayerOfPolygon(LWPolID id) const {
    const PolygonSlot *slot = polygonSlot(id);
    return slot != nullptr ? slotLayer(*slot) : 0;
  }
  // The point IDs of a polygon, or none (size 0) when it is not live: the
  // polygon's corners without the rest of its view.
  PointIdSpan livePolygonPoints(LWPolID id) const {
    const PolygonSlot *slot = polygonSlot(id);
    if (slot == nullptr) return PointIdSpan{};
    return PointIdSpan{slotPoints(*slot), slotPointCount(*slot)};
  }
  // Fills what a point reader needs of a live point; false, leaving them
  // as they are, when the ID is not a live point.
  bool readPoint(LWPntID id, const Position **position, int *layerNumber, bool *selected) const {
    if (!pointLive(id)) return false;
    const uint16_t word = pointWords_[id - 1];
    *position = &positions_[id - 1];
    *layerNumber = wordLayer(word);
    *selected = (word & kSelected) != 0;
    return true;
  }
  // The position of a live point (asserts that it is live).
  const Position &pointPosition(LWPntID id) const {
    assert(pointLive(id));
    return positions_[id - 1];
  }
  int pointLayer(LWPntID id) const {
    assert(pointLive(id));
    return wordLayer(pointWords_[id - 1]);
  }
  // Whether a point is live, on the layer and not marked for removal.
  bool pointKeptOnLayer(LWPntID id, int layerNumber) const {
    return id - 1 < pointLimit_ &&
           (pointWords_[id - 1] & (kLive | kRemovalMark | (kLayerMask << kLayerShift))) ==
               pointWord(layerNumber, kLive);
  }
  // The layer, surface and point IDs of a live polygon (assert that it is live).
  int polygonLayer(LWPolID id) const;
  int polygonSurface(LWPolID id) const;
  PointIdSpan polygonPoints(LWPolID id) const;
  bool pointSelected(LWPntID id) const {
    return pointLive(id) && (pointWords_[id - 1] & kSelected) != 0;
  }
  bool polygonSelected(LWPolID id) const;

  // Live element counts, over all layers or of one layer.
  size_t pointCount() const { return livePoints_; }
  size_t polygonCount() const { return livePolygons_; }
  size_t pointCount(int layer) const { return layerCounts(layer).points; }
  size_t polygonCount(int layer) const { return layerCounts(layer).polygons; }
  size_t selectedPointCount() const;
  size_t selectedPolygonCount() const;
  size_t selectedPointCount(int layer) const { return layerCounts(layer).selectedPoints; }
  size_t selectedPolygonCount(int layer) const { return layerCounts(layer).selectedPolygons; }

  // The highest ID handed out so far, staged ones included (0 when none); IDs
  // run from 1 to it.
  LWPntID lastPointId() const { return static_cast<LWPntID>(pointWords_.size()); }
  LWPolID lastPolygonId() const { return static_cast<LWPolID>(polygons_.size()); }

  // Scans: call visit(const MeshPoint&) / visit(const MeshPolygon&) for every
  // live element in creation order.
  template <class Visit>
  void forEachPoint(Visit &&visit) const;
  template <class Visit>
  void forEachPolygon(Visit &&visit) const;
  // The same, stopping after the first call that returns false; false then.
  template <class Visit>
  bool forEachPointWhile(Visit &&visit) const;
  template <class Visit>
  bool forEachPolygonWhile(Visit &&visit) const;
  // Calls visit(first, count) for runs of consecutive live polygon IDs (first
  // to first + count - 1), in creation order, together every live polygon.
  // A scan, but a page of storage whose polygons all live is one step.
  template <class Visit>
  void forEachPolygonRun(Visit &&visit) const;
  // The live IDs in creation order (a scan).
  std::vector<LWPntID> pointIds() const;
  std::vector<LWPolID> polygonIds() const;

 private:
  // Per point a 16-bit word and its position, in two parallel arrays indexed
  // by ID - 1 (26 bytes a point). The word holds the flag bits below and the
  // layer. Once counting began (usesCounted_), a third array holds how many
  // live or staged polygons use each point (kUsesUnknown once that count
  // overflowed: from then on only a scan can tell).
  static constexpr uint16_t kLive = 1;
  static constexpr uint16_t kSelected = 2;
  static constexpr uint16_t kRemovalMark = 4;
  static constexpr int kLayerShift = 3;
  static constexpr uint16_t kLayerMask = 0x3FF;  // holds kMaxLayer
  static constexpr uint32_t kUsesUnknown = UINT32_MAX;
  static_assert(kMaxLayer <= static_cast<int>(kLayerMask), "layer bits hold every layer");
  static constexpr uint16_t pointWord(int layerNumber, uint16_t flags) {
    return static_cast<uint16_t>((layerNumber << kLayerShift) | flags);
  }
  static int wordLayer(uint16_t word) { return (word >> kLayerShift) & kLayerMask; }

  // Per polygon one slot (polygon_slot.h); the type list and the two
  // overflow maps hold what its fields cannot.
  int32_t slotSurface(size_t index, const PolygonSlot &slot) const {
    const uint32_t field = (slot.bits & kSlotSurfaceMask) >> kSlotSurfaceShift;
    return field != kSurfacesInSlots ? static_cast<int32_t>(field) - kSurfaceBias
                                     : surfaceOverflow_.at(static_cast<uint32_t>(index));
  }
  // The slot's surface field for a surface or tag, noting it in
  // surfaceOverflow_ when the field cannot hold it.
  uint32_t surfaceField(size_t index, int32_t surface) {
    if (surface >= -kSurfaceBias && surface < static_cast<int32_t>(kSurfacesInSlots) - kSurfaceBias)
      return static_cast<uint32_t>(surface + kSurfaceBias) << kSlotSurfaceShift;
    surfaceOverflow_[static_cast<uint32_t>(index)] = surface;
    return kSurfacesInSlots << kSlotSurfaceShift;
  }
  void setSlotSurface(size_t index, PolygonSlot &slot, int32_t surface) {
    if ((slot.bits & kSlotSurfaceMask) == kSlotSurfaceMask)
      surfaceOverflow_.erase(static_cast<uint32_t>(index));
    slot.bits = (slot.bits & ~kSlotSurfaceMask) | surfaceField(index, surface);
  }
  static_assert(kMaxLayer <= static_cast<int>(kSlotLayerMask), "the layer bits hold every layer");
  // The type of the slot of that index.
  LWID slotType(size_t index, const PolygonSlot &slot) const {
    if (slotTypeIndex(slot) != kTypesInSlots) return types_[slotTypeIndex(slot)];
    return typeOverflow_.at(static_cast<uint32_t>(index));
  }
  // Whether a polygon on these points passes addPolygon's checks.
  bool acceptsPoints(const BatchPolygon &polygon, LWPntID base, int layerNumber) const {
    if (polygon.count < 1) return false;
    for (int i = 0; i < polygon.count; ++i) {
      const int offset = polygon.offsets[i];
      const LWPntID id = base + static_cast<LWPntID>(offset);
      if (offset < 0 || id < base || id - 1 >= pointLimit_) return false;
      const uint16_t word = pointWords_[id - 1];
      if ((word & kLive) == 0 || wordLayer(word) != layerNumber) return false;
    }
    return true;
  }
  // The slot type index of a polygon of that type (kTypesInSlots: kept in
  // typeOverflow_), adding the type to types_ when there is room.
  uint32_t typeIndexFor(LWID type) {
    // Polygons come in few types, mostly one after another of the same.
    if (lastTypeIndex_ < types_.size() && types_[lastTypeIndex_] == type) return lastTypeIndex_;
    return findTypeIndex(type);
  }
  uint32_t findTypeIndex(LWID type);
  // The index typeIndexFor would give a batch, without adding the type:
  // *newType says that it is to be added once a polygon is.
  uint32_t batchTypeIndex(LWID type, bool *newType) const;
  // Counts the live slots [first, first + count), which a batch wrote in
  // place: pages, layer and live counts, uses and the type overflow.
  void batchAdded(size_t first, size_t count, uint32_t typeIndex, LWID type, int layerNumber);
  // A new dead slot of that index on a copy of the points.
  PolygonSlot newSlot(size_t index, const LWPntID *points, int count, LWID type, int32_t surface,
                      int layerNumber);
  // Its parts, inlined where a polygon is added one at a time (the hot path
  // of an edit): the bits of a new slot of that index (noting its type and
  // surface in the overflow maps when its fields cannot hold them), room in
  // the pool for a polygon too large for its slot (else none), and the
  // writing of the slot.
  uint32_t slotBits(size_t index, int count, LWID type, int32_t surface, int layerNumber);
  LWPntID *poolRoom(int count) {
    return count > kInlinePoints ? pointPool_.allocate(static_cast<size_t>(count)) : nullptr;
  }
  // The three together, for a new slot at the end of the polygons, counted
  // on its page.
  void appendSlot(const LWPntID *points, int count, LWID type, int32_t surface, int layerNumber);
  // Lets the slot of that index, which is dying, forget what it keeps
  // outside itself.
  void forgetOverflow(size_t index, const PolygonSlot &slot) {
    if (slotTypeIndex(slot) == kTypesInSlots) typeOverflow_.erase(static_cast<uint32_t>(index));
    if ((slot.bits & kSlotSurfaceMask) == kSlotSurfaceMask)
      surfaceOverflow_.erase(static_cast<uint32_t>(index));
  }
  // Counts the slot's points as used by one more or one less live or staged
  // polygon, once the uses are counted at all.
  void addUses(const PolygonSlot &slot) {
    if (usesCounted_) countUses(slot);
  }
  void dropUses(const PolygonSlot &slot) {
    if (usesCounted_) uncountUses(slot);
  }
  void countUses(const PolygonSlot &slot) { countUses(slotPoints(slot), slotPointCount(slot)); }
  void countUses(const LWPntID *ids, int count);
  void uncountUses(const PolygonSlot &slot);
  // Counts a new slot (the last) or one that died on the page it is on; a
  // full page whose slots all died is given back to the system.
  void slotAdded();
  void slotDied(size_t index);
  struct LayerCounts {
    size_t points = 0;
    size_t polygons = 0;
    size_t stagedPoints = 0;
    size_t stagedPolygons = 0;  // not dropped
    size_t selectedPoints = 0;
    size_t selectedPolygons = 0;
    uint32_t clearStamp = 0;
  };

  // Live: below the limit (so not staged) and flagged live.
  bool pointLive(LWPntID id) const {
    return id - 1 < pointLimit_ && (pointWords_[id - 1] & kLive) != 0;
  }
  const PolygonSlot *polygonSlot(LWPolID id) const {
    if (id - 1 >= polygonLimit_) return nullptr;
    const PolygonSlot *slot = polygons_.find(id - 1);
    return slot != nullptr && (slot->bits & kPolygonLive) != 0 ? slot : nullptr;
  }
  PolygonSlot *polygonSlot(LWPolID id) {
    return const_cast<PolygonSlot *>(static_cast<const MeshObject *>(this)->polygonSlot(id));
  }
  bool slotSelected(const PolygonSlot &slot) const {
    return slot.selectStamp > layers_[static_cast<size_t>(slotLayer(slot))].clearStamp;
  }
  LayerCounts &layer(int layerNumber) {
    assert(layerNumber >= 1 && layerNumber <= kMaxLayer);
    if (static_cast<size_t>(layerNumber) >= layers_.size())
      layers_.resize(static_cast<size_t>(layerNumber) + 1);
    return layers_[static_cast<size_t>(layerNumber)];
  }
  const LayerCounts &layerCounts(int layer) const;
  MeshPoint pointView(LWPntID id) const {
    const uint16_t word = pointWords_[id - 1];
    return MeshPoint{id, positions_[id - 1], (word & kSelected) != 0, wordLayer(word)};
  }
  MeshPolygon polygonView(LWPolID id, const PolygonSlot &slot) const {
    return MeshPolygon{id,
                       slotType(id - 1, slot),
                       slotSurface(id - 1, slot),
                       PointIdSpan{slotPoints(slot), slotPointCount(slot)},
                       slotSelected(slot),
                       slotLayer(slot)};
  }

  std::optional<std::string> name_;
  std::deque<std::string> surfaces_;  // never move, so the views below stay valid
  std::unordered_map<std::string_view, int> surfaceIndex_;
  int primaryLayer_ = 1;
  std::vector<LayerCounts> layers_ = std::vector<LayerCounts>(2);  // [0] unused
  PagedArray<uint16_t> pointWords_;                                // [id - 1]
  PagedArray<uint32_t> pointUses_;                                 // [id - 1], once usesCounted_
  PagedArray<Position> positions_;                                 // [id - 1]
  PagedArray<PolygonSlot> polygons_;                               // [id - 1]
  std::vector<uint32_t> slotsInUse_;  // live or staged slots on each page of polygons_
  std::vector<LWID> types_;           // the polygon types of typeIndex, in order of first use
  uint32_t lastTypeIndex_ = 0;        // of the last polygon added with a type in types_
  std::unordered_map<uint32_t, LWID> typeOverflow_;        // by slot index
  std::unordered_map<uint32_t, int32_t> surfaceOverflow_;  // by slot index
  PagedPool<LWPntID> pointPool_;  // the point IDs of polygons too large for their slot
  bool usesCounted_ = false;      // pointUses_ is kept
  // IDs up to these limits can be live; those above are staged.
  uint32_t pointLimit_ = 0;
  uint32_t polygonLimit_ = 0;
  size_t livePoints_ = 0;
  size_t livePolygons_ = 0;
  uint32_t stampCounter_ = 0;
};

// Inline: the calls an edit makes once an element.

inline uint32_t MeshObject::slotBits(size_t index, int count, LWID type, int32_t surface,
                                     int layerNumber) {
  assert(count >= 1);
  const uint32_t typeIndex = typeIndexFor(type);
  if (typeIndex == kTypesInSlots) typeOverflow_[static_cast<uint32_t>(index)] = type;
  const bool inSlot = count <= kInlinePoints;
  return static_cast<uint32_t>(layerNumber) |
         (inSlot ? static_cast<uint32_t>(count) << kSlotCountShift : 0) | kPolygonLive |
         surfaceField(index, surface) | typeIndex << kSlotTypeShift;
}

inline void MeshObject::slotAdded() {
  const size_t page = (polygons_.size() - 1) >> PagedArray<PolygonSlot>::kPageBits;
  if (page >= slotsInUse_.size()) slotsInUse_.resize(page + 1, 0);
  ++slotsInUse_[page];
}

inline void MeshObject::appendSlot(const LWPntID *points, int count, LWID type, int32_t surface,
                                   int layerNumber) {
  const uint32_t bits = slotBits(polygons_.size(), count, type, surface, layerNumber);
  LWPntID *pooled = poolRoom(count);
  writeSlot(polygons_.appendOne(), bits, points, count, pooled);
  slotAdded();
}

inline LWPolID MeshObject::stagePolygon(const LWPntID *points, int count, LWID type,
                                        int layerNumber, int32_t tag) {
  assert(count >= 1);
  assert(polygons_.size() + 1 < kFirstProvisionalId);
  ++layer(layerNumber).stagedPolygons;
  appendSlot(points, count, type, tag, layerNumber);
  // The uses count from staging on, so that committing needs no pass: the
  // slot holds these points.
  if (usesCounted_) countUses(points, count);
  return static_cast<LWPolID>(polygons_.size());
}

template <class SurfaceOfTag>
void MeshObject::setStagedSurfaces(SurfaceOfTag &&surfaceOfTag) {
  constexpr size_t kPageSize = PagedArray<PolygonSlot>::kPageSize;
  size_t i = polygonLimit_;
  while (i < polygons_.size()) {
    const size_t pageEnd = std::min((i | (kPageSize - 1)) + 1, polygons_.size());
    PolygonSlot *slot = polygons_.find(i);
    if (slot == nullptr) {  // given back: every polygon on it was dropped
      i = pageEnd;
      continue;
    }
    for (; i < pageEnd; ++i, ++slot) {
      if ((slot->bits & kPolygonLive) == 0) continue;  // dropped
      const uint32_t field = (slot->bits & kSlotSurfaceMask) >> kSlotSurfaceShift;
      const int32_t tag = field != kSurfacesInSlots ? static_cast<int32_t>(field) - kSurfaceBias
                                                    : slotSurface(i, *slot);
      if (tag >= 0) continue;
      const int surface = surfaceOfTag(tag);
      assert(surface >= 0 && surface < surfaceCount());
      setSlotSurface(i, *slot, surface);
    }
  }
}

template <class PolygonAt>
size_t MeshObject::addPolygons(size_t count, LWPntID base, LWID type, int layerNumber,
                               PolygonAt &&polygonAt) {
  assert(polygons_.size() + count < kFirstProvisionalId);
  assert(polygonLimit_ == polygons_.size() && "no staged polygons");
  assert(layerNumber >= 1 && layerNumber <= kMaxLayer);
  if (count == 0) return 0;
  bool newType = false;
  const uint32_t typeIndex = batchTypeIndex(type, &newType);
  const uint32_t commonBits =
      static_cast<uint32_t>(layerNumber) | kPolygonLive | typeIndex << kSlotTypeShift;
  const size_t first = polygons_.size();
  polygons_.appendUninitialised(count);
  // Each thread fills a range of slots in place and notes its first refused
  // polygon; a slot that needs shared storage is left for this thread.
  struct Range {
    size_t begin = 0, end = 0;
    size_t refused = SIZE_MAX;  // none
    std::vector<size_t> left;   // polygons whose slots are made afterwards
  };
  constexpr size_t kPerThread = size_t{1} << 16;
  const size_t threads = std::min(usableThreads(8), (count + kPerThread - 1) / kPerThread);
  std::vector<Range> ranges(threads);
  const auto fill = [&](Range &range) {
    for (size_t k = range.begin; k < range.end; ++k) {
      const BatchPolygon polygon = polygonAt(k);
      if (!acceptsPoints(polygon, base, layerNumber)) {
        range.refused = k;
        return;
      }
      assert(polygon.surface >= 0 && polygon.surface < surfaceCount());
      const uint32_t bits = batchSlotBits(commonBits, polygon.count, polygon.surface);
      PolygonSlot &slot = polygons_[first + k];
      if (bits == 0) {
        range.left.push_back(k);
        slot.bits = 0;
        continue;
      }
      slot.selectStamp = 0;
      slot.bits = bits;
      for (int i = 0; i < kInlinePoints; ++i)
        slot.points[i] = i < polygon.count ? base + static_cast<LWPntID>(polygon.offsets[i]) : 0;
    }
  };
  std::vector<std::thread> workers;
  for (size_t t = 0; t < threads; ++t) {
    ranges[t].begin = count * t / threads;
    ranges[t].end = count * (t + 1) / threads;
    if (t > 0) startOrRun(&workers, [&fill, &ranges, t] { fill(ranges[t]); });
  }
  fill(ranges[0]);
  for (std::thread &worker : workers) worker.join();

  size_t added = count;
  for (const Range &range : ranges)
    if (range.refused != SIZE_MAX) {
      added = range.refused;
      break;
    }
  polygons_.truncate(first + added);
  if (added > 0 && newType) types_.push_back(type);
  for (const Range &range : ranges)
    for (size_t k : range.left) {
      if (k >= added) break;
      const BatchPolygon polygon = polygonAt(k);
      std::vector<LWPntID> points(static_cast<size_t>(polygon.count));
      for (int i = 0; i < polygon.count; ++i)
        points[static_cast<size_t>(i)] = base + static_cast<LWPntID>(polygon.offsets[i]);
      polygons_[first + k] =
          newSlot(first + k, points.data(), polygon.count, type, polygon.surface, layerNumber);
    }
  batchAdded(first, added, typeIndex, type, layerNumber);
  return added;
}

template <class Visit>
void MeshObject::forEachPolygonRun(Visit &&visit) const {
  constexpr size_t kPageBits = PagedArray<PolygonSlot>::kPageBits;
  constexpr size_t kPageSize = PagedArray<PolygonSlot>::kPageSize;
  size_t runBegin = 0, runEnd = 0;  // the run not visited yet, by index
  const auto add = [&](size_t begin, size_t end) {
    if (runEnd == begin && runEnd > runBegin) {
      runEnd = end;
      return;
    }
    if (runEnd > runBegin) visit(static_cast<LWPolID>(runBegin + 1), runEnd - runBegin);
    runBegin = begin;
    runEnd = end;
  };
  for (size_t begin = 0; begin < polygonLimit_; begin += kPageSize) {
    if (polygons_.find(begin) == nullptr) continue;  // given back: all its polygons died
    const size_t pageEnd = std::min(begin + kPageSize, polygons_.size());
    const size_t end = std::min<size_t>(pageEnd, polygonLimit_);
    const size_t page = begin >> kPageBits;
    // The count of a page holds staged slots too: it says all live only
    // for a page with none.
    if (end == pageEnd && page < slotsInUse_.size() && slotsInUse_[page] == end - begin) {
      add(begin, end);
      continue;
    }
    for (size_t i = begin; i < end; ++i)
      if ((polygons_.find(i)->bits & kPolygonLive) != 0) add(i, i + 1);
  }
  if (runEnd > runBegin) visit(static_cast<LWPolID>(runBegin + 1), runEnd - runBegin);
}

template <class Visit>
void MeshObject::forEachPoint(Visit &&visit) const {
  forEachPointWhile([&](const MeshPoint &point) {
    visit(point);
    return true;
  });
}

template <class Visit>
void MeshObject::forEachPolygon(Visit &&visit) const {
  forEachPolygonWhile([&](const MeshPolygon &polygon) {
    visit(polygon);
    return true;
  });
}

template <class Visit>
bool MeshObject::forEachPointWhile(Visit &&visit) const {
  // In runs that lie within one page of each array, read straight from the
  // pages: both page sizes are powers of two, so a run of the smaller never
  // crosses a page of the larger, and point pages are never given back. The
  // limit is read afresh after every visit, as a visit may end the edit.
  constexpr size_t kRun =
      std::min(PagedArray<uint16_t>::kPageSize, PagedArray<Position>::kPageSize);
  for (size_t begin = 0; begin < pointLimit_; begin += kRun) {
    const uint16_t *words = &pointWords_[begin];
    const Position *positions = &positions_[begin];
    for (size_t i = 0; i < kRun && begin + i < pointLimit_; ++i) {
      const uint16_t word = words[i];
      if ((word & kLive) == 0) continue;
      const MeshPoint point{static_cast<LWPntID>(begin + i + 1), positions[i],
                            (word & kSelected) != 0, wordLayer(word)};
      if (!visit(point)) return false;
    }
  }
  return true;
}

template <class Visit>
bool MeshObject::forEachPolygonWhile(Visit &&visit) const {
  // A page at a time, skipping pages that were given back. A visit may end
  // the edit, which removes polygons and may give pages back and move the
  // limit: the limit is read afresh after every visit, and the slot found
  // afresh when a page was given back meanwhile.
  constexpr size_t kPageSize = PagedArray<PolygonSlot>::kPageSize;
  size_t i = 0;
  while (i < polygonLimit_) {
    const size_t pageEnd = (i | (kPageSize - 1)) + 1;
    const PolygonSlot *slot = polygons_.find(i);
    if (slot == nullptr) {
      i = pageEnd;
      continue;
    }
    const size_t releases = polygons_.releaseCount();
    for (; i < pageEnd && i < polygonLimit_ && polygons_.releaseCount() == releases; ++i, ++slot) {
      if ((slot->bits & kPolygonLive) == 0) continue;
      if (!visit(polygonView(static_cast<LWPolID>(i + 1), *slot))) return false;
    }
  }
  return true;
}

// The unit normal of a polygon on the given positions by Newell's method,
// right-handed about their order; false with (0, 0, 0) when fewer than three
// points or the polygon encloses no area.
bool newellNormal(const Position *positions, int count, double normal[3]);

// The squared length of the side from a to b.
inline double squaredSide(const Position &a, const Position &b) {
  return (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
         (b[2] - a[2]) * (b[2] - a[2]);
}

// newellNormal on the positions at(0) to at(count - 1), which are read where
// they lie: here, inline, so that polyNormal copies no position and its
// caller's loop is compiled with the sums.
template <class PositionAt>
bool newellNormalAt(int count, PositionAt &&at, double normal[3]) {
  normal[0] = normal[1] = normal[2] = 0.0;
  if (count < 3) return false;
  double n[3] = {0.0, 0.0, 0.0};
  double squares = 0.0;  // the sum of the squared side lengths
  for (int i = 0; i < count; ++i) {
    const Position &a = at(i);
    const Position &b = at(i + 1 < count ? i + 1 : 0);
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    squares += squaredSide(a, b);
  }
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!std::isfinite(length) || length == 0.0) return false;
  // The Newell vector is twice the area vector. Compared with the squared
  // perimeter, so that the test does not depend on the model's scale: below
  // this the direction is rounding noise of collinear or repeated points.
  // The squared perimeter is at most count times the sum of the squared
  // sides, so a vector that clears twice that bound clears the test without
  // the sides' lengths being summed.
  if (!(length > 2e-12 * count * squares)) {
    double perimeter = 0.0;
    for (int i = 0; i < count; ++i)
      perimeter += std::sqrt(squaredSide(at(i), at(i + 1 < count ? i + 1 : 0)));
    if (length <= 1e-12 * perimeter * perimeter) return false;
  }
  for (int k = 0; k < 3; ++k) normal[k] = n[k] / length;
  return true;
}

}  // namespace ewhost
