// The solo path's emission: new points, side quads and removals in the first
// mesh edit, faces in the second.
#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "construction/emission_steps.h"
#include "construction/solo_bevel.h"
#include "construction/vertex_ref.h"
#include "host_link/host_access.h"

namespace edgewright {

namespace {

// The source point is step 0 with "Inner" and the last step with "Outer".
// Every step moves along the polygon's own normal, so a step's place in the
// polygon's plane is its position with the part along the normal taken off.
// Writes the vertex's column of point IDs, step k at column[k], from the
// steps at steps[k].
void createPoints(EmissionState &emission, const PolygonRecord &polygon, const VertexRecord &vertex,
                  const Vector3 *steps, LWPntID *column) {
  const int last = runParameters.pointCount - 1;
  const bool outer = runParameters.edges == 1;
  column[outer ? last : 0] = vertex.pointIds[0];
  for (int k = outer ? 0 : 1; k < (outer ? last : last + 1); ++k) {
    column[k] = addStepPoint(emission, steps[k]);
    if (reportsOrigins())
      reportPointOrigin(column[k], polygon,
                        placeInPlane(steps[k], vertex.position, polygon.normal));
  }
}

// Whether a side of polygon i has no length.
bool hasZeroLengthSide(AnalysisRun &analysis, int i) {
  for (int j = 0; j < edgeCountOf(analysis, i); ++j)
    if (isZeroLengthEdge(analysis, i, j)) return true;
  return false;
}

// The point IDs of the polygons' columns. A polygon without zero-length
// sides whose points the host all took holds nothing: its vertices' new
// points are the ones the first edit added from its place on, pointCount - 1
// per vertex in vertex and step order. Any other polygon keeps each
// vertex's column in its pointIds, and is listed.
struct SoloColumns {
  // Per polygon, the place in firstEditPointIds.added of its first point.
  std::vector<uint32_t> firstPlace;
  DenseBits kept;
};

// The column of every vertex of polygon i, vertex j's step k at
// j * pointCount + k, into *out.
void columnsOf(const SoloColumns &columns, const PointIdRuns &added, const PolygonRecord &polygon,
               int i, std::vector<LWPntID> *out) {
  const int count = runParameters.pointCount;
  const bool outer = runParameters.edges == 1;
  out->resize(polygon.edges.size() * static_cast<size_t>(count));
  LWPntID *to = out->data();
  if (columns.kept.has(static_cast<uint32_t>(i))) {
    for (const EdgeRecord &edge : polygon.edges) {
      for (int k = 0; k < count; ++k) to[k] = pointIdAt(edge.start, k);
      to += count;
    }
    return;
  }
  size_t place = columns.firstPlace[static_cast<size_t>(i)];
  const int made = outer ? 0 : 1;
  for (const EdgeRecord &edge : polygon.edges) {
    to[outer ? count - 1 : 0] = edge.start.pointIds[0];
    for (int k = made; k < made + count - 1; ++k) to[k] = added.at(place++);
    to += count;
  }
}

// The last entry of every vertex's column of polygon i, vertex j's at j.
void lastPointsOf(const SoloColumns &columns, const PointIdRuns &added,
                  const PolygonRecord &polygon, int i, std::vector<LWPntID> *out) {
  const int count = runParameters.pointCount;
  out->resize(polygon.edges.size());
  LWPntID *to = out->data();
  if (columns.kept.has(static_cast<uint32_t>(i))) {
    for (const EdgeRecord &edge : polygon.edges) *to++ = pointIdAt(edge.start, count - 1);
    return;
  }
  // "Outer" ends on the source point, "Inner" on the last point made.
  const size_t made = static_cast<size_t>(count - 1);
  size_t last = columns.firstPlace[static_cast<size_t>(i)] + made;
  for (const EdgeRecord &edge : polygon.edges) {
    *to++ = runParameters.edges == 1 || made == 0 ? edge.start.pointIds[0] : added.at(last - 1);
    last += made;
  }
}

// The side quads from column c to column x of the polygon; whether the host
// took every one, and there was one at least.
bool addSidesBetween(EmissionState &emission, const PolygonRecord &polygon,
                     const std::string &surface, const LWPntID *c, const LWPntID *x) {
  const int count = runParameters.pointCount;
  LWPntID quad[4];
  bool allTaken = count >= 2;
  for (int k = 0; k + 1 < count; ++k) {
    quad[0] = x[k];
    quad[1] = x[k + 1];
    quad[2] = c[k + 1];
    quad[3] = c[k];
    if (addPolygonOn(emission, polygon, surface, quad, 4, EWORIGIN_SIDE) == 0) allTaken = false;
  }
  return allTaken;
}

// The first edit's points: for each polygon its vertices' new points, then
// its removal. A vertex after a zero-length side takes the whole column,
// source point included, of the vertex it repeats.
void createAllPoints(AnalysisRun &analysis, EmissionState &emission, SoloSteps &steps,
                     SoloColumns *columns) {
  MeshEditOp *edit = currentEdit();
  const size_t count = static_cast<size_t>(runParameters.pointCount);
  FirstEditPoints &first = emission.firstEditPointIds;
  std::vector<Vector3> positions;
  std::vector<LWPntID> ids;
  size_t firstVertex = 0;
  restartSoloSteps(steps);
  for (size_t i = 0; i < analysis.selectedPolygons.size(); ++i) {
    PolygonRecord &polygon = analysis.selectedPolygons[i];
    columns->firstPlace[i] = static_cast<uint32_t>(first.added.size());
    EdgeList &edges = polygon.edges;
    soloPolygonSteps(analysis, steps, static_cast<int>(i), firstVertex, false, &positions);
    firstVertex += edges.size();
    const bool zeroSides = hasZeroLengthSide(analysis, static_cast<int>(i));
    ids.assign(edges.size() * count, 0);
    bool allMade = true;
    for (size_t j = 0; j < edges.size(); ++j) {
      const size_t lead =
          zeroSides
              ? static_cast<size_t>(runLeadOf(analysis, static_cast<int>(i), static_cast<int>(j)))
              : j;
      LWPntID *column = ids.data() + j * count;
      if (lead == j) {
        createPoints(emission, polygon, edges[j].start, positions.data() + j * count, column);
      } else {
        std::copy_n(ids.data() + lead * count, count, column);
      }
    }
    for (LWPntID id : ids) allMade = allMade && id != 0;
    if (zeroSides || !allMade) {
      columns->kept.set(static_cast<uint32_t>(i));
      for (size_t j = 0; j < edges.size(); ++j) {
        PointIdList &pointIds = edges[j].start.pointIds;
        pointIds.resize(std::max(pointIds.size(), count), 0);
        std::copy_n(ids.data() + j * count, count, pointIds.begin());
      }
    }
    edit->remPoly(edit->state, polygon.polygonId);
  }
  columns->firstPlace.back() = static_cast<uint32_t>(first.added.size());
}

void addAllSides(const AnalysisRun &analysis, EmissionState &emission, const SoloColumns &columns) {
  const size_t count = static_cast<size_t>(runParameters.pointCount);
  FirstEditPoints &first = emission.firstEditPointIds;
  std::vector<LWPntID> ids;
  for (size_t i = 0; i < analysis.selectedPolygons.size(); ++i) {
    const PolygonRecord &polygon = analysis.selectedPolygons[i];
    const EdgeList &edges = polygon.edges;
    const std::string &surface = sideSurfaceOf(polygon);
    columnsOf(columns, first.added, polygon, static_cast<int>(i), &ids);
    bool allTaken = !edges.empty();
    for (size_t j = 0; j < edges.size(); ++j) {
      const size_t next = j + 1 == edges.size() ? 0 : j + 1;
      if (!addSidesBetween(emission, polygon, surface, ids.data() + j * count,
                           ids.data() + next * count))
        allTaken = false;
    }
    // Every point of every column is a corner of a quad of the polygon. A
    // polygon with a zero-length side is never taken whole, since the quad
    // along that side joins a column to its copy and is left out: so each
    // vertex of one taken whole has a column of its own, its source point in
    // it.
    if (allTaken) {
      first.addedCarryingPolygon.setRange(columns.firstPlace[i], columns.firstPlace[i + 1]);
    } else {
      for (const EdgeRecord &edge : edges) noteSourcePoint(emission, edge.sourcePoint);
    }
  }
}

void addFace(EmissionState &emission, const PolygonRecord &polygon, const LWPntID *lastPoints) {
  addPolygonOn(emission, polygon, faceSurfaceOf(polygon), lastPoints, polygon.edges.size(),
               EWORIGIN_FACE);
}

// The rescan and the faces in one walk: a polygon's face goes in as soon as
// its vertices have their last points, as long as no vertex before is left
// open; the faces from the first polygon with an open vertex on wait, with
// their vertices' last points and last steps, until the open ones are
// settled.
void addAllFaces(AnalysisRun &analysis, EmissionState &emission, SoloSteps &steps,
                 const SoloColumns &columns) {
  const size_t count = static_cast<size_t>(runParameters.pointCount);
  const int polygons = polygonCount(analysis);
  scanSecondEditPoints(emission);
  noteAddedPolygonsOnlyWhenNeeded(emission);
  std::vector<Vector3> positions;
  std::vector<LWPntID> lastPoints;
  // From the first waiting polygon on: every vertex's last point and last
  // step, and the number of the first such vertex.
  std::vector<LWPntID> waitingPoints;
  std::vector<Vector3> waitingSteps;
  uint32_t firstWaitingVertex = 0;
  int waitingFrom = polygons;
  uint32_t v = 0;
  restartSoloSteps(steps);
  for (int i = 0; i < polygons; ++i) {
    const PolygonRecord &polygon = analysis.selectedPolygons[i];
    const size_t edges = polygon.edges.size();
    soloPolygonSteps(analysis, steps, i, v, true, &positions);
    lastPointsOf(columns, emission.firstEditPointIds.added, polygon, i, &lastPoints);
    for (size_t j = 0; j < edges; ++j) {
      checkLastStep(emission, v++, &lastPoints[j], positions[j * count + count - 1]);
    }
    if (waitingFrom == polygons && anyLastStepOpen(emission)) {
      waitingFrom = i;
      firstWaitingVertex = v - static_cast<uint32_t>(edges);
    }
    if (waitingFrom == polygons) {
      addFace(emission, polygon, lastPoints.data());
      continue;
    }
    waitingPoints.insert(waitingPoints.end(), lastPoints.begin(), lastPoints.end());
    for (size_t j = 0; j < edges; ++j) waitingSteps.push_back(positions[j * count + count - 1]);
  }
  settleOpenLastSteps(emission, [&](const OpenLastStepVisit &visit) {
    uint32_t here = firstWaitingVertex;
    for (int i = waitingFrom; i < polygons; ++i) {
      for (const EdgeRecord &edge : analysis.selectedPolygons[i].edges) {
        const size_t m = here - firstWaitingVertex;
        if (emission.rescan.open.has(here++))
          visit(waitingSteps[m], edge.sourcePoint, &waitingPoints[m]);
      }
    }
  });
  size_t m = 0;
  for (int i = waitingFrom; i < polygons; ++i) {
    const PolygonRecord &polygon = analysis.selectedPolygons[i];
    addFace(emission, polygon, waitingPoints.data() + m);
    m += polygon.edges.size();
  }
}

}  // namespace

void emitSoloBevel(AnalysisRun &analysis, SoloSteps &steps) {
  if (!hasProfile()) return;
  assert(currentEdit() != nullptr && "the emission writes into the open mesh edit");
  EmissionState emission;
  // The points of a polygon whose side quads the host all took carry one of
  // them each: its sources and the points made for it are noted as carriers
  // here, per polygon, instead of per quad.
  emission.firstEditPointIds.addPolygonNotesCarriers = false;
  SoloColumns columns;
  columns.firstPlace.assign(analysis.selectedPolygons.size() + 1, 0);
  createAllPoints(analysis, emission, steps, &columns);
  addAllSides(analysis, emission, columns);
  if (switchToSecondEdit(emission)) {
    addAllFaces(analysis, emission, steps, columns);
    removeAbandonedPoints(emission);
  }
}

}  // namespace edgewright
