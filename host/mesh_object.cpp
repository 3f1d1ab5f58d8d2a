// The host's mesh store: flat arrays indexed by ID with tombstones, per-layer counters.
#include "mesh_object.h"

#include <algorithm>
#include <cmath>

namespace ewhost {

const std::string &MeshObject::surfaceName(int index) const {
  assert(index >= 0 && index < surfaceCount());
  return surfaces_[static_cast<size_t>(index)];
}

int MeshObject::findSurface(std::string_view name) const {
  auto found = surfaceIndex_.find(name);
  return found == surfaceIndex_.end() ? -1 : found->second;
}

int MeshObject::addSurface(const std::string &name) {
  auto found = surfaceIndex_.find(name);
  if (found != surfaceIndex_.end()) return found->second;
  const int index = surfaceCount();
  surfaces_.push_back(name);
  surfaceIndex_.emplace(surfaces_.back(), index);
  return index;
}

void MeshObject::setPrimaryLayer(int layerNumber) {
  layer(layerNumber);  // checks the number and makes its counters exist
  primaryLayer_ = layerNumber;
}

LWPntID MeshObject::addPoint(const Position &position) { return addPoint(position, primaryLayer_); }

LWPntID MeshObject::addPoint(const Position &position, int layerNumber) {
  assert(pointFlags_.size() + 1 < kFirstProvisionalId);
  ++layer(layerNumber).points;
  pointFlags_.push_back(kLive);
  pointLayers_.push_back(static_cast<uint16_t>(layerNumber));
  positions_.push_back(position);
  ++livePoints_;
  return static_cast<LWPntID>(pointFlags_.size());
}

LWPntID MeshObject::addPoints(const Position *positions, size_t count, int layerNumber) {
  if (count == 0) return 0;
  assert(pointFlags_.size() + count < kFirstProvisionalId);
  layer(layerNumber).points += count;
  pointFlags_.append(count, kLive);
  pointLayers_.append(count, static_cast<uint16_t>(layerNumber));
  positions_.append(positions, count);
  livePoints_ += count;
  return static_cast<LWPntID>(pointFlags_.size() - count + 1);
}

LWPolID MeshObject::addPolygon(const std::vector<LWPntID> &points, const std::string &surface,
                               LWID type) {
  return addPolygon(points, surface, type, primaryLayer_);
}

LWPolID MeshObject::addPolygon(const std::vector<LWPntID> &points, const std::string &surface,
                               LWID type, int layerNumber) {
  // Check before adding the surface, so that a refused polygon leaves no trace.
  for (LWPntID id : points)
    if (!pointLive(id) || pointLayers_[id - 1] != layerNumber) return 0;
  if (points.empty()) return 0;
  return addPolygon(points.data(), static_cast<int>(points.size()), addSurface(surface), type,
                    layerNumber);
}

LWPolID MeshObject::addPolygon(const LWPntID *points, int count, int surface, LWID type,
                               int layerNumber) {
  assert(surface >= 0 && surface < surfaceCount());
  assert(polygons_.size() + 1 < kFirstProvisionalId);
  if (count < 1) return 0;
  for (int i = 0; i < count; ++i)
    if (!pointLive(points[i]) || pointLayers_[points[i] - 1] != layerNumber) return 0;
  ++layer(layerNumber).polygons;
  LWPntID *stored = pointPool_.allocate(static_cast<size_t>(count));
  std::copy(points, points + count, stored);
  polygons_.push_back(PolygonSlot{stored, static_cast<uint32_t>(count), type, surface, 0,
                                  static_cast<uint16_t>(layerNumber), true});
  ++livePolygons_;
  return static_cast<LWPolID>(polygons_.size());
}

LWPntID MeshObject::stagePoint(const Position &position, int layerNumber) {
  assert(pointFlags_.size() + 1 < kFirstProvisionalId);
  layer(layerNumber);  // checks the number
  pointFlags_.push_back(0);
  pointLayers_.push_back(static_cast<uint16_t>(layerNumber));
  positions_.push_back(position);
  return static_cast<LWPntID>(pointFlags_.size());
}

LWPolID MeshObject::stagePolygon(const LWPntID *points, int count, LWID type, int layerNumber,
                                 int32_t tag) {
  assert(count >= 1);
  assert(polygons_.size() + 1 < kFirstProvisionalId);
  layer(layerNumber);  // checks the number
  LWPntID *stored = pointPool_.allocate(static_cast<size_t>(count));
  std::copy(points, points + count, stored);
  polygons_.push_back(PolygonSlot{stored, static_cast<uint32_t>(count), type, tag, 0,
                                  static_cast<uint16_t>(layerNumber), false});
  return static_cast<LWPolID>(polygons_.size());
}

int32_t MeshObject::stagedPolygonTag(LWPolID id) const {
  assert(id >= 1 && id <= polygons_.size() && !polygons_[id - 1].live);
  return polygons_[id - 1].surface;  // a staged polygon keeps its tag there
}

LWPntID *MeshObject::stagedPolygonPoints(LWPolID id, int *count) {
  assert(id >= 1 && id <= polygons_.size() && !polygons_[id - 1].live);
  PolygonSlot &slot = polygons_[id - 1];
  *count = static_cast<int>(slot.pointCount);
  return slot.points;
}

void MeshObject::commitPoint(LWPntID id) {
  assert(id >= 1 && id <= pointFlags_.size() && pointFlags_[id - 1] == 0);
  pointFlags_[id - 1] = kLive;
  ++layer(pointLayers_[id - 1]).points;
  ++livePoints_;
}

bool MeshObject::commitPolygon(LWPolID id, int surface) {
  assert(id >= 1 && id <= polygons_.size() && !polygons_[id - 1].live);
  assert(surface >= 0 && surface < surfaceCount());
  PolygonSlot &slot = polygons_[id - 1];
  for (uint32_t k = 0; k < slot.pointCount; ++k)
    if (!pointLive(slot.points[k]) || pointLayers_[slot.points[k] - 1] != slot.layer) return false;
  slot.surface = surface;
  slot.live = true;
  ++layer(slot.layer).polygons;
  ++livePolygons_;
  return true;
}

void MeshObject::reserveMore(size_t points, size_t polygons, size_t corners) {
  pointFlags_.reserve(pointFlags_.size() + points);
  pointLayers_.reserve(pointLayers_.size() + points);
  positions_.reserve(positions_.size() + points);
  polygons_.reserve(polygons_.size() + polygons);
  pointPool_.reserveMore(corners);
}

bool MeshObject::setPointSelected(LWPntID id, bool selected) {
  if (!pointLive(id)) return false;
  uint8_t &flags = pointFlags_[id - 1];
  if (((flags & kSelected) != 0) != selected) {
    flags = static_cast<uint8_t>(flags ^ kSelected);
    size_t &count = layer(pointLayers_[id - 1]).selectedPoints;
    count = selected ? count + 1 : count - 1;
  }
  return true;
}

bool MeshObject::setPolygonSelected(LWPolID id, bool selected) {
  PolygonSlot *slot = polygonSlot(id);
  if (slot == nullptr) return false;
  if (slotSelected(*slot) == selected) return true;
  LayerCounts &counts = layer(slot->layer);
  if (selected) {
    // Any stamp above the layer's clear stamp means selected; the next clear
    // of any layer takes a stamp at least this high, which deselects it.
    slot->selectStamp = stampCounter_ + 1;
    ++counts.selectedPolygons;
  } else {
    slot->selectStamp = 0;
    --counts.selectedPolygons;
  }
  return true;
}

void MeshObject::clearPolygonSelection(int layerNumber) {
  assert(stampCounter_ < UINT32_MAX - 1);
  LayerCounts &counts = layer(layerNumber);
  counts.clearStamp = ++stampCounter_;
  counts.selectedPolygons = 0;
}

bool MeshObject::removePolygon(LWPolID id) {
  PolygonSlot *slot = polygonSlot(id);
  if (slot == nullptr) return false;
  LayerCounts &counts = layer(slot->layer);
  if (slotSelected(*slot)) --counts.selectedPolygons;
  --counts.polygons;
  slot->live = false;
  --livePolygons_;
  return true;
}

void MeshObject::removePoints(const std::vector<LWPntID> &points,
                              std::vector<LWPolID> *droppedPolygons) {
  size_t removed = 0;
  for (LWPntID id : points) {
    if (!pointLive(id)) continue;
    uint8_t &flags = pointFlags_[id - 1];
    LayerCounts &counts = layer(pointLayers_[id - 1]);
    if (flags & kSelected) --counts.selectedPoints;
    --counts.points;
    flags = 0;
    --livePoints_;
    ++removed;
  }
  if (removed == 0) return;
  // A polygon on a removed point must go too. The store keeps no list of a
  // point's polygons (it would cost more than the polygons themselves), so
  // this is one pass over the polygons.
  for (size_t i = 0; i < polygons_.size(); ++i) {
    const PolygonSlot &slot = polygons_[i];
    if (!slot.live) continue;
    const LWPntID *ids = slot.points;
    for (uint32_t k = 0; k < slot.pointCount; ++k) {
      if (pointFlags_[ids[k] - 1] & kLive) continue;
      const LWPolID polygonId = static_cast<LWPolID>(i + 1);
      removePolygon(polygonId);
      if (droppedPolygons != nullptr) droppedPolygons->push_back(polygonId);
      break;
    }
  }
}

std::optional<MeshPoint> MeshObject::point(LWPntID id) const {
  if (!pointLive(id)) return std::nullopt;
  return pointView(id);
}

std::optional<MeshPolygon> MeshObject::polygon(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  if (slot == nullptr) return std::nullopt;
  return polygonView(id, *slot);
}

const Position &MeshObject::pointPosition(LWPntID id) const {
  assert(pointLive(id));
  return positions_[id - 1];
}

int MeshObject::pointLayer(LWPntID id) const {
  assert(pointLive(id));
  return pointLayers_[id - 1];
}

int MeshObject::polygonLayer(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  assert(slot != nullptr);
  return slot->layer;
}

int MeshObject::polygonSurface(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  assert(slot != nullptr);
  return slot->surface;
}

PointIdSpan MeshObject::polygonPoints(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  assert(slot != nullptr);
  return PointIdSpan{slot->points, static_cast<int>(slot->pointCount)};
}

bool MeshObject::pointSelected(LWPntID id) const {
  return pointLive(id) && (pointFlags_[id - 1] & kSelected) != 0;
}

bool MeshObject::polygonSelected(LWPolID id) const {
  const PolygonSlot *slot = polygonSlot(id);
  return slot != nullptr && slotSelected(*slot);
}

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

const MeshObject::PolygonSlot *MeshObject::polygonSlot(LWPolID id) const {
  if (id == 0 || id > polygons_.size()) return nullptr;
  const PolygonSlot &slot = polygons_[id - 1];
  return slot.live ? &slot : nullptr;
}

MeshObject::PolygonSlot *MeshObject::polygonSlot(LWPolID id) {
  return const_cast<PolygonSlot *>(static_cast<const MeshObject *>(this)->polygonSlot(id));
}

bool MeshObject::slotSelected(const PolygonSlot &slot) const {
  return slot.selectStamp > layers_[static_cast<size_t>(slot.layer)].clearStamp;
}

const MeshObject::LayerCounts &MeshObject::layerCounts(int layerNumber) const {
  static const LayerCounts kEmpty;
  assert(layerNumber >= 1 && layerNumber <= kMaxLayer);
  if (static_cast<size_t>(layerNumber) >= layers_.size()) return kEmpty;
  return layers_[static_cast<size_t>(layerNumber)];
}

MeshPoint MeshObject::pointView(LWPntID id) const {
  return MeshPoint{id, positions_[id - 1], (pointFlags_[id - 1] & kSelected) != 0,
                   pointLayers_[id - 1]};
}

MeshPolygon MeshObject::polygonView(LWPolID id, const PolygonSlot &slot) const {
  return MeshPolygon{id,
                     slot.type,
                     slot.surface,
                     PointIdSpan{slot.points, static_cast<int>(slot.pointCount)},
                     slotSelected(slot),
                     slot.layer};
}

bool newellNormal(const Position *positions, int count, double normal[3]) {
  normal[0] = normal[1] = normal[2] = 0.0;
  if (count < 3) return false;
  double n[3] = {0.0, 0.0, 0.0};
  double perimeter = 0.0;
  for (int i = 0; i < count; ++i) {
    const Position &a = positions[i];
    const Position &b = positions[(i + 1) % count];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    perimeter += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                           (b[2] - a[2]) * (b[2] - a[2]));
  }
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // The Newell vector is twice the area vector. Compared with the squared
  // perimeter, so that the test does not depend on the model's scale: below
  // this the direction is rounding noise of collinear or repeated points.
  if (!std::isfinite(length) || length <= 1e-12 * perimeter * perimeter || length == 0.0)
    return false;
  for (int k = 0; k < 3; ++k) normal[k] = n[k] / length;
  return true;
}

}  // namespace ewhost
