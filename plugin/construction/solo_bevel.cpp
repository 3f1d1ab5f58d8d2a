// The solo path's computation: the step positions of every vertex from its
// own polygon's neighbouring points and normal, stored for the whole
// selection or computed polygon by polygon.
#include "construction/solo_bevel.h"

#include <atomic>
#include <cmath>

#include "analysis/parallel_ranges.h"
#include "analysis/selection_index.h"
#include "analysis/vector_math.h"
#include "construction/emission_steps.h"
#include "construction/step_storage.h"
#include "construction/vertex_ref.h"

namespace edgewright {

namespace {

constexpr double kSlideAngleLimit = 0.000001;

// What the steps of one vertex are made of: step k lies at
// stepPosition(variation, v, w, n, k).
struct SoloFrame {
  Vector3 v;  // the vertex's position
  Vector3 w;  // its in-plane vector
  Vector3 n;  // its polygon's unit normal, the shift direction
};

// The frame of vertex j of polygon i, from its own points and normal alone.
SoloFrame soloFrameOf(const SelectedPointIndex &selected, int i, int j) {
  const Vector3 &faceNormal = currentAnalysis->selectedPolygons[i].normal;
  SoloFrame frame;
  // The polygon's own normal is the shift direction of all its vertices.
  frame.n = normalize(faceNormal);
  const Vector3 &v = vertexAt(i, j).position;
  frame.v = v;
  // The sides are taken to the nearest points at another position: a
  // zero-length side has no direction, and a repeated point then gets the
  // very positions of the point it repeats.
  const int previous = previousDistinctVertex(i, j), next = nextDistinctVertex(i, j);
  const Vector3 &p = vertexAt(i, previous < 0 ? j : previous).position;
  const Vector3 &q = vertexAt(i, next < 0 ? j : next).position;
  if (isSelectedPoint(v, &selected)) {
    frame.w = selectedPointSlide(v, p, q, kSlideAngleLimit, &selected);
  } else {
    const Vector3 ePrev = normalize(subtract(p, v));
    const Vector3 eNext = normalize(subtract(q, v));
    const Vector3 d = cornerDirection(faceNormal, ePrev, eNext);
    // Without a neighbour on one side the vertex takes its plain direction.
    frame.w = previous < 0 || next < 0 ? d : soloInPlane(d, ePrev, eNext);
  }
  return frame;
}

// Stores the step positions of the vertices of polygon i; writes nothing but
// the polygon's own vertices.
void buildSoloPolygon(const StepVariation &variation, const SelectedPointIndex &selected, int i) {
  for (int j = 0; j < edgeCountOf(i); ++j) {
    const SoloFrame frame = soloFrameOf(selected, i, j);
    VertexRecord &vertex = vertexAt(i, j);
    vertex.pointIds.reserve(vertex.pointIds.size() + runParameters.pointCount);
    vertex.stepPositions.reserve(runParameters.pointCount);
    for (int k = 0; k < runParameters.pointCount; ++k) {
      vertex.stepPositions.append(stepPosition(variation, frame.v, frame.w, frame.n, k));
      vertex.pointIds.push_back(0);
    }
  }
}

bool isFinite(const Vector3 &p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Whether every step of polygon i with these tables is finite.
bool soloPolygonIsFinite(const StepVariation &variation, const SelectedPointIndex &selected,
                         int i) {
  for (int j = 0; j < edgeCountOf(i); ++j) {
    const SoloFrame frame = soloFrameOf(selected, i, j);
    for (int k = 0; k < runParameters.pointCount; ++k)
      if (!isFinite(stepPosition(variation, frame.v, frame.w, frame.n, k))) return false;
  }
  return true;
}

int polygonCount() { return static_cast<int>(currentAnalysis->selectedPolygons.size()); }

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
  const int polygons = polygonCount();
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

void prepareSoloSteps(SoloSteps *steps) {
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  clearSelectionIndex();
  steps->stored = false;
  indexSelectedPoints(&steps->selected);
  steps->draws = stepVariationDraws();
  steps->generatorAtStart = variationGeneratorState();
  // Without variation the tables stay zero for every polygon.
  if (!steps->draws) drawStepVariation(&steps->variation);
}

bool soloStepsAreFinite(SoloSteps &steps) {
  if (steps.stored) return stepPositionsAreFinite();
  if (steps.draws) {
    // Every polygon draws, finite or not, so that the generator ends where
    // the one computation of the emission leaves it.
    restartSoloSteps(steps);
    bool finite = true;
    for (int i = 0; i < polygonCount(); ++i) {
      drawStepVariation(&steps.variation);
      if (finite) finite = soloPolygonIsFinite(steps.variation, steps.selected, i);
    }
    return finite;
  }
  // The ranges of polygons are checked on several threads; any may clear it.
  std::atomic<bool> finite{true};
  forEachRange(static_cast<size_t>(polygonCount()), [&finite, &steps](size_t begin, size_t end) {
    for (size_t i = begin; i < end && finite.load(std::memory_order_relaxed); ++i) {
      if (!soloPolygonIsFinite(steps.variation, steps.selected, static_cast<int>(i))) {
        finite.store(false, std::memory_order_relaxed);
        return;
      }
    }
  });
  return finite.load();
}

void restartSoloSteps(SoloSteps &steps) {
  if (!steps.stored && steps.draws) restoreVariationGenerator(steps.generatorAtStart);
}

void soloPolygonSteps(SoloSteps &steps, int i, bool lastOnly, std::vector<Vector3> *out) {
  const int count = runParameters.pointCount;
  const int edges = edgeCountOf(i);
  out->resize(static_cast<size_t>(edges) * static_cast<size_t>(count));
  Vector3 *to = out->data();
  const int first = lastOnly ? count - 1 : 0;
  if (steps.stored) {
    for (int j = 0; j < edges; ++j, to += count) {
      const PositionList &stored = vertexAt(i, j).stepPositions;
      for (int k = first; k < count && k < stored.count(); ++k) to[k] = stored.at(k);
    }
    return;
  }
  if (steps.draws) drawStepVariation(&steps.variation);
  for (int j = 0; j < edges; ++j, to += count) {
    const SoloFrame frame = soloFrameOf(steps.selected, i, j);
    for (int k = first; k < count; ++k)
      to[k] = stepPosition(steps.variation, frame.v, frame.w, frame.n, k);
  }
}

}  // namespace edgewright
