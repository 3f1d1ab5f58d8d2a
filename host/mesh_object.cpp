// The host's mesh store: flat arrays indexed by ID with tombstones, per-layer counters.
#include "host/mesh_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ewhost {

const std::string &MeshObject::surfaceName(int index) const {
  assert(index >= 0 && index < surfaceCount());
  return surfaces_[static_cast<size_t>(index)];
}

int MeshObject::findSurface(std::string_view name) const {
  auto found = surfaceIndex_.find(name);
  return found == surfaceIndex_.end() ? -1 : found->second;
}

// Returns the existing index when the name is known, so that indices already stored in polygon
// slots keep their meaning: surfaces are only appended, never reordered or dropped here.
int MeshObject::addSurface(const std::string &name) {
  auto found = surfaceIndex_.find(name);
  if (found != surfaceIndex_.end()) return found->second;
  const int index = surfaceCount();
  surfaces_.push_back(name);
  // The map's key is a view, so it must be taken from the string the deque now holds. A view of
  // the argument would dangle once the caller's string is gone.
  surfaceIndex_.emplace(surfaces_.back(), index);
  return index;
}

void MeshObject::setPrimaryLayer(int layerNumber) {
  layer(layerNumber);  // checks the number and makes its counters exist
  primaryLayer_ = layerNumber;
}

LWPntID MeshObject::addPoint(const Position &position) { return addPoint(position, primaryLayer_); }

// Word, position and, once kept, use count are appended together because all three arrays are
// indexed by ID - 1. Raising pointLimit_ by the same step makes the point live at once, with no
// staged phase.
LWPntID MeshObject::addPoint(const Position &position, int layerNumber) {
  assert(pointWords_.size() + 1 < kFirstProvisionalId);
  assert(pointLimit_ == pointWords_.size() && "no staged points");
  ++layer(layerNumber).points;
  pointWords_.push_back(pointWord(layerNumber, kLive));
  positions_.push_back(position);
  if (usesCounted_) pointUses_.push_back(0);
  ++pointLimit_;
  ++livePoints_;
  // The size after the append is the ID: the first point sits at index 0, leaves a size of 1 and
  // gets ID 1.
  return static_cast<LWPntID>(pointWords_.size());
}

LWPntID MeshObject::addPoints(const Position *positions, size_t count, int layerNumber) {
  if (count == 0) return 0;
  assert(pointWords_.size() + count < kFirstProvisionalId);
  assert(pointLimit_ == pointWords_.size() && "no staged points");
  layer(layerNumber).points += count;
  pointWords_.append(count, pointWord(layerNumber, kLive));
  positions_.append(positions, count);
  if (usesCounted_) pointUses_.append(count, 0);
  pointLimit_ = static_cast<uint32_t>(pointWords_.size());
  livePoints_ += count;
  // With 10 points stored before and 5 added, the size is 15 and the first new ID is 15 - 5 + 1 =
  // 11.
  return static_cast<LWPntID>(pointWords_.size() - count + 1);
}

LWPntID MeshObject::addPoints(std::vector<Position> &&positions, int layerNumber) {
  // Read before the append below, which moves from the vector and leaves it empty.
  const size_t count = positions.size();
  if (count == 0) return 0;
  assert(pointWords_.size() + count < kFirstProvisionalId);
  assert(pointLimit_ == pointWords_.size() && "no staged points");
  layer(layerNumber).points += count;
  pointWords_.append(count, pointWord(layerNumber, kLive));
  positions_.append(std::move(positions));
  if (usesCounted_) pointUses_.append(count, 0);
  pointLimit_ = static_cast<uint32_t>(pointWords_.size());
  livePoints_ += count;
  return static_cast<LWPntID>(pointWords_.size() - count + 1);
}

LWPolID MeshObject::addPolygon(const std::vector<LWPntID> &points, const std::string &surface,
                               LWID type) {
  return addPolygon(points, surface, type, primaryLayer_);
}

