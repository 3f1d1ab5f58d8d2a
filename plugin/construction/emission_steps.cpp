// The steps both bevel paths share when they write into the mesh.
#include "construction/emission_steps.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "analysis/analysis_run.h"
#include "analysis/parallel_ranges.h"
#include "analysis/position_keys.h"
#include "analysis/vector_math.h"
#include "host_link/host_access.h"
#include "host_link/id_set.h"

namespace edgewright {

namespace {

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

// The first scan of the rescan: every point of the layer, and the last
// points reported, as many as the first edit added.
struct ReportScan {
  int layer = 0;
  PointIdRuns tail;
  size_t tailSize = 0;
  size_t count = 0;
};

EDError notePoint(void *data, const EDPointInfo *info) {
  auto *scan = static_cast<ReportScan *>(data);
  if (scan->count++ == 0) scan->layer = info->layer;
  if (scan->tailSize == 0) return 0;
  scan->tail.push(info->pnt);
  if (scan->tail.size() > scan->tailSize) scan->tail.keepLast(scan->tailSize);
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

// The last step positions of the open vertices, and per distinct one the
// last point reported there.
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

bool stepPositionsAreFinite(AnalysisRun &analysis) {
  // The ranges of polygons are checked on several threads; any may clear it.
  std::atomic<bool> finite{true};
  forEachRange(analysis.selectedPolygons.size(), [&analysis, &finite](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      for (const EdgeRecord &edge : analysis.selectedPolygons[i].edges) {
        const PositionList &steps = edge.start.stepPositions;
        for (int k = 0; k < steps.count(); ++k) {
          if (!isFinitePosition(steps.at(k))) {
            finite.store(false, std::memory_order_relaxed);
            return;
          }
        }
      }
    }
  });
  return finite.load();
}

int firstSelectionMode(const RunParameters &run) {
  if (run.selectFaces) return run.selectBevels ? EDSELM_SELECTNEW : 0;
  return run.selectBevels ? EDSELM_CLEARCURRENT | EDSELM_SELECTNEW : EDSELM_CLEARCURRENT;
}

bool switchToSecondEdit(EmissionState &emission) {
  closeCurrentEdit(firstSelectionMode(runParameters));
  emission.pointsOfAddedPolygons.clear();
  emission.firstEditPointsNow.clear();
  emission.firstEditPointsInOrder = false;
  emission.rescan.clear();
  if (openNextEdit(OPSEL_USER)) {
    emission.inSecondEdit = true;
    emission.notingAddedPoints = true;
    return true;
  }
  showError(kErrorTitle,
            "The modeler opened no second mesh edit, so the face polygons were not added.");
  return false;
}

LWPntID addPointAt(const Vector3 &position) {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "points are added in an open mesh edit");
  const double xyz[3] = {position.x, position.y, position.z};
  return edit->addPoint(edit->state, xyz);
}

void reportPointOrigin(LWPntID id, const PolygonRecord &source, const Vector3 &place) {
  if (id == 0 || currentRun.origins == nullptr) return;
  const double xyz[3] = {place.x, place.y, place.z};
  currentRun.origins->point(currentEdit()->state, id, source.polygonId, xyz);
}

Vector3 placeInPlane(const Vector3 &position, const Vector3 &v, const Vector3 &normal) {
  return subtract(position, scale(normal, subtract(position, v).dot(normal)));
}

LWPntID addStepPoint(EmissionState &emission, const Vector3 &position) {
  const LWPntID id = addPointAt(position);
  if (id != 0) {
    FirstEditPoints &first = emission.firstEditPointIds;
    const size_t place = first.added.size();
    first.added.push(id);
    if ((place & (place + 1)) == 0) first.sampledPositions.push_back({place, position});
    first.latestPosition = position;
  }
  return id;
}

bool removeFirstEditPoint(EmissionState &emission, LWPntID id) {
  if (!emission.firstEditPointIds.removed.insert(id)) return false;
  MeshEditOp *edit = currentEdit();
  edit->remPoint(edit->state, id);
  return true;
}

namespace {

// Whether the last points reported are the first edit's in the order they
// were added: each sampled one, and the latest, lies where it was put.
bool tailInOrder(const EmissionState &emission) {
  const FirstEditPoints &first = emission.firstEditPointIds;
  const PointIdRuns &now = emission.firstEditPointsNow;
  if (now.size() != first.added.size()) return false;
  if (now.size() == 0) return true;
  for (const FirstEditPoints::PlacedPosition &sample : first.sampledPositions)
    if (!liesAt(now.at(sample.place), sample.position)) return false;
  return liesAt(now.at(now.size() - 1), first.latestPosition);
}

}  // namespace

void scanSecondEditPoints(EmissionState &emission) {
  emission.rescan.clear();
  emission.firstEditPointsNow.clear();
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the rescan needs an open mesh edit");
  if (edit == nullptr) return;
  const PointIdRuns &added = emission.firstEditPointIds.added;
  ReportScan scan;
  scan.tailSize = added.size();
  edit->pointScan(edit->state, notePoint, &scan, OPLYR_PRIMARY);
  // The last points reported stand for the first edit's points when there
  // are enough of them.
  emission.rescan.reportedAny = scan.count != 0;
  emission.rescan.layer = scan.layer;
  emission.rescan.tailKnown = scan.count >= added.size();
  if (emission.rescan.tailKnown) std::swap(emission.firstEditPointsNow, scan.tail);
  emission.firstEditPointsInOrder = tailInOrder(emission);
}

void checkLastStepOf(EmissionState &emission, uint32_t v, VertexRecord *vertex) {
  const PositionList &steps = vertex->stepPositions;
  const int c = steps.count();
  if (c == 0) return;
  if (static_cast<int>(vertex->pointIds.size()) < c) vertex->pointIds.resize(c, 0);
  checkLastStep(emission, v, &vertex->pointIds[c - 1], steps.at(c - 1));
}

void checkLastStep(EmissionState &emission, uint32_t v, LWPntID *lastPoint,
                   const Vector3 &lastStep) {
  LWPntID &entry = *lastPoint;
  // An entry holding the k-th point the first edit added takes the k-th of
  // the last points reported, where that one lies at the last step; an entry
  // holding a point that is reported there keeps it. The rest are left open.
  size_t k = 0;
  if (entry != 0 && emission.firstEditPointIds.added.find(entry, &k)) {
    if (emission.rescan.tailKnown) {
      const LWPntID now = emission.firstEditPointsNow.at(k);
      if (liesAt(now, lastStep)) {
        entry = now;
        return;
      }
    }
  } else if (entry != 0 && emission.rescan.reportedAny) {
    MeshEditOp *edit = currentEdit();
    const EDPointInfo *info = edit->pointInfo(edit->state, entry);
    if (info != nullptr && info->layer == emission.rescan.layer &&
        samePosition(Vector3(info->position), lastStep))
      return;
  }
  emission.rescan.open.set(v);
}

void rescanLastStepPoints(AnalysisRun &analysis, EmissionState &emission) {
  scanSecondEditPoints(emission);
  if (currentEdit() == nullptr) return;
  FirstEditPoints &first = emission.firstEditPointIds;
  if (first.multiStepListed) {
    // The listed vertices, found by walking the polygons alongside.
    uint32_t polygonStart = 0;
    size_t i = 0;
    for (uint32_t v : first.multiStepVertices) {
      while (v - polygonStart >= analysis.selectedPolygons[i].edges.size())
        polygonStart += static_cast<uint32_t>(analysis.selectedPolygons[i++].edges.size());
      checkLastStepOf(emission, v, &analysis.selectedPolygons[i].edges[v - polygonStart].start);
    }
    return;
  }
  uint32_t v = 0;
  for (PolygonRecord &polygon : analysis.selectedPolygons)
    for (EdgeRecord &edge : polygon.edges) checkLastStepOf(emission, v++, &edge.start);
}

void settleLastStepOf(EmissionState &emission, uint32_t v) {
  emission.rescan.settled.set(v);
  emission.rescan.open.reset(v);
}

bool lastStepSettled(const EmissionState &emission, uint32_t v) {
  return emission.rescan.settled.has(v);
}

bool anyLastStepOpen(const EmissionState &emission) { return emission.rescan.open.count() != 0; }

void settleOpenLastSteps(AnalysisRun &analysis, EmissionState &emission) {
  settleOpenLastSteps(emission, [&analysis, &emission](const OpenLastStepVisit &visit) {
    uint32_t v = 0;
    for (PolygonRecord &polygon : analysis.selectedPolygons) {
      const uint32_t first = v;
      v += static_cast<uint32_t>(polygon.edges.size());
      for (uint32_t here = first; here < v; ++here) {
        if (!emission.rescan.open.has(here)) continue;
        EdgeRecord &edge = polygon.edges[here - first];
        VertexRecord &vertex = edge.start;
        const int c = vertex.stepPositions.count();
        visit(vertex.stepPositions.at(c - 1), edge.sourcePoint, &vertex.pointIds[c - 1]);
      }
    }
  });
}

void settleOpenLastSteps(EmissionState &emission, const ForEachOpenLastStep &forEachOpen) {
  MeshEditOp *edit = currentEdit();
  const size_t count = emission.rescan.open.count();
  if (count == 0 || edit == nullptr) {
    emission.rescan.clear();
    return;
  }
  // The vertices of one source point mostly share their last step: a vertex
  // whose last step equals the position of the key its source point's
  // latest hashed vertex took shares that key, so that only the others are
  // hashed.
  LastAtPosition scan;
  scan.keys.reserve(count / 4 + 16);
  std::vector<int32_t> keyOfOpen(count, PositionKeys::kNone);
  {
    const size_t tableLimit = 4 * count + 1024;
    std::vector<int32_t> keyOfSource;
    size_t k = 0;
    forEachOpen([&](const Vector3 &position, LWPntID source, LWPntID *) {
      if (source == 0 || source >= tableLimit) {
        keyOfOpen[k++] = scan.keys.add(position);
        return;
      }
      if (source >= keyOfSource.size())
        keyOfSource.resize(std::max<size_t>(source + 1, 2 * keyOfSource.size()),
                           PositionKeys::kNone);
      int32_t &known = keyOfSource[source];
      if (known != PositionKeys::kNone && samePosition(scan.keys.keyOf(known), position)) {
        keyOfOpen[k++] = known;
        return;
      }
      keyOfOpen[k++] = known = scan.keys.add(position);
    });
  }
  scan.last.assign(static_cast<size_t>(scan.keys.size()), 0);
  edit->pointScan(edit->state, noteLastAtPosition, &scan, OPLYR_PRIMARY);
  size_t k = 0;
  forEachOpen([&](const Vector3 &, LWPntID, LWPntID *lastPoint) {
    const int32_t key = keyOfOpen[k++];
    if (key == PositionKeys::kNone) return;
    const LWPntID last = scan.last[static_cast<size_t>(key)];
    if (last != 0) *lastPoint = last;
  });
  emission.rescan.clear();
}

void noteSourcePoint(EmissionState &emission, LWPntID source) {
  // A source point the first edit removed is gone; one that carries a
  // polygon the first edit added stays. Neither needs looking at.
  const FirstEditPoints &first = emission.firstEditPointIds;
  if (source == 0 || first.removed.contains(source) || first.carryAddedPolygon.contains(source))
    return;
  if (emission.sourcesToLookAtSet.insert(source)) emission.sourcesToLookAt.push_back(source);
}

const std::string &sideSurfaceOf(const PolygonRecord &polygon) {
  return runParameters.bevelSurface.empty() ? *polygon.surfaceName : runParameters.bevelSurface;
}

const std::string &faceSurfaceOf(const PolygonRecord &polygon) {
  return runParameters.faceSurface.empty() ? *polygon.surfaceName : runParameters.faceSurface;
}

LWPolID addPolygonOn(EmissionState &emission, const PolygonRecord &source,
                     const std::string &surface, const LWPntID *points, size_t count, int kind) {
  if (count == 0) return 0;
  // Where a zero-length side made two vertices share a column, the polygon
  // names one point twice in a row: it is added on each point once, and not
  // at all when fewer than three points are left.
  bool repeats = count > 1 && points[count - 1] == points[0];
  for (size_t k = 0; k < count; ++k) {
    if (points[k] == 0) return 0;
    if (k > 0 && points[k] == points[k - 1]) repeats = true;
  }
  const LWPntID *kept = points;
  size_t keptCount = count;
  if (repeats) {
    std::vector<LWPntID> &unique = emission.polygonPoints;
    unique.clear();
    for (size_t k = 0; k < count; ++k)
      if (unique.empty() || unique.back() != points[k]) unique.push_back(points[k]);
    while (unique.size() > 1 && unique.back() == unique.front()) unique.pop_back();
    kept = unique.data();
    keptCount = unique.size();
  }
  if (keptCount < 3) return 0;
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "polygons are added in an open mesh edit");
  const LWPolID added = edit->addPoly(edit->state, source.polygonType, 0, surface.c_str(),
                                      static_cast<int>(keptCount), kept);
  if (added != 0 && currentRun.origins != nullptr)
    currentRun.origins->polygon(edit->state, added, source.polygonId, kind);
  if (emission.inSecondEdit) {
    if (emission.notingAddedPoints)
      for (size_t k = 0; k < keptCount; ++k) emission.pointsOfAddedPolygons.insert(kept[k]);
  } else if (added != 0 && emission.firstEditPointIds.addPolygonNotesCarriers) {
    // A polygon the host took in the first edit still stands in the second
    // on its points that were there before, unless the edit removed one.
    FirstEditPoints &first = emission.firstEditPointIds;
    bool onRemoved = false;
    if (!first.removed.empty())
      for (size_t k = 0; k < keptCount && !onRemoved; ++k)
        onRemoved = first.removed.contains(kept[k]);
    size_t place = 0;
    if (!onRemoved) {
      for (size_t k = 0; k < keptCount; ++k) {
        const LWPntID id = kept[k];
        // Neighbouring side quads share their points: the two noted last
        // are not noted again.
        if (id == emission.recentCarry[0] || id == emission.recentCarry[1]) continue;
        emission.recentCarry[1] = emission.recentCarry[0];
        emission.recentCarry[0] = id;
        if (first.added.find(id, &place)) {
          first.addedCarryingPolygon.set(static_cast<uint32_t>(place));
        } else {
          first.carryAddedPolygon.insert(id);
        }
      }
    }
  }
  return added;
}

