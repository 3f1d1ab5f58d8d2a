// The group path's emission: outline columns, side quads and removals in the
// first mesh edit; interior points and faces in the second.
#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "support/reference_bevel/construction/emission_steps.h"
#include "support/reference_bevel/construction/group_bevel.h"
#include "settings/bevel_settings.h"
#include "host_link/host_access.h"

namespace edgewright::reference {

std::vector<LWPntID> removedPointIds;
std::vector<Vector3> emittedPositions;
std::vector<int32_t> emittedNumbers;

namespace {

int polygonCount() { return static_cast<int>(selectedPolygons.size()); }

bool sameColumn(const EdgeRecord &a, const EdgeRecord &b) {
  return samePosition(a.start.position, b.start.position) && a.vertexNumber == b.vertexNumber;
}

// The interior source points that an unselected polygon uses too, found by
// one scan of the layer's polygons.
struct SharedPointScan {
  const std::unordered_set<LWPntID> *interior;
  const std::unordered_set<LWPolID> *beveled;
  std::unordered_set<LWPntID> usedElsewhere;
};

// Any polygon that is not beveled counts: an unselected one, or a selected
// one that was left out of the run.
EDError noteSharedPoints(void *data, const EDPolygonInfo *info) {
  auto *scan = static_cast<SharedPointScan *>(data);
  if (scan->beveled->count(info->pol) != 0) return EDERR_NONE;
  for (int k = 0; k < info->numPnts; ++k)
    if (scan->interior->count(info->points[k]) != 0) scan->usedElsewhere.insert(info->points[k]);
  return EDERR_NONE;
}

// Only vertices the computation found inside a group lose their source
// point; an outline or pinch-point source point is still used by the bevel.
// A point that a polygon the run does not bevel also stands on stays, since
// removing it would take that polygon with it.
void removeInteriorSourcePoints() {
  MeshEditOp *edit = currentEdit();
  std::unordered_set<LWPntID> interior;
  for (const PolygonRecord &polygon : selectedPolygons)
    for (const EdgeRecord &edge : polygon.edges)
      if (edge.vertexClass == VertexClass::kInterior) interior.insert(edge.start.pointIds[0]);
  if (interior.empty()) return;
  std::unordered_set<LWPolID> beveled;
  for (const PolygonRecord &polygon : selectedPolygons) beveled.insert(polygon.polygonId);
  SharedPointScan scan{&interior, &beveled, {}};
  edit->polyScan(edit->state, &noteSharedPoints, &scan, OPLYR_PRIMARY);

  for (const PolygonRecord &polygon : selectedPolygons) {
    for (const EdgeRecord &edge : polygon.edges) {
      if (edge.vertexClass != VertexClass::kInterior) continue;
      const LWPntID source = edge.start.pointIds[0];
      if (scan.usedElsewhere.count(source) != 0) continue;
      if (std::find(removedPointIds.begin(), removedPointIds.end(), source) !=
          removedPointIds.end())
        continue;
      edit->remPoint(edit->state, source);
      removedPointIds.push_back(source);
    }
  }
  removedPointIds.clear();
}

// Creates the points of one outline column. The source point is step 0 with
// "Inner" and the last step with "Outer"; a closed fan's column needs only
// the last step, which its faces use.
void createColumn(const EdgeRecord &edge, VertexRecord *vertex) {
  const int last = runParameters.pointCount - 1;
  const bool outer = runParameters.edges == 1;
  if (outer) vertex->pointIds[last] = vertex->pointIds[0];
  if (edge.fanClosed) {
    if (!outer) vertex->pointIds[last] = addStepPoint(vertex->stepPositions.at(last));
    return;
  }
  for (int k = outer ? 0 : 1; k < (outer ? last : last + 1); ++k)
    vertex->pointIds[k] = addStepPoint(vertex->stepPositions.at(k));
}

// Every later vertex of the same column takes the emitter's steps (from 1
// with "Inner": step 0 stays its own source point).
void shareColumn(int i, int j) {
  const EdgeRecord &emitter = edgeAt(i, j);
  const int from = runParameters.edges == 1 ? 0 : 1;
  for (int other = i; other < polygonCount(); ++other) {
    for (int k = 0; k < edgeCountOf(other); ++k) {
      if (other == i && k == j) continue;
      EdgeRecord &edge = edgeAt(other, k);
      if (!sameColumn(edge, emitter)) continue;
      const int count = std::min(stepCountOf(edge.start), stepCountOf(emitter.start));
      for (int step = from; step < count; ++step) {
        edge.start.stepPositions.at(step) = emitter.start.stepPositions.at(step);
        edge.start.pointIds[step] = emitter.start.pointIds[step];
      }
    }
  }
}

// A vertex of a column that exists takes the IDs of the column's first vertex.
void joinColumn(int i, int j) {
  EdgeRecord &edge = edgeAt(i, j);
  for (int earlier = 0; earlier <= i; ++earlier) {
    for (int k = 0; k < edgeCountOf(earlier); ++k) {
      if (earlier == i && k == j) return;
      const EdgeRecord &first = edgeAt(earlier, k);
      if (!sameColumn(first, edge)) continue;
      const int count =
          std::min(runParameters.pointCount, static_cast<int>(first.start.pointIds.size()));
      for (int step = 0; step < count; ++step)
        edge.start.pointIds[step] = first.start.pointIds[step];
      return;
    }
  }
}

void emitOutlinePoints() {
  for (int i = 0; i < polygonCount(); ++i) {
    for (int j = 0; j < edgeCountOf(i); ++j) {
      EdgeRecord &edge = edgeAt(i, j);
      if (stepCountOf(edge.start) == 1) continue;
      if (!isAlreadyEmitted(i, j)) {
        createColumn(edge, &edge.start);
        shareColumn(i, j);
      } else {
        joinColumn(i, j);
      }
    }
  }
}

// Interior points (and, with a one-point profile, every point) of the second
// edit: one new point per place, shared by the vertices there.
void emitSingleStepPoints() {
  for (int i = 0; i < polygonCount(); ++i) {
    for (int j = 0; j < edgeCountOf(i); ++j) {
      EdgeRecord &edge = edgeAt(i, j);
      if (stepCountOf(edge.start) != 1 || isAlreadyEmitted(i, j)) continue;
      // A source point that is still there, at the very place, is the point:
      // a polygon that keeps it stays joined to the faces.
      const Vector3 &place = edge.start.stepPositions.at(0);
      edge.start.pointIds[0] =
          pointSitsAt(edge.sourcePoint, place) ? edge.sourcePoint : addPointAt(place);
      for (int other = i; other < polygonCount(); ++other) {
        for (int k = 0; k < edgeCountOf(other); ++k) {
          EdgeRecord &taker = edgeAt(other, k);
          if (!sameColumn(taker, edge) || stepCountOf(taker.start) == 0) continue;
          const int last = stepCountOf(taker.start) - 1;
          taker.start.stepPositions.at(last) = edge.start.stepPositions.at(0);
          taker.start.pointIds[last] = edge.start.pointIds[0];
        }
      }
    }
  }
}

}  // namespace

bool isAlreadyEmitted(int i, int j) {
  const EdgeRecord &edge = edgeAt(i, j);
  const Vector3 &v = edge.start.position;
  const int32_t m = edge.vertexNumber;
  const bool placed = std::any_of(emittedPositions.begin(), emittedPositions.end(),
                                  [&v](const Vector3 &p) { return samePosition(p, v); });
  if (placed) {
    if (m == 0 ||
        std::find(emittedNumbers.begin(), emittedNumbers.end(), m) != emittedNumbers.end())
      return true;
    emittedNumbers.push_back(m);
    return false;
  }
  if (m != 0) emittedNumbers.push_back(m);
  emittedPositions.push_back(v);
  return false;
}

VertexRef endVertex(int i, int j) {
  const Vector3 &end = edgeAt(i, j).end.position;
  const int32_t m = edgeAt(i, nextEdgeIndex(i, j)).vertexNumber;
  for (int other = 0; other < polygonCount(); ++other) {
    for (int k = 0; k < edgeCountOf(other); ++k) {
      const EdgeRecord &edge = edgeAt(other, k);
      if (samePosition(edge.start.position, end) && edge.vertexNumber == m)
        return VertexRef{other, k};
    }
  }
  return VertexRef{i, j};
}

void addGroupSides() {
  MeshEditOp *edit = currentEdit();
  std::vector<LWPntID> quad(4);
  for (int i = 0; i < polygonCount(); ++i) {
    const PolygonRecord &polygon = selectedPolygons[i];
    for (int j = 0; j < edgeCountOf(i); ++j) {
      if (!isOutlineEdge(i, j)) continue;
      const VertexRecord &s = vertexAt(i, j);
      const VertexRef endRef = endVertex(i, j);
      const VertexRecord &e = vertexAt(endRef.polygon, endRef.edge);
      // IDs past a vertex's own column read as 0 and keep the quad out.
      for (int k = 1; k < stepCountOf(s); ++k) {
        quad = {pointIdAt(e, k - 1), pointIdAt(e, k), pointIdAt(s, k), pointIdAt(s, k - 1)};
        addPolygonOn(polygon, sideSurfaceOf(polygon), quad);
      }
    }
    edit->remPoly(edit->state, polygon.polygonId);
  }
}

void addGroupFaces() {
  std::vector<LWPntID> face;
  for (const PolygonRecord &polygon : selectedPolygons) {
    face.clear();
    for (const EdgeRecord &edge : polygon.edges)
      face.push_back(pointIdAt(edge.start, stepCountOf(edge.start) - 1));
    addPolygonOn(polygon, faceSurfaceOf(polygon), face);
  }
}

void emitGroupBevel() {
  if (!hasProfile()) return;
  assert(currentEdit() != nullptr && "the emission writes into the open mesh edit");
  firstEditPointIds.clear();
  removeInteriorSourcePoints();
  emitOutlinePoints();
  addGroupSides();
  if (switchToSecondEdit()) {
    rescanLastStepPoints();
    emitSingleStepPoints();
    addGroupFaces();
    removeAbandonedPoints();
  }
  emittedPositions.clear();
  emittedNumbers.clear();
  firstEditPointIds.clear();
}

}  // namespace edgewright::reference