LWPolID MeshObject::addPolygon(const std::vector<LWPntID> &points, const std::string &surface,
                               LWID type, int layerNumber) {
  // Check before adding the surface, so that a refused polygon leaves no trace.
  for (LWPntID id : points)
    if (!pointLive(id) || pointLayer(id) != layerNumber) return 0;
  // An empty list passes the loop above without a test, so it needs its own refusal before the
  // surface is added.
  if (points.empty()) return 0;
  return addPolygon(points.data(), static_cast<int>(points.size()), addSurface(surface), type,
                    layerNumber);
}

LWPolID MeshObject::addPolygon(const LWPntID *points, int count, int surface, LWID type,
                               int layerNumber) {
  assert(surface >= 0 && surface < surfaceCount());
  assert(polygons_.size() + 1 < kFirstProvisionalId);
  if (count < 1) return 0;
  // All points are checked before any counter, slot or pool entry changes, so a refusal needs
  // nothing undone.
  for (int i = 0; i < count; ++i)
    if (!pointLive(points[i]) || pointLayer(points[i]) != layerNumber) return 0;
  assert(polygonLimit_ == polygons_.size() && "no staged polygons");
  ++layer(layerNumber).polygons;
  appendSlot(points, count, type, surface, layerNumber);
  // Must follow appendSlot, as the uses are counted from the points stored in the new slot.
  addUses(polygons_.back());
  ++polygonLimit_;
  ++livePolygons_;
  return static_cast<LWPolID>(polygons_.size());
}

// The slow path of typeIndexFor. A type not in a full list yields kTypesInSlots, which tells the
// caller to keep the type in typeOverflow_. The last index is remembered only for types in the
// list, since it is used to index types_.
uint32_t MeshObject::findTypeIndex(LWID type) {
  uint32_t typeIndex =
      static_cast<uint32_t>(std::find(types_.begin(), types_.end(), type) - types_.begin());
  if (typeIndex == types_.size() && types_.size() < kTypesInSlots) types_.push_back(type);
  if (typeIndex >= kTypesInSlots) {
    typeIndex = kTypesInSlots;
  } else {
    lastTypeIndex_ = typeIndex;
  }
  return typeIndex;
}

// For a type still to be added, the returned index is the current size of types_, the place it
// takes when addPolygons appends it. With two types known, a third gives index 2 and *newType
// true. Keeping the lookup const means a batch whose first polygon is refused leaves no type
// behind.
uint32_t MeshObject::batchTypeIndex(LWID type, bool *newType) const {
  const uint32_t typeIndex =
      static_cast<uint32_t>(std::find(types_.begin(), types_.end(), type) - types_.begin());
  *newType = typeIndex == types_.size() && types_.size() < kTypesInSlots;
  return std::min(typeIndex, kTypesInSlots);
}

// Does for a whole batch the bookkeeping that appendSlot and addPolygon do for one polygon. It
// runs on the calling thread after the workers are joined, because the counters and maps it
// changes are shared and have no lock.
void MeshObject::batchAdded(size_t first, size_t count, uint32_t typeIndex, LWID type,
                            int layerNumber) {
  if (count == 0) return;
  if (typeIndex == kTypesInSlots) {
    for (size_t i = first; i < first + count; ++i) typeOverflow_[static_cast<uint32_t>(i)] = type;
  } else {
    lastTypeIndex_ = typeIndex;
  }
  constexpr size_t kPageBits = PagedArray<PolygonSlot>::kPageBits;
  const size_t lastPage = (first + count - 1) >> kPageBits;
  if (lastPage >= slotsInUse_.size()) slotsInUse_.resize(lastPage + 1, 0);
  // Splits the batch over the pages it touches. If a page held 8 slots, first = 6 and count = 5
  // would add 2 to page 0 (slots 6 and 7) and 3 to page 1 (slots 8 to 10).
  for (size_t page = first >> kPageBits; page <= lastPage; ++page) {
    const size_t begin = std::max(first, page << kPageBits);
    const size_t end = std::min(first + count, (page + 1) << kPageBits);
    slotsInUse_[page] += static_cast<uint32_t>(end - begin);
  }
  if (usesCounted_)
    for (size_t i = first; i < first + count; ++i) addUses(polygons_[i]);
  layer(layerNumber).polygons += count;
  // Moving the limit is what lets polygonSlot find the new slots, which already carry their live
  // flag.
  polygonLimit_ += static_cast<uint32_t>(count);
  livePolygons_ += count;
}

