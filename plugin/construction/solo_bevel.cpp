// The solo path's computation: the step positions of every vertex from its
// own polygon's neighbouring points and normal, stored for the whole
// selection or computed polygon by polygon.
#include "construction/solo_bevel.h"

#include <atomic>

#include "analysis/parallel_ranges.h"
#include "analysis/selection_index.h"
#include "analysis/vector_math.h"
#include "construction/emission_steps.h"
#include "construction/step_storage.h"
#include "construction/vertex_ref.h"

namespace edgewright {

namespace {

constexpr double kSlideAngleLimit = 0.000001;

// The in-plane vector of vertex j of polygon i, from its own points and
// normal alone; its steps lie at stepPosition(variation, v, w, n, k) with n
// the polygon's unit normal, the shift direction of all its vertices.
Vector3 soloInPlaneOf(AnalysisRun &analysis, const SelectedPointIndex &selected, int i, int j) {
  const Vector3 &faceNormal = analysis.selectedPolygons[i].normal;
  const Vector3 &v = vertexAt(analysis, i, j).position;
  // The sides are taken to the nearest points at another position: a
  // zero-length side has no direction, and a repeated point then gets the
  // very positions of the point it repeats.
  const int previous = previousDistinctVertex(analysis, i, j),
            next = nextDistinctVertex(analysis, i, j);
  const Vector3 &p = vertexAt(analysis, i, previous < 0 ? j : previous).position;
  const Vector3 &q = vertexAt(analysis, i, next < 0 ? j : next).position;
  if (isSelectedPoint(analysis, v, &selected))
    return selectedPointSlide(analysis, v, p, q, kSlideAngleLimit, &selected);
  const Vector3 ePrev = normalize(subtract(p, v));
  const Vector3 eNext = normalize(subtract(q, v));
  const Vector3 d = cornerDirection(faceNormal, ePrev, eNext);
  // Without a neighbour on one side the vertex takes its plain direction.
  return previous < 0 || next < 0 ? d : soloInPlane(d, ePrev, eNext);
}

Vector3 unitNormalOf(AnalysisRun &analysis, int i) {
  return normalize(analysis.selectedPolygons[i].normal);
}

// Stores the step positions of the vertices of polygon i; writes nothing but
// the polygon's own vertices.
void buildSoloPolygon(AnalysisRun &analysis, const StepVariation &variation,
                      const SelectedPointIndex &selected, int i) {
  const Vector3 n = unitNormalOf(analysis, i);
  for (int j = 0; j < edgeCountOf(analysis, i); ++j) {
    const Vector3 w = soloInPlaneOf(analysis, selected, i, j);
    VertexRecord &vertex = vertexAt(analysis, i, j);
    vertex.pointIds.reserve(vertex.pointIds.size() + runParameters.pointCount);
    vertex.stepPositions.reserve(runParameters.pointCount);
    for (int k = 0; k < runParameters.pointCount; ++k) {
      vertex.stepPositions.append(stepPosition(variation, vertex.position, w, n, k));
      vertex.pointIds.push_back(0);
    }
  }
}

// Whether every step of polygon i is finite with these tables, its
// vertices' in-plane vectors at inPlane[0], inPlane[1] ...
bool soloPolygonIsFinite(AnalysisRun &analysis, const StepVariation &variation, int i,
                         const Vector3 *inPlane) {
  const Vector3 n = unitNormalOf(analysis, i);
  for (int j = 0; j < edgeCountOf(analysis, i); ++j)
    for (int k = 0; k < runParameters.pointCount; ++k)
      if (!isFinitePosition(
              stepPosition(variation, vertexAt(analysis, i, j).position, inPlane[j], n, k)))
        return false;
  return true;
}

}  // namespace

void buildSoloBevel(AnalysisRun &analysis) {
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  // The solo path searches nothing across polygons: the selection index
  // goes before the mesh grows.
  clearSelectionIndex(analysis);
  SelectedPointIndex selected;
  indexSelectedPoints(analysis, &selected);
  StepVariation variation;
  const int polygons = polygonCount(analysis);
  if (stepVariationDraws()) {
    // Each polygon draws its own variation, in list order.
    for (int i = 0; i < polygons; ++i) {
      drawStepVariation(&variation);
      buildSoloPolygon(analysis, variation, selected, i);
    }
    return;
  }
  // Without variation every polygon sees the same (zero) tables, and the
  // polygons are independent: their storage is taken first, and their
  // positions computed on several threads.
  drawStepVariation(&variation);
  const int steps = runParameters.pointCount;
  const bool fresh = prepareStepStorage(analysis, steps, steps);
  const auto build = [&analysis, &variation, &selected](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
      buildSoloPolygon(analysis, variation, selected, static_cast<int>(i));
  };
  if (fresh) {
    forEachRange(static_cast<size_t>(polygons), build, 2048);
  } else {
    build(0, static_cast<size_t>(polygons));
  }
}

void prepareSoloSteps(AnalysisRun &analysis, SoloSteps *steps) {
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  clearSelectionIndex(analysis);
  steps->stored = false;
  indexSelectedPoints(analysis, &steps->selected);
  steps->draws = stepVariationDraws();
  steps->generatorAtStart = variationGeneratorState();
  // Without variation the tables stay zero for every polygon.
  if (!steps->draws) drawStepVariation(&steps->variation);
  // The in-plane vectors of the polygons' vertices in list order, on
  // several threads: each part counts its vertices, then fills its share
  // from where the parts before it end. Without variation the part checks
  // its steps as well.
  const size_t polygons = analysis.selectedPolygons.size();
  const size_t parts = fixedPartsFor(polygons, 2048);
  std::vector<size_t> firstVertex(parts + 1, 0);
  forEachPart(polygons, parts, [&analysis, &firstVertex](size_t part, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
      firstVertex[part + 1] += analysis.selectedPolygons[i].edges.size();
  });
  for (size_t part = 0; part < parts; ++part) firstVertex[part + 1] += firstVertex[part];
  steps->inPlane.resize(firstVertex[parts]);
  std::atomic<bool> finite{true};
  forEachPart(polygons, parts, [&](size_t part, size_t begin, size_t end) {
    Vector3 *next = steps->inPlane.data() + firstVertex[part];
    for (size_t i = begin; i < end; ++i) {
      const int polygon = static_cast<int>(i);
      Vector3 *first = next;
      for (int j = 0; j < edgeCountOf(analysis, polygon); ++j)
        *next++ = soloInPlaneOf(analysis, steps->selected, polygon, j);
      if (!steps->draws && finite.load(std::memory_order_relaxed) &&
          !soloPolygonIsFinite(analysis, steps->variation, polygon, first))
        finite.store(false, std::memory_order_relaxed);
    }
  });
  steps->finite = finite.load();
}

bool soloStepsAreFinite(AnalysisRun &analysis, SoloSteps &steps) {
  if (steps.stored) return stepPositionsAreFinite(analysis);
  if (!steps.draws) return steps.finite;
  // Every polygon draws, finite or not, so that the generator ends where
  // the one computation of the emission leaves it.
  restartSoloSteps(steps);
  bool finite = true;
  const Vector3 *inPlane = steps.inPlane.data();
  for (int i = 0; i < polygonCount(analysis); ++i) {
    drawStepVariation(&steps.variation);
    if (finite) finite = soloPolygonIsFinite(analysis, steps.variation, i, inPlane);
    inPlane += edgeCountOf(analysis, i);
  }
  return finite;
}

void restartSoloSteps(SoloSteps &steps) {
  if (!steps.stored && steps.draws) restoreVariationGenerator(steps.generatorAtStart);
}

void soloPolygonSteps(AnalysisRun &analysis, SoloSteps &steps, int i, size_t firstVertex,
                      bool lastOnly, std::vector<Vector3> *out) {
  const int count = runParameters.pointCount;
  const int edges = edgeCountOf(analysis, i);
  out->resize(static_cast<size_t>(edges) * static_cast<size_t>(count));
  Vector3 *to = out->data();
  const int first = lastOnly ? count - 1 : 0;
  if (steps.stored) {
    for (int j = 0; j < edges; ++j, to += count) {
      const PositionList &stored = vertexAt(analysis, i, j).stepPositions;
      for (int k = first; k < count && k < stored.count(); ++k) to[k] = stored.at(k);
    }
    return;
  }
  if (steps.draws) drawStepVariation(&steps.variation);
  const Vector3 n = unitNormalOf(analysis, i);
  const Vector3 *inPlane = steps.inPlane.data() + firstVertex;
  for (int j = 0; j < edges; ++j, to += count) {
    const Vector3 &v = vertexAt(analysis, i, j).position;
    for (int k = first; k < count; ++k) to[k] = stepPosition(steps.variation, v, inPlane[j], n, k);
  }
}

}  // namespace edgewright
