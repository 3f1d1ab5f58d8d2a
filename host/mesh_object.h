// The host's mesh store: one object with its name, surfaces, layers, points and polygons.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "modeler_host.h"
#include "paged_array.h"

namespace ewhost {

using Position = std::array<double, 3>;

// Permanent point and polygon IDs count up from 1 and stay below this value;
// the IDs a mesh edit hands out for elements it has not applied yet start here.
constexpr uint32_t kFirstProvisionalId = 0x80000000u;

// The point IDs of one polygon, in the polygon's order. The view points into
// the object's storage, which never moves: it is valid for the object's life.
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

  // ---- Staging, for the host's mesh edits ----
  // A staged element is stored under the ID it will have but is not live: no
  // read, count or scan sees it until it is committed, and one that is never
  // committed stays dead (its ID is not used again). Staging copies nothing
  // when the edit applies.

  // Stages a point on the layer; returns its ID.
  LWPntID stagePoint(const Position &position, int layer);
  // Stages a polygon (count >= 1) on any point IDs, which commitPolygon
  // checks. `tag` is kept for the stager (stagedPolygonTag) until the commit
  // gives the surface. Returns its ID.
  LWPolID stagePolygon(const LWPntID *points, int count, LWID type, int layer, int32_t tag);
  // A staged polygon's point IDs, to be rewritten before its commit, and its tag.
  LWPntID *stagedPolygonPoints(LWPolID id, int *count);
  int32_t stagedPolygonTag(LWPolID id) const;
  // Makes a staged point live, unselected.
  void commitPoint(LWPntID id);
  // Makes a staged polygon live, unselected, on the surface (0 <= surface <
  // surfaceCount()); false, and it stays dead, when one of its points is not
  // a live point of its layer.
  bool commitPolygon(LWPolID id, int surface);

  // Makes room for that many more points, polygons and polygon corners at
  // once, so that adding a large mesh allocates nothing more.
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
  // so removed to droppedPolygons when given. Scans the polygons once when
  // there is at least one point to remove.
  void removePoints(const std::vector<LWPntID> &points,
                    std::vector<LWPolID> *droppedPolygons = nullptr);

  // ---- Reading ----

  bool hasPoint(LWPntID id) const { return pointLive(id); }
  bool hasPolygon(LWPolID id) const { return polygonSlot(id) != nullptr; }
  // The live element of that ID, or none.
  std::optional<MeshPoint> point(LWPntID id) const;
  std::optional<MeshPolygon> polygon(LWPolID id) const;
  // The position of a live point (asserts that it is live).
  const Position &pointPosition(LWPntID id) const;
  int pointLayer(LWPntID id) const;
  // The layer, surface and point IDs of a live polygon (assert that it is live).
  int polygonLayer(LWPolID id) const;
  int polygonSurface(LWPolID id) const;
  PointIdSpan polygonPoints(LWPolID id) const;
  bool pointSelected(LWPntID id) const;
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
  LWPntID lastPointId() const { return static_cast<LWPntID>(pointFlags_.size()); }
  LWPolID lastPolygonId() const { return static_cast<LWPolID>(polygons_.size()); }

  // Scans: call visit(const MeshPoint&) / visit(const MeshPolygon&) for every
  // live element in creation order.
  template <class Visit>
  void forEachPoint(Visit &&visit) const;
  template <class Visit>
  void forEachPolygon(Visit &&visit) const;
  // The live IDs in creation order (a scan).
  std::vector<LWPntID> pointIds() const;
  std::vector<LWPolID> polygonIds() const;

 private:
  // Per point: the flag bits below, its layer and its position, in three
  // parallel arrays indexed by ID - 1 (27 bytes a point).
  static constexpr uint8_t kLive = 1;
  static constexpr uint8_t kSelected = 2;
  // Per polygon: where its point IDs start in pointPool_ and the rest.
  struct PolygonSlot {
    LWPntID *points;  // in pointPool_
    uint32_t pointCount;
    LWID type;
    int32_t surface;
    uint32_t selectStamp;  // selected while above its layer's clearStamp
    uint16_t layer;
    bool live;
  };
  struct LayerCounts {
    size_t points = 0;
    size_t polygons = 0;
    size_t selectedPoints = 0;
    size_t selectedPolygons = 0;
    uint32_t clearStamp = 0;
  };

  bool pointLive(LWPntID id) const {
    return id != 0 && id <= pointFlags_.size() && (pointFlags_[id - 1] & kLive) != 0;
  }
  const PolygonSlot *polygonSlot(LWPolID id) const;
  PolygonSlot *polygonSlot(LWPolID id);
  bool slotSelected(const PolygonSlot &slot) const;
  LayerCounts &layer(int layerNumber) {
    assert(layerNumber >= 1 && layerNumber <= kMaxLayer);
    if (static_cast<size_t>(layerNumber) >= layers_.size())
      layers_.resize(static_cast<size_t>(layerNumber) + 1);
    return layers_[static_cast<size_t>(layerNumber)];
  }
  const LayerCounts &layerCounts(int layer) const;
  MeshPoint pointView(LWPntID id) const;
  MeshPolygon polygonView(LWPolID id, const PolygonSlot &slot) const;

  std::optional<std::string> name_;
  std::deque<std::string> surfaces_;  // never move, so the views below stay valid
  std::unordered_map<std::string_view, int> surfaceIndex_;
  int primaryLayer_ = 1;
  std::vector<LayerCounts> layers_ = std::vector<LayerCounts>(2);  // [0] unused
  PagedArray<uint8_t> pointFlags_;                                 // [id - 1]
  PagedArray<uint16_t> pointLayers_;                               // [id - 1]
  PagedArray<Position> positions_;                                 // [id - 1]
  PagedArray<PolygonSlot> polygons_;                               // [id - 1]
  PagedPool<LWPntID> pointPool_;  // the point IDs of every polygon ever added
  size_t livePoints_ = 0;
  size_t livePolygons_ = 0;
  uint32_t stampCounter_ = 0;
};

template <class Visit>
void MeshObject::forEachPoint(Visit &&visit) const {
  for (size_t i = 0; i < pointFlags_.size(); ++i)
    if (pointFlags_[i] & kLive) visit(pointView(static_cast<LWPntID>(i + 1)));
}

template <class Visit>
void MeshObject::forEachPolygon(Visit &&visit) const {
  for (size_t i = 0; i < polygons_.size(); ++i)
    if (polygons_[i].live) visit(polygonView(static_cast<LWPolID>(i + 1), polygons_[i]));
}

// The unit normal of a polygon on the given positions by Newell's method,
// right-handed about their order; false with (0, 0, 0) when fewer than three
// points or the polygon encloses no area.
bool newellNormal(const Position *positions, int count, double normal[3]);

}  // namespace ewhost