// Builds a slot as a value without appending or counting it: addPolygons stores it in an entry it
// appended earlier, and batchAdded counts it. The index is needed up front because the overflow
// maps are keyed by it.
PolygonSlot MeshObject::newSlot(size_t index, const LWPntID *points, int count, LWID type,
                                int32_t surface, int layerNumber) {
  const uint32_t bits = slotBits(index, count, type, surface, layerNumber);
  PolygonSlot slot;
  writeSlot(slot, bits, points, count, poolRoom(count));
  return slot;
}

void MeshObject::countUses(const LWPntID *ids, int count) {
  for (int k = 0; k < count; ++k) {
    uint32_t &uses = pointUses_[ids[k] - 1];
    // A count that climbs to UINT32_MAX has become kUsesUnknown and stays there, since neither
    // this function nor uncountUses changes it again. As it is not 0, removePoints treats the
    // point as in use and scans.
    if (uses != kUsesUnknown) ++uses;
  }
}

// Reverses countUses corner by corner, so a polygon naming a point twice gives back two uses. It
// reads the IDs through the slot and therefore has to run before slotDied, which may release the
// slot's page.
void MeshObject::uncountUses(const PolygonSlot &slot) {
  const LWPntID *ids = slotPoints(slot);
  const int count = slotPointCount(slot);
  for (int k = 0; k < count; ++k) {
    uint32_t &uses = pointUses_[ids[k] - 1];
    assert(uses != 0);
    if (uses != kUsesUnknown) --uses;
  }
}

bool MeshObject::stagedPolygonLostPoint(LWPolID id, LWPntID *lost) const {
  assert(polygonStaged(id));
  const PolygonSlot &slot = polygons_[id - 1];
  const LWPntID *ids = slotPoints(slot);
  const int count = slotPointCount(slot);
  *lost = 0;
  // Tests the flag directly rather than through pointLive, which would also reject the staged
  // points above pointLimit_ that a staged polygon may use.
  for (int k = 0; k < count; ++k)
    if ((pointWords_[ids[k] - 1] & kLive) == 0) *lost = ids[k];
  return *lost != 0;
}

void MeshObject::dropStagedPolygon(LWPolID id) {
  assert(polygonStaged(id));
  PolygonSlot &slot = polygons_[id - 1];
  // A slot already dropped is left alone; otherwise its uses and the layer's staged count would be
  // taken back twice.
  if ((slot.bits & kPolygonLive) == 0) return;
  slot.bits &= ~(kPolygonLive | kPolygonRemovalMark);
  dropUses(slot);
  --layer(slotLayer(slot)).stagedPolygons;
  forgetOverflow(id - 1, slot);
  // Comes last because it may give the page back, and the steps above still read the slot.
  slotDied(id - 1);
}

void MeshObject::commitStaged(bool selectPolygons) {
  if (selectPolygons) {
    // Any stamp above the layer's clear stamp means selected (see
    // setPolygonSelected).
    for (size_t i = polygonLimit_; i < polygons_.size(); ++i) {
      PolygonSlot *slot = polygons_.find(i);  // none where all were dropped
      if (slot != nullptr && (slot->bits & kPolygonLive)) slot->selectStamp = stampCounter_ + 1;
    }
  }
  // Dropped polygons have already left stagedPolygons, so the staged counts are exactly what
  // becomes live. Adding them per layer is why a commit without selection need not visit the
  // elements.
  for (LayerCounts &counts : layers_) {
    counts.points += counts.stagedPoints;
    counts.polygons += counts.stagedPolygons;
    if (selectPolygons) counts.selectedPolygons += counts.stagedPolygons;
    livePoints_ += counts.stagedPoints;
    livePolygons_ += counts.stagedPolygons;
    counts.stagedPoints = counts.stagedPolygons = 0;
  }
  // From here on the committed elements pass the limit test of pointLive and polygonSlot. Dropped
  // polygons fall below the limit too, but their cleared live flag keeps them hidden.
  pointLimit_ = static_cast<uint32_t>(pointWords_.size());
  polygonLimit_ = static_cast<uint32_t>(polygons_.size());
}

