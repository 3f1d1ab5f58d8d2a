// The steps both bevel paths share when they write into the mesh.
#include "construction/emission_steps.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "analysis/position_keys.h"

#include "host_link/host_access.h"
#include "host_link/id_set.h"

namespace edgewright {

namespace {

// The points of the layer in the order the scan reports them.
std::vector<LWPntID> reportedIds;

// The points of the polygon addPolygonOn adds, kept to reuse its capacity.
std::vector<LWPntID> polygonPoints;

// The points the polygons added in the current edit stand on, noted from
// the switch to the second edit on: removeAbandonedPoints, the one reader,
// runs in that edit, and the first edit's polygons would only be noted to be
// forgotten at the switch.
IdSet pointsOfAddedPolygons;
bool notingAddedPoints = false;

// The second edit's IDs of the points the first edit added, in the order they
// were added; empty when the rescan could not tell them.
std::vector<LWPntID> firstEditPointsNow;

// Candidates of removeAbandonedPoints that a polygon of the layer stands on.
struct UseScan {
  const IdSet *candidates;
  IdSet used;
};

EDError noteUsedCandidates(void *data, const EDPolygonInfo *info) {
  auto *scan = static_cast<UseScan *>(data);
  for (int k = 0; k < info->numPnts; ++k)
    if (scan->candidates->contains(info->points[k])) scan->used.insert(info->points[k]);
  return EDERR_NONE;
}

EDError collectPoint(void *, const EDPointInfo *info) {
  reportedIds.push_back(info->pnt);
  return 0;
}

// The position of a point of the current edit; false when it has none.
bool positionOf(LWPntID id, Vector3 *position) {
  MeshEditOp *edit = currentEdit();
  const EDPointInfo *info = edit->pointInfo(edit->state, id);
  if (info == nullptr) return false;
  *position = Vector3(info->position);
  return true;
}

bool liesAt(LWPntID id, const Vector3 &position) {
  Vector3 at;
  return positionOf(id, &at) && samePosition(at, position);
}

// Where an ID stands in a list of IDs, first occurrence first: by subtraction
// when the list counts up by one, as a host's new points do, else by a table.
class IdPlaces {
 public:
  explicit IdPlaces(const std::vector<LWPntID> &ids) {
    consecutive_ = true;
    for (size_t k = 0; k < ids.size() && consecutive_; ++k)
      consecutive_ = ids[k] == ids[0] + static_cast<LWPntID>(k) && ids[k] >= ids[0];
    first_ = ids.empty() ? 0 : ids[0];
    count_ = ids.size();
    if (consecutive_) return;
    for (size_t k = 0; k < ids.size(); ++k) table_.emplace(ids[k], k);
  }
  // The place of id, or false when it is not in the list.
  bool find(LWPntID id, size_t *place) const {
    if (consecutive_) {
      if (count_ == 0 || id < first_ || id - first_ >= count_) return false;
      *place = id - first_;
      return true;
    }
    const auto at = table_.find(id);
    if (at == table_.end()) return false;
    *place = at->second;
    return true;
  }

 private:
  bool consecutive_ = true;
  LWPntID first_ = 0;
  size_t count_ = 0;
  std::unordered_map<LWPntID, size_t> table_;
};

// The last step positions that no ID of their own answers, and per distinct
// one the last point reported there.
struct LastAtPosition {
  PositionKeys keys;
  std::vector<LWPntID> last;
};

EDError noteLastAtPosition(void *data, const EDPointInfo *info) {
  auto *scan = static_cast<LastAtPosition *>(data);
  const int32_t key = scan->keys.find(Vector3(info->position));
  if (key != PositionKeys::kNone) scan->last[static_cast<size_t>(key)] = info->pnt;
  return 0;
}

}  // namespace

bool hasProfile() { return runParameters.pointCount >= 1; }

void warnEmptyProfile() {
  showError(kWarningTitle, "The profile has no points, so there is nothing to bevel.");
}

bool profileMovesPoints() {
  const RunParameters &run = runParameters;
  if (run.insetVar != 0.0 || run.shiftVar != 0.0) return true;
  for (int k = 0; k < run.pointCount && k < kMaxProfilePoints; ++k)
    if (run.insets[k] != 0.0 || run.shifts[k] != 0.0) return true;
  return false;
}

bool stepPositionsAreFinite() {
  for (const PolygonRecord &polygon : selectedPolygons) {
    for (const EdgeRecord &edge : polygon.edges) {
      const PositionList &steps = edge.start.stepPositions;
      for (int k = 0; k < steps.count(); ++k) {
        const Vector3 &p = steps.at(k);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
      }
    }
  }
  return true;
}

int firstSelectionMode(const RunParameters &run) {
  if (run.selectFaces) return run.selectBevels ? EDSELM_SELECTNEW : 0;
  return run.selectBevels ? EDSELM_CLEARCURRENT | EDSELM_SELECTNEW : EDSELM_CLEARCURRENT;
}

bool switchToSecondEdit() {
  closeCurrentEdit(firstSelectionMode(runParameters));
  pointsOfAddedPolygons.clear();
  firstEditPointsNow.clear();
  if (openNextEdit(OPSEL_USER)) {
    notingAddedPoints = true;
    return true;
  }
  showError(kErrorTitle,
            "The modeler opened no second mesh edit, so the face polygons were not added.");
  return false;
}

std::vector<LWPntID> firstEditPointIds;

LWPntID addPointAt(const Vector3 &position) {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "points are added in an open mesh edit");
  const double xyz[3] = {position.x, position.y, position.z};
  return edit->addPoint(edit->state, xyz);
}

