// The solo path's emission: new points, side quads and removals in the first
// mesh edit, faces in the second.
#include <cassert>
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
  for (int k = outer ? 0 : 1; k < (outer ? last : last + 1); ++k)
    vertex->pointIds[k] = addStepPoint(vertex->stepPositions.at(k));
}

}  // namespace

void addSoloSides(int i, int j, int jNext) {
  const PolygonRecord &polygon = selectedPolygons[i];
  const VertexRecord &c = vertexAt(i, j);
  const VertexRecord &x = vertexAt(i, jNext);
  std::vector<LWPntID> quad(4);
  for (int k = 0; k + 1 < stepCountOf(c); ++k) {
    quad = {pointIdAt(x, k), pointIdAt(x, k + 1), pointIdAt(c, k + 1), pointIdAt(c, k)};
    addPolygonOn(polygon, sideSurfaceOf(polygon), quad);
  }
}

void addSoloFace(int i) {
  const PolygonRecord &polygon = selectedPolygons[i];
  std::vector<LWPntID> face;
  for (const EdgeRecord &edge : polygon.edges)
    face.push_back(pointIdAt(edge.start, runParameters.pointCount - 1));
  addPolygonOn(polygon, faceSurfaceOf(polygon), face);
}

void emitSoloBevel() {
  if (!hasProfile()) return;
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the emission writes into the open mesh edit");
  firstEditPointIds.clear();
  for (int i = 0; i < polygonCount(); ++i) {
    for (int j = 0; j < edgeCountOf(i); ++j) {
      // A vertex after a zero-length side takes the whole column, source
      // point included, of the vertex it repeats.
      const int lead = runLeadOf(i, j);
      if (lead == j) {
        createPoints(&vertexAt(i, j));
      } else {
        vertexAt(i, j).pointIds = vertexAt(i, lead).pointIds;
      }
    }
    edit->remPoly(edit->state, selectedPolygons[i].polygonId);
  }
  for (int i = 0; i < polygonCount(); ++i)
    for (int j = 0; j < edgeCountOf(i); ++j) addSoloSides(i, j, nextEdgeIndex(i, j));
  if (switchToSecondEdit()) {
    rescanLastStepPoints();
    for (int i = 0; i < polygonCount(); ++i) addSoloFace(i);
    removeAbandonedPoints();
  }
  firstEditPointIds.clear();
}

}  // namespace edgewright