// Clears the live flags before moving the limits past the staged range, so the IDs are used up but
// name nothing. With pointLimit_ at 10 and points 11 to 13 staged, the limit becomes 13 and the
// next point gets ID 14.
void MeshObject::discardStaged() {
  for (size_t i = polygonLimit_; i < polygons_.size(); ++i) {
    PolygonSlot *slot = polygons_.find(i);
    if (slot == nullptr || (slot->bits & kPolygonLive) == 0) continue;
    slot->bits &= ~(kPolygonLive | kPolygonRemovalMark);
    // Takes back the uses counted at staging, so that live points the discarded polygons named do
    // not look used forever.
    dropUses(*slot);
    forgetOverflow(i, *slot);
    slotDied(i);
  }
  for (size_t i = pointLimit_; i < pointWords_.size(); ++i) pointWords_[i] &= ~kLive;
  for (LayerCounts &counts : layers_) counts.stagedPoints = counts.stagedPolygons = 0;
  pointLimit_ = static_cast<uint32_t>(pointWords_.size());
  polygonLimit_ = static_cast<uint32_t>(polygons_.size());
}

bool MeshObject::markPointRemoval(LWPntID id) {
  assert(pointLive(id));
  uint16_t &word = pointWords_[id - 1];
  // Until uses are counted, every removed point has to be taken as possibly in use, which forces
  // the pass below.
  if (word & kRemovalMark) return false;
  word |= kRemovalMark;
  return true;
}

bool MeshObject::markPolygonRemoval(LWPolID id) {
  PolygonSlot *slot = polygonSlot(id);
  assert(slot != nullptr);
  if (slot->bits & kPolygonRemovalMark) return false;
  slot->bits |= kPolygonRemovalMark;
  return true;
}

void MeshObject::clearRemovalMarks(const std::vector<LWPntID> &points,
                                   const std::vector<LWPolID> &polygons) {
  // Elements the edit did remove are skipped: their marks went with the live flag, and a polygon's
  // page may have been given back.
  for (LWPntID id : points)
    if (pointLive(id)) pointWords_[id - 1] &= ~kRemovalMark;
  for (LWPolID id : polygons)
    if (PolygonSlot *slot = polygonSlot(id)) slot->bits &= ~kPolygonRemovalMark;
}

void MeshObject::reserveMore(size_t points, size_t polygons, size_t corners) {
  pointWords_.reserve(pointWords_.size() + points);
  if (usesCounted_) pointUses_.reserve(pointUses_.size() + points);
  positions_.reserve(positions_.size() + points);
  polygons_.reserve(polygons_.size() + polygons);
  // Corners of polygons small enough for their slots need no pool; a pool
  // page is reserved only for what the slots cannot hold.
  const size_t inSlots = polygons * static_cast<size_t>(kInlinePoints);
  // With four points to a slot, 100 polygons with 450 corners ask the pool for 450 - 400 = 50
  // entries.
  if (corners > inSlots) pointPool_.reserveMore(corners - inSlots);
}

bool MeshObject::setPointSelected(LWPntID id, bool selected) {
  if (!pointLive(id)) return false;
  uint16_t &word = pointWords_[id - 1];
  // Only a real change touches the word and the counter, so setting the same state twice does not
  // count twice. The XOR is a plain set or clear here because the two states are known to differ.
  if (((word & kSelected) != 0) != selected) {
    word ^= kSelected;
    size_t &count = layer(wordLayer(word)).selectedPoints;
    count = selected ? count + 1 : count - 1;
  }
  return true;
}

