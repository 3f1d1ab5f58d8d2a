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

int polygonCount() { return static_cast<int>(selectedPolygons.size()); }

// The source point is step 0 with "Inner" and the last step with "Outer".
void createPoints(VertexRecord *vertex) {
  const int last = runParameters.pointCount - 1;
  const bool outer = runParameters.edges == 1;
  if (outer) vertex->pointIds[last] = vertex->pointIds[0];
  const PositionList &steps = vertex->stepPositions;
  for (int k = outer ? 0 : 1; k < (outer ? last : last + 1); ++k)
    vertex->pointIds[k] = addStepPoint(steps.at(k));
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

// The points of the face addSoloFace adds, kept to reuse their room.
std::vector<LWPntID> facePoints;

}  // namespace

void addSoloSides(int i, int j, int jNext) {
  const PolygonRecord &polygon = selectedPolygons[i];
  const VertexRecord &c = vertexAt(i, j);
  const VertexRecord &x = vertexAt(i, jNext);
  const std::string &surface = sideSurfaceOf(polygon);
  LWPntID quad[4];
  for (int k = 0; k + 1 < stepCountOf(c); ++k) {
    quad[0] = pointIdAt(x, k);
    quad[1] = pointIdAt(x, k + 1);
    quad[2] = pointIdAt(c, k + 1);
    quad[3] = pointIdAt(c, k);
    addPolygonOn(polygon, surface, quad, 4);
  }
}

void addSoloFace(int i) {
  const PolygonRecord &polygon = selectedPolygons[i];
  std::vector<LWPntID> &face = facePoints;
  face.clear();
  for (const EdgeRecord &edge : polygon.edges)
    face.push_back(pointIdAt(edge.start, runParameters.pointCount - 1));
  addPolygonOn(polygon, faceSurfaceOf(polygon), face);
}

void emitSoloBevel() {
  if (!hasProfile()) return;
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the emission writes into the open mesh edit");
  firstEditPointIds.clear();
  for (PolygonRecord &polygon : selectedPolygons) {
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
        createPoints(&edges[j].start);
      } else {
        edges[j].start.pointIds = edges[lead].start.pointIds;
      }
    }
    edit->remPoly(edit->state, polygon.polygonId);
  }
  for (int i = 0; i < polygonCount(); ++i)
    for (int j = 0; j < edgeCountOf(i); ++j) addSoloSides(i, j, nextEdgeIndex(i, j));
  if (switchToSecondEdit()) {
    // The rescan and the faces in one walk: a polygon's face goes in as soon
    // as its vertices have their last points, as long as no vertex before
    // is left open; the faces from the first polygon with an open vertex on
    // wait until the open ones are settled.
    scanSecondEditPoints();
    int waitingFrom = polygonCount();
    uint32_t v = 0;
    for (int i = 0; i < polygonCount(); ++i) {
      for (EdgeRecord &edge : selectedPolygons[i].edges) {
        checkLastStepOf(v++, &edge.start);
        noteFaceSource(edge.sourcePoint);
      }
      if (waitingFrom == polygonCount() && anyLastStepOpen()) waitingFrom = i;
      if (waitingFrom == polygonCount()) addSoloFace(i);
    }
    settleOpenLastSteps();
    for (int i = waitingFrom; i < polygonCount(); ++i) addSoloFace(i);
    removeAbandonedPoints();
  }
  std::vector<LWPntID>().swap(facePoints);
  firstEditPointIds.clear();
}

}  // namespace edgewright