LWPntID addStepPoint(const Vector3 &position) {
  const LWPntID id = addPointAt(position);
  if (id != 0) firstEditPointIds.push_back(id);
  return id;
}

void rescanLastStepPoints() {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the rescan needs an open mesh edit");
  if (edit == nullptr) return;
  reportedIds.clear();
  edit->pointScan(edit->state, collectPoint, currentEditCell, OPLYR_PRIMARY);
  const size_t added = firstEditPointIds.size();
  IdSet reportedSet;
  for (LWPntID id : reportedIds) reportedSet.insert(id);
  // The last points reported stand for the first edit's points when there
  // are enough of them; the rest of the report is not needed any more.
  firstEditPointsNow.clear();
  const bool tailKnown = reportedIds.size() >= added;
  if (tailKnown) {
    reportedIds.erase(reportedIds.begin(), reportedIds.end() - static_cast<long>(added));
    firstEditPointsNow.swap(reportedIds);
  }
  std::vector<LWPntID>().swap(reportedIds);

  // An entry holding the k-th point the first edit added takes the k-th of
  // the last points reported, where that one lies at the last step; an entry
  // holding a point that is reported there keeps it. The rest take the last
  // point reported at their position, found by a second scan.
  const IdPlaces places(firstEditPointIds);
  // The numbers of the vertices left open, counting every vertex in list
  // order.
  std::vector<uint32_t> openVertices;
  {
    uint32_t v = 0;
    for (PolygonRecord &polygon : selectedPolygons) {
      for (EdgeRecord &edge : polygon.edges) {
        const uint32_t here = v++;
        VertexRecord &vertex = edge.start;
        const PositionList &steps = vertex.stepPositions;  // read without touching its pages
        const int c = steps.count();
        if (c == 0) continue;
        if (static_cast<int>(vertex.pointIds.size()) < c) vertex.pointIds.resize(c, 0);
        LWPntID &entry = vertex.pointIds[c - 1];
        const Vector3 &position = steps.at(c - 1);
        size_t k = 0;
        if (entry != 0 && places.find(entry, &k)) {
          if (tailKnown) {
            const LWPntID now = firstEditPointsNow[k];
            if (liesAt(now, position)) {
              entry = now;
              continue;
            }
          }
        } else if (entry != 0 && reportedSet.contains(entry) && liesAt(entry, position)) {
          continue;
        }
        openVertices.push_back(here);
      }
    }
  }
  reportedSet.clear();
  if (openVertices.empty()) return;
  const size_t openCount = openVertices.size();
  auto lastStepOf = [](const VertexRecord &vertex) -> const Vector3 & {
    return vertex.stepPositions.at(vertex.stepPositions.count() - 1);
  };
  // Calls visit(k, vertex) for the k-th open vertex, in list order.
  auto forEachOpen = [&openVertices](auto visit) {
    uint32_t v = 0;
    size_t k = 0;
    for (PolygonRecord &polygon : selectedPolygons) {
      for (EdgeRecord &edge : polygon.edges) {
        if (k < openVertices.size() && openVertices[k] == v) {
          visit(k, edge);
          ++k;
        }
        ++v;
      }
    }
  };
  // The vertices of one source point mostly share their last step: a vertex
  // whose last step equals the position of the key its source point's
  // latest hashed vertex took shares that key, so that only the others are
  // hashed.
  LastAtPosition scan;
  scan.keys.reserve(openCount / 4 + 16);
  std::vector<int32_t> keyOfOpen(openCount, PositionKeys::kNone);
  {
    const size_t tableLimit = 4 * openCount + 1024;
    std::vector<int32_t> keyOfSource;
    forEachOpen([&](size_t k, EdgeRecord &edge) {
      const Vector3 &position = lastStepOf(edge.start);
      const LWPntID source = edge.sourcePoint;
      if (source == 0 || source >= tableLimit) {
        keyOfOpen[k] = scan.keys.add(position);
        return;
      }
      if (source >= keyOfSource.size())
        keyOfSource.resize(std::max<size_t>(source + 1, 2 * keyOfSource.size()), PositionKeys::kNone);
      int32_t &known = keyOfSource[source];
      if (known != PositionKeys::kNone && samePosition(scan.keys.keyOf(known), position)) {
        keyOfOpen[k] = known;
        return;
      }
      keyOfOpen[k] = known = scan.keys.add(position);
    });
  }
  scan.last.assign(static_cast<size_t>(scan.keys.size()), 0);
  edit->pointScan(edit->state, noteLastAtPosition, &scan, OPLYR_PRIMARY);
  forEachOpen([&](size_t k, EdgeRecord &edge) {
    if (keyOfOpen[k] == PositionKeys::kNone) return;
    const LWPntID last = scan.last[static_cast<size_t>(keyOfOpen[k])];
    VertexRecord &vertex = edge.start;
    if (last != 0) vertex.pointIds[vertex.stepPositions.count() - 1] = last;
  });
}