bool MeshObject::setPolygonSelected(LWPolID id, bool selected) {
  PolygonSlot *slot = polygonSlot(id);
  if (slot == nullptr) return false;
  if (slotSelected(*slot) == selected) return true;
  LayerCounts &counts = layer(slotLayer(*slot));
  if (selected) {
    // Any stamp above the layer's clear stamp means selected; the next clear
    // of any layer takes a stamp at least this high, which deselects it.
    slot->selectStamp = stampCounter_ + 1;
    ++counts.selectedPolygons;
  } else {
    // Zero is not above any clear stamp, so slotSelected is false whatever the layer's stamp is.
    slot->selectStamp = 0;
    --counts.selectedPolygons;
  }
  return true;
}

// Deselects by raising the layer's clear stamp instead of visiting polygons. With stampCounter_ at
// 5, a selected polygon holds 6; the clear sets counter and clearStamp to 6, and 6 > 6 is false. A
// polygon selected afterwards gets 7. Other layers keep their own clearStamp and so their
// selection.
void MeshObject::clearPolygonSelection(int layerNumber) {
  // Leaves room for the stampCounter_ + 1 that selecting uses after this increment; a wrap to 0
  // would make new selections read as deselected.
  assert(stampCounter_ < UINT32_MAX - 1);
  LayerCounts &counts = layer(layerNumber);
  counts.clearStamp = ++stampCounter_;
  counts.selectedPolygons = 0;
}

bool MeshObject::removePolygon(LWPolID id) {
  PolygonSlot *slot = polygonSlot(id);
  if (slot == nullptr) return false;
  LayerCounts &counts = layer(slotLayer(*slot));
  if (slotSelected(*slot)) --counts.selectedPolygons;
  --counts.polygons;
  slot->bits &= ~(kPolygonLive | kPolygonRemovalMark);
  dropUses(*slot);
  --livePolygons_;
  forgetOverflow(id - 1, *slot);
  // Last, since the page may be released here while the uses, layer and overflow entries above are
  // found through the slot.
  slotDied(id - 1);
  return true;
}

void MeshObject::slotDied(size_t index) {
  const size_t page = index >> PagedArray<PolygonSlot>::kPageBits;
  assert(slotsInUse_[page] > 0);
  // A page that is not full yet is kept even when all its slots are dead, because later polygons
  // are still to be written to it.
  if (--slotsInUse_[page] == 0 && polygons_.pageFullAt(index)) polygons_.releasePageOf(index);
}

