// The solo path's computation: the step positions of every vertex from its
// own polygon's neighbouring points and normal.
#include "construction/solo_bevel.h"

#include "analysis/parallel_ranges.h"
#include "analysis/selection_index.h"
#include "analysis/vector_math.h"
#include "construction/emission_steps.h"
#include "construction/profile_geometry.h"
#include "construction/step_storage.h"
#include "construction/vertex_ref.h"

namespace edgewright {

namespace {

constexpr double kSlideAngleLimit = 0.000001;

// The step positions of the vertices of polygon i from its own points and
// normal alone; writes nothing but the polygon's own vertices.
void buildSoloPolygon(const StepVariation &variation, const SelectedPointIndex &selected, int i) {
  const Vector3 &faceNormal = currentAnalysis->selectedPolygons[i].normal;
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
    if (isSelectedPoint(v, &selected)) {
      w = selectedPointSlide(v, p, q, kSlideAngleLimit, &selected);
    } else {
      const Vector3 ePrev = normalize(subtract(p, v));
      const Vector3 eNext = normalize(subtract(q, v));
      const Vector3 d = cornerDirection(faceNormal, ePrev, eNext);
      // Without a neighbour on one side the vertex takes its plain direction.
      w = previous < 0 || next < 0 ? d : soloInPlane(d, ePrev, eNext);
    }
    vertex.pointIds.reserve(vertex.pointIds.size() + runParameters.pointCount);
    vertex.stepPositions.reserve(runParameters.pointCount);
    for (int k = 0; k < runParameters.pointCount; ++k) {
      vertex.stepPositions.append(stepPosition(variation, v, w, n, k));
      vertex.pointIds.push_back(0);
    }
  }
}

}  // namespace

void buildSoloBevel() {
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  // The solo path searches nothing across polygons: the selection index
  // goes before the mesh grows.
  clearSelectionIndex();
  SelectedPointIndex selected;
  indexSelectedPoints(&selected);
  StepVariation variation;
  const int polygons = static_cast<int>(currentAnalysis->selectedPolygons.size());
  if (stepVariationDraws()) {
    // Each polygon draws its own variation, in list order.
    for (int i = 0; i < polygons; ++i) {
      drawStepVariation(&variation);
      buildSoloPolygon(variation, selected, i);
    }
    return;
  }
  // Without variation every polygon sees the same (zero) tables, and the
  // polygons are independent: their storage is taken first, and their
  // positions computed on several threads.
  drawStepVariation(&variation);
  const int steps = runParameters.pointCount;
  const bool fresh = prepareStepStorage(steps, steps);
  const auto build = [&variation, &selected](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) buildSoloPolygon(variation, selected, static_cast<int>(i));
  };
  if (fresh) {
    forEachRange(static_cast<size_t>(polygons), build, 2048);
  } else {
    build(0, static_cast<size_t>(polygons));
  }
}

}  // namespace edgewright
