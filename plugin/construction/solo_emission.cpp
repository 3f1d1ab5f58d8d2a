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

int polygonCount() { return static_cast<int>(currentAnalysis->selectedPolygons.size()); }

// The source point is step 0 with "Inner" and the last step with "Outer".
// Every step moves along the polygon's own normal, so a step's place in the
// polygon's plane is its position with the part along the normal taken off.
void createPoints(EmissionState &emission, const PolygonRecord &polygon, VertexRecord *vertex) {
  const int last = runParameters.pointCount - 1;
  const bool outer = runParameters.edges == 1;
  if (outer) vertex->pointIds[last] = vertex->pointIds[0];
  const PositionList &steps = vertex->stepPositions;
  for (int k = outer ? 0 : 1; k < (outer ? last : last + 1); ++k) {
    vertex->pointIds[k] = addStepPoint(emission, steps.at(k));
    if (reportsOrigins())
      reportPointOrigin(vertex->pointIds[k], polygon,
                        placeInPlane(steps.at(k), vertex->position, polygon.normal));
  }
}

// Whether side j of the polygon has no length: its start is where the next
// side starts.
bool zeroLengthSide(const EdgeList &edges, size_t j) {
  const size_t next = j + 1 == edges.size() ? 0 : j + 1;
  return samePosition(edges[j].start.position, edges[next].start.position);
}

// The first vertex, in edge order, of the run of vertices joined to vertex
// j by zero-length sides, wrapping round the polygon; j when it has none.
size_t runLead(const EdgeList &edges, size_t j) {
  const size_t n = edges.size();
  auto previous = [n](size_t k) { return k == 0 ? n - 1 : k - 1; };
  auto next = [n](size_t k) { return k + 1 == n ? 0 : k + 1; };
  size_t lead = j;
  for (size_t k = j; zeroLengthSide(edges, previous(k));) {
    k = previous(k);
    if (k == j) break;
    lead = std::min(lead, k);
  }
  for (size_t k = j; zeroLengthSide(edges, k);) {
    k = next(k);
    if (k == j) break;
    lead = std::min(lead, k);
  }
  return lead;
}

// The side quads from vertex c to vertex x of the polygon; whether the host
// took every one, and there was one at least.
bool addSidesBetween(EmissionState &emission, const PolygonRecord &polygon,
                     const std::string &surface, const VertexRecord &c, const VertexRecord &x) {
  LWPntID quad[4];
  bool allTaken = stepCountOf(c) >= 2;
  for (int k = 0; k + 1 < stepCountOf(c); ++k) {
    quad[0] = pointIdAt(x, k);
    quad[1] = pointIdAt(x, k + 1);
    quad[2] = pointIdAt(c, k + 1);
    quad[3] = pointIdAt(c, k);
    if (addPolygonOn(emission, polygon, surface, quad, 4, EWORIGIN_SIDE) == 0) allTaken = false;
  }
  return allTaken;
}

}  // namespace

void addSoloSides(EmissionState &emission, int i, int j, int jNext) {
  const PolygonRecord &polygon = currentAnalysis->selectedPolygons[i];
  addSidesBetween(emission, polygon, sideSurfaceOf(polygon), vertexAt(i, j), vertexAt(i, jNext));
}

void addSoloFace(EmissionState &emission, int i) {
  const PolygonRecord &polygon = currentAnalysis->selectedPolygons[i];
  std::vector<LWPntID> &face = emission.facePoints;
  face.clear();
  for (const EdgeRecord &edge : polygon.edges)
    face.push_back(pointIdAt(edge.start, runParameters.pointCount - 1));
  addPolygonOn(emission, polygon, faceSurfaceOf(polygon), face.data(), face.size(), EWORIGIN_FACE);
}

void emitSoloBevel() {
  if (!hasProfile()) return;
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the emission writes into the open mesh edit");
  EmissionState emission;
  FirstEditPoints &first = emission.firstEditPointIds;
  // The points of a polygon whose side quads the host all took carry one of
  // them each: its sources and the points made for it are noted as carriers
  // here, per polygon, instead of per quad.
  first.addPolygonNotesCarriers = false;
  // Per polygon, the place in first.added of the first point made for it.
  std::vector<uint32_t> firstPlace(currentAnalysis->selectedPolygons.size() + 1, 0);
  for (size_t i = 0; i < currentAnalysis->selectedPolygons.size(); ++i) {
    PolygonRecord &polygon = currentAnalysis->selectedPolygons[i];
    firstPlace[i] = static_cast<uint32_t>(first.added.size());
    EdgeList &edges = polygon.edges;
    bool zeroSides = false;
    for (size_t j = 1; j < edges.size() && !zeroSides; ++j)
      zeroSides = samePosition(edges[j - 1].start.position, edges[j].start.position);
    zeroSides = zeroSides || (!edges.empty() &&
                              samePosition(edges.back().start.position, edges[0].start.position));
    for (size_t j = 0; j < edges.size(); ++j) {
      // A vertex after a zero-length side takes the whole column, source
      // point included, of the vertex it repeats.
      const size_t lead = zeroSides ? runLead(edges, j) : j;
      if (lead == j) {
        createPoints(emission, polygon, &edges[j].start);
      } else {
        edges[j].start.pointIds = edges[lead].start.pointIds;
      }
    }
    edit->remPoly(edit->state, polygon.polygonId);
  }
  firstPlace.back() = static_cast<uint32_t>(first.added.size());
  for (size_t i = 0; i < currentAnalysis->selectedPolygons.size(); ++i) {
    const PolygonRecord &polygon = currentAnalysis->selectedPolygons[i];
    const EdgeList &edges = polygon.edges;
    const std::string &surface = sideSurfaceOf(polygon);
    bool allTaken = !edges.empty();
    for (size_t j = 0; j < edges.size(); ++j) {
      const VertexRecord &x = edges[j + 1 == edges.size() ? 0 : j + 1].start;
      if (!addSidesBetween(emission, polygon, surface, edges[j].start, x)) allTaken = false;
    }
    // Every point of every column is a corner of a quad of the polygon. A
    // polygon with a zero-length side is never taken whole, since the quad
    // along that side joins a column to its copy and is left out: so each
    // vertex of one taken whole has a column of its own, its source point in
    // it.
    if (allTaken) {
      first.addedCarryingPolygon.setRange(firstPlace[i], firstPlace[i + 1]);
    } else {
      for (const EdgeRecord &edge : edges) noteSourcePoint(emission, edge.sourcePoint);
    }
  }
  std::vector<uint32_t>().swap(firstPlace);
  if (switchToSecondEdit(emission)) {
    // The rescan and the faces in one walk: a polygon's face goes in as soon
    // as its vertices have their last points, as long as no vertex before
    // is left open; the faces from the first polygon with an open vertex on
    // wait until the open ones are settled.
    scanSecondEditPoints(emission);
    noteAddedPolygonsOnlyWhenNeeded(emission);
    int waitingFrom = polygonCount();
    uint32_t v = 0;
    for (int i = 0; i < polygonCount(); ++i) {
      for (EdgeRecord &edge : currentAnalysis->selectedPolygons[i].edges)
        checkLastStepOf(emission, v++, &edge.start);
      if (waitingFrom == polygonCount() && anyLastStepOpen(emission)) waitingFrom = i;
      if (waitingFrom == polygonCount()) addSoloFace(emission, i);
    }
    settleOpenLastSteps(emission);
    for (int i = waitingFrom; i < polygonCount(); ++i) addSoloFace(emission, i);
    removeAbandonedPoints(emission);
  }
}

}  // namespace edgewright
