// The solo path's computation: the step positions of every vertex from its
// own polygon's neighbouring points and normal.
#include "construction/solo_bevel.h"

#include "analysis/vector_math.h"
#include "construction/emission_steps.h"
#include "construction/profile_geometry.h"
#include "construction/vertex_ref.h"

namespace edgewright {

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
      const Vector3 &p = vertexAt(i, previousEdgeIndex(i, j)).position;
      const Vector3 &q = vertexAt(i, nextEdgeIndex(i, j)).position;
      Vector3 w;
      if (isSelectedPoint(v)) {
        w = selectedPointSlide(v, p, q, kSlideAngleLimit);
      } else {
        const Vector3 ePrev = normalize(subtract(p, v));
        const Vector3 eNext = normalize(subtract(q, v));
        w = soloInPlane(cornerDirection(faceNormal, ePrev, eNext), ePrev, eNext);
      }
      for (int k = 0; k < runParameters.pointCount; ++k) {
        vertex.stepPositions.append(stepPosition(v, w, n, k));
        vertex.pointIds.push_back(0);
      }
    }
  }
}

}  // namespace edgewright