bool pointSitsAt(LWPntID id, const Vector3 &position) {
  MeshEditOp *edit = currentEdit();
  if (edit == nullptr || id == 0) return false;
  const EDPointInfo *info = edit->pointInfo(edit->state, id);
  return info != nullptr && samePosition(Vector3(info->position), position);
}

void noteAddedPolygonsOnlyWhenNeeded(EmissionState &emission) {
  if (!emission.sourcesToLookAt.empty() || !emission.firstEditPointsInOrder) return;
  if (emission.firstEditPointIds.addedCarryingPolygon.count() < emission.firstEditPointsNow.size())
    return;
  // Every point the first edit added carries a polygon (the count can only
  // reach the tail's length with every place of it set).
  emission.notingAddedPoints = false;
  emission.pointsOfAddedPolygons.clear();
}

void removeAbandonedPoints(EmissionState &emission) {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "points are removed in an open mesh edit");
  std::vector<LWPntID> candidates;
  IdSet candidateSet;
  auto consider = [&](LWPntID id) {
    if (id != 0 && !emission.pointsOfAddedPolygons.contains(id) && candidateSet.insert(id))
      candidates.push_back(id);
  };
  for (LWPntID id : emission.sourcesToLookAt) consider(id);
  std::vector<LWPntID>().swap(emission.sourcesToLookAt);
  emission.sourcesToLookAtSet.clear();
  // The k-th of the last points reported is the k-th point the first edit
  // added: one that carries a polygon the first edit added stays. On a host
  // that reports them in another order every one is looked at.
  uint32_t k = 0;
  const bool inOrder = emission.firstEditPointsInOrder;
  emission.firstEditPointsNow.forEach([&](LWPntID id) {
    if (!inOrder || !emission.firstEditPointIds.addedCarryingPolygon.has(k++)) consider(id);
  });
  emission.firstEditPointsNow.clear();
  // The noted points have done their part; the next run notes afresh from
  // its own switch.
  emission.pointsOfAddedPolygons.clear();
  emission.notingAddedPoints = false;
  if (candidates.empty() || edit == nullptr) return;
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
