// The solo path's computation: the step positions of every vertex from its
// own polygon's neighbouring points and normal.
#include "support/reference_bevel/construction/solo_bevel.h"

#include "analysis/vector_math.h"
#include "support/reference_bevel/construction/emission_steps.h"
#include "support/reference_bevel/construction/profile_geometry.h"
#include "support/reference_bevel/construction/vertex_ref.h"

namespace edgewright::reference {

namespace {

constexpr double kSlideAngleLimit = 0.000001;

}  // namespace

void buildSoloBevel() {
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  for (int i = 0; i < static_cast<int>(selectedPolygons.size()); ++i) {
    drawStepVariation();
    const Vector3 &faceNormal = selectedPolygons[i].normal;
    // The polygon's own normal is the shift direction of all its vertices.
    const Vector3 n = normalize(faceNormal);
    for (int j = 0; j < edgeCountOf(i); ++j) {
      VertexRecord &vertex = vertexAt(i, j);
      const Vector3 &v = vertex.position;
      // The sides are taken to the nearest points at another position: a
      // zero-length side has no direction, and a repeated point then gets
      // the very positions of the point it repeats.
      const int previous = previousDistinctVertex(i, j), next = nextDistinctVertex(i, j);
      const Vector3 &p = vertexAt(i, previous < 0 ? j : previous).position;
      const Vector3 &q = vertexAt(i, next < 0 ? j : next).position;
      Vector3 w;
      if (reference::isSelectedPoint(v)) {
        w = reference::selectedPointSlide(v, p, q, kSlideAngleLimit);
      } else {
        const Vector3 ePrev = normalize(subtract(p, v));
        const Vector3 eNext = normalize(subtract(q, v));
        const Vector3 d = cornerDirection(faceNormal, ePrev, eNext);
        // Without a neighbour on one side the vertex takes its plain direction.
        w = previous < 0 || next < 0 ? d : soloInPlane(d, ePrev, eNext);
      }
      for (int k = 0; k < runParameters.pointCount; ++k) {
        vertex.stepPositions.append(stepPosition(v, w, n, k));
        vertex.pointIds.push_back(0);
      }
    }
  }
}

}  // namespace edgewright::reference
