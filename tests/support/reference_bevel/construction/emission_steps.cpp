// The steps both bevel paths share when they write into the mesh.
#include "support/reference_bevel/construction/emission_steps.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include "host_link/host_access.h"

namespace edgewright::reference {

namespace {

// The points of the layer in the order the scan reports them.
struct ReportedPoint {
  LWPntID id;
  Vector3 position;
};
std::vector<ReportedPoint> reportedPoints;

// The points of the polygon addPolygonOn adds, kept to reuse its capacity.
std::vector<LWPntID> polygonPoints;

// The points the polygons added in the current edit stand on.
std::unordered_set<LWPntID> pointsOfAddedPolygons;

// The second edit's IDs of the points the first edit added, in the order they
// were added; empty when the rescan could not tell them.
std::vector<LWPntID> firstEditPointsNow;

// Candidates of removeAbandonedPoints that a polygon of the layer stands on.
struct UseScan {
  const std::unordered_set<LWPntID> *candidates;
  std::unordered_set<LWPntID> used;
};

EDError noteUsedCandidates(void *data, const EDPolygonInfo *info) {
  auto *scan = static_cast<UseScan *>(data);
  for (int k = 0; k < info->numPnts; ++k)
    if (scan->candidates->count(info->points[k]) != 0) scan->used.insert(info->points[k]);
  return EDERR_NONE;
}

EDError collectPoint(void *, const EDPointInfo *info) {
  reportedPoints.push_back(ReportedPoint{info->pnt, Vector3(info->position)});
  return 0;
}

// The point that entry id, meant for position, names in the second edit; 0
// when none lies there.
LWPntID refreshedId(LWPntID id, const Vector3 &position) {
  const size_t added = firstEditPointIds.size();
  bool addedByFirstEdit = false;
  for (size_t k = 0; k < added && id != 0; ++k) {
    if (firstEditPointIds[k] != id) continue;
    addedByFirstEdit = true;
    if (reportedPoints.size() < added) break;
    const ReportedPoint &point = reportedPoints[reportedPoints.size() - added + k];
    if (samePosition(point.position, position)) return point.id;
    break;
  }
  LWPntID last = 0;
  for (const ReportedPoint &point : reportedPoints) {
    if (!samePosition(point.position, position)) continue;
    if (!addedByFirstEdit && point.id == id) return id;
    last = point.id;
  }
  return last;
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
  if (openNextEdit(OPSEL_USER)) return true;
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
  reportedPoints.clear();
  edit->pointScan(edit->state, collectPoint, currentRun.editCell, OPLYR_PRIMARY);
  const size_t added = firstEditPointIds.size();
  firstEditPointsNow.clear();
  if (reportedPoints.size() >= added)
    for (size_t k = reportedPoints.size() - added; k < reportedPoints.size(); ++k)
      firstEditPointsNow.push_back(reportedPoints[k].id);
  for (PolygonRecord &polygon : selectedPolygons) {
    for (EdgeRecord &edge : polygon.edges) {
      VertexRecord &vertex = edge.start;
      const PositionList &steps = vertex.stepPositions;  // read without touching its pages
      const int c = steps.count();
      if (c == 0) continue;
      if (static_cast<int>(vertex.pointIds.size()) < c) vertex.pointIds.resize(c, 0);
      const LWPntID id = refreshedId(vertex.pointIds[c - 1], steps.at(c - 1));
      if (id != 0) vertex.pointIds[c - 1] = id;
    }
  }
  reportedPoints.clear();
  reportedPoints.shrink_to_fit();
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
  edit->addPoly(edit->state, source.polygonType, 0, surface.c_str(), static_cast<int>(kept.size()),
                kept.data());
  pointsOfAddedPolygons.insert(kept.begin(), kept.end());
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
  std::unordered_set<LWPntID> candidateSet;
  auto consider = [&](LWPntID id) {
    if (id != 0 && pointsOfAddedPolygons.count(id) == 0 && candidateSet.insert(id).second)
      candidates.push_back(id);
  };
  for (const PolygonRecord &polygon : selectedPolygons)
    for (const EdgeRecord &edge : polygon.edges) consider(edge.sourcePoint);
  for (LWPntID id : firstEditPointsNow) consider(id);
  if (candidates.empty()) return;
  UseScan scan{&candidateSet, {}};
  edit->polyScan(edit->state, &noteUsedCandidates, &scan, OPLYR_PRIMARY);
  for (LWPntID id : candidates) {
    if (scan.used.count(id) != 0) continue;
    // A source point the first edit removed is gone already.
    if (edit->pointInfo(edit->state, id) == nullptr) continue;
    edit->remPoint(edit->state, id);
  }
}

}  // namespace edgewright::reference