const std::string &sideSurfaceOf(const PolygonRecord &polygon) {
  return runParameters.bevelSurface.empty() ? polygon.surfaceName : runParameters.bevelSurface;
}

const std::string &faceSurfaceOf(const PolygonRecord &polygon) {
  return runParameters.faceSurface.empty() ? polygon.surfaceName : runParameters.faceSurface;
}

bool addPolygonOn(const PolygonRecord &source, const std::string &surface,
                  const std::vector<LWPntID> &points) {
  if (points.empty() || std::find(points.begin(), points.end(), 0u) != points.end()) return false;
  // Where a zero-length side made two vertices share a column, the polygon
  // names one point twice in a row: it is added on each point once, and not
  // at all when fewer than three points are left.
  std::vector<LWPntID> &kept = polygonPoints;
  kept.clear();
  for (LWPntID id : points)
    if (kept.empty() || kept.back() != id) kept.push_back(id);
  while (kept.size() > 1 && kept.back() == kept.front()) kept.pop_back();
  if (kept.size() < 3) return false;
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "polygons are added in an open mesh edit");
  edit->addPoly(edit->state, source.polygonType, 0, surface.c_str(),
                static_cast<int>(kept.size()), kept.data());
  if (notingAddedPoints)
    for (LWPntID id : kept) pointsOfAddedPolygons.insert(id);
  return true;
}

bool pointSitsAt(LWPntID id, const Vector3 &position) {
  MeshEditOp *edit = currentEdit();
  if (edit == nullptr || id == 0) return false;
  const EDPointInfo *info = edit->pointInfo(edit->state, id);
  return info != nullptr && samePosition(Vector3(info->position), position);
}

void removeAbandonedPoints() {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "points are removed in an open mesh edit");
  if (edit == nullptr) return;
  std::vector<LWPntID> candidates;
  IdSet candidateSet;
  auto consider = [&](LWPntID id) {
    if (id != 0 && !pointsOfAddedPolygons.contains(id) && candidateSet.insert(id))
      candidates.push_back(id);
  };
  for (const PolygonRecord &polygon : selectedPolygons)
    for (const EdgeRecord &edge : polygon.edges) consider(edge.sourcePoint);
  for (LWPntID id : firstEditPointsNow) consider(id);
  // The noted points have done their part; the next run notes afresh from
  // its own switch.
  pointsOfAddedPolygons.clear();
  notingAddedPoints = false;
  if (candidates.empty()) return;
  UseScan scan{&candidateSet, {}};
  edit->polyScan(edit->state, &noteUsedCandidates, &scan, OPLYR_PRIMARY);
  for (LWPntID id : candidates) {
    if (scan.used.contains(id)) continue;
    // A source point the first edit removed is gone already.
    if (edit->pointInfo(edit->state, id) == nullptr) continue;
    edit->remPoint(edit->state, id);
  }
}

}  // namespace edgewright