void MeshObject::removePoints(const std::vector<LWPntID> &points,
                              std::vector<LWPolID> *droppedPolygons) {
  bool stillUsed = false;
  for (LWPntID id : points) {
    // Also catches an ID listed twice: its first pass cleared the live flag, so the counters drop
    // only once.
    if (!pointLive(id)) continue;
    uint16_t &word = pointWords_[id - 1];
    LayerCounts &counts = layer(wordLayer(word));
    if (word & kSelected) --counts.selectedPoints;
    --counts.points;
    // The layer and the use count stay: the polygons still on the point
    // give their uses back as they go.
    word &= ~(kLive | kSelected | kRemovalMark);
    --livePoints_;
    stillUsed = stillUsed || !usesCounted_ || pointUses_[id - 1] != 0;
  }
  if (!stillUsed) return;
  // A polygon on a removed point must go too. The store keeps no list of a
  // point's polygons (it would cost more than the polygons themselves), so
  // this is one pass over the polygons. The first removal in the object's
  // life counts the uses of every live or staged polygon in the same pass,
  // so that later removals of points no polygon uses need none.
  const bool counting = !usesCounted_;
  if (counting) {
    usesCounted_ = true;
    // One zero for each point ever stored, dead ones included, keeps this array in step with
    // pointWords_ for the appends that follow.
    pointUses_.append(pointWords_.size(), 0);
  }
  // The counting pass has to include staged slots, whose uses are taken back when they are dropped
  // or discarded. Later passes need only polygons below the limit.
  const size_t end = counting ? polygons_.size() : polygonLimit_;
  for (size_t i = 0; i < end; ++i) {
    // Found afresh each time: removing a polygon may give its page back.
    const PolygonSlot *found = polygons_.find(i);
    if (found == nullptr || (found->bits & kPolygonLive) == 0) continue;
    const PolygonSlot &slot = *found;
    // Counted before the polygon can be removed below, because removePolygon gives the uses back
    // and would otherwise find a count of 0.
    if (counting) addUses(slot);
    if (i >= polygonLimit_) continue;  // staged: the edit checks its own
    const LWPntID *ids = slotPoints(slot);
    const int count = slotPointCount(slot);
    for (int k = 0; k < count; ++k) {
      if (pointWords_[ids[k] - 1] & kLive) continue;
      const LWPolID polygonId = static_cast<LWPolID>(i + 1);
      removePolygon(polygonId);
      if (droppedPolygons != nullptr) droppedPolygons->push_back(polygonId);
      // One removed point is enough to drop the polygon, and ids must not be read further: it may
      // point into a page that removePolygon has just given back.
      break;
    }
  }
}

int MeshObject::polygonLayer(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  assert(slot != nullptr);
  return slotLayer(*slot);
}

int MeshObject::polygonSurface(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  assert(slot != nullptr);
  // The index goes along because a surface too large for the slot's field is looked up in
  // surfaceOverflow_ under it.
  return slotSurface(id - 1, *slot);
}

PointIdSpan MeshObject::polygonPoints(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  assert(slot != nullptr);
  return PointIdSpan{slotPoints(*slot), slotPointCount(*slot)};
}

bool MeshObject::polygonSelected(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  return slot != nullptr && slotSelected(*slot);
}

// One step per layer rather than a scan, relying on each selection change and removal to keep its
// layer's counter exact.
size_t MeshObject::selectedPointCount() const {
  size_t total = 0;
  for (const LayerCounts &counts : layers_) total += counts.selectedPoints;
  return total;
}

size_t MeshObject::selectedPolygonCount() const {
  size_t total = 0;
  for (const LayerCounts &counts : layers_) total += counts.selectedPolygons;
  return total;
}

std::vector<LWPntID> MeshObject::pointIds() const {
  std::vector<LWPntID> ids;
  // livePoints_ is the exact number of IDs to come, so the vector does not grow during the scan.
  ids.reserve(livePoints_);
  forEachPoint([&](const MeshPoint &p) { ids.push_back(p.id); });
  return ids;
}

std::vector<LWPolID> MeshObject::polygonIds() const {
  std::vector<LWPolID> ids;
  ids.reserve(livePolygons_);
  forEachPolygon([&](const MeshPolygon &p) { ids.push_back(p.id); });
  return ids;
}

// Unlike layer(), this read does not grow layers_: a valid layer number with no entry yet gets a
// shared all-zero record, which is static so that the returned reference stays valid.
const MeshObject::LayerCounts &MeshObject::layerCounts(int layerNumber) const {
  static const LayerCounts kEmpty;
  assert(layerNumber >= 1 && layerNumber <= kMaxLayer);
  if (static_cast<size_t>(layerNumber) >= layers_.size()) return kEmpty;
  return layers_[static_cast<size_t>(layerNumber)];
}

// Adapts an array to newellNormalAt; the lambda's reference return type avoids copying each
// position. The unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) sums to (0,0,2), whose length 2
// gives the normal (0,0,1).
bool newellNormal(const Position *positions, int count, double normal[3]) {
  return newellNormalAt(
      count, [positions](int k) -> const Position & { return positions[k]; }, normal);
}

}  // namespace ewhost
