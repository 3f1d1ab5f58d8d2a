// The searches of the group path: outline edges by their missing twin, pinch
// points, and the walks that turn around a vertex across shared edges.
#include <algorithm>
#include <unordered_set>

#include "analysis/outline.h"
#include "analysis/parallel_ranges.h"
#include "analysis/selection_index.h"
#include "construction/group_bevel.h"
#include "settings/bevel_settings.h"

namespace edgewright {

std::vector<Vector3> normalScratch;

namespace {

// Finds the first edge, in polygons other than skipPolygon (-1: none
// skipped), that runs from the end of edge j of polygon i to its start.
bool findTwin(int i, int j, int skipPolygon, VertexRef *twin) {
  const SelectionIndex &index = selectionIndex;
  const int32_t g = sideNumber(i, j);
  const int32_t a = index.startId[g], b = index.endId[g];
  if (a < 0) return false;
  for (int32_t f : sidesStartingAt(b)) {
    if (index.endId[f] != a || index.polygonOf[f] == skipPolygon) continue;
    const int32_t polygon = index.polygonOf[f];
    *twin = VertexRef{polygon, f - index.firstEdge[polygon]};
    return true;
  }
  return false;
}

// The edges a walk has crossed, so that a walk round a closed fan ends: a
// short walk keeps them in a list, a long one (round a point that many
// polygons share) also in a table.
class CrossedEdges {
 public:
  // Records the edge; false when it was already recorded.
  bool cross(int i, int j) {
    const int32_t side = sideNumber(i, j);
    if (seen_.size() < kShortWalk) {
      if (std::find(seen_.begin(), seen_.end(), side) != seen_.end()) return false;
      seen_.push_back(side);
      if (seen_.size() == kShortWalk) table_.insert(seen_.begin(), seen_.end());
      return true;
    }
    return table_.insert(side).second;
  }

 private:
  static constexpr size_t kShortWalk = 16;
  std::vector<int32_t> seen_;
  std::unordered_set<int32_t> table_;
};

// A zero-length side does not lead anywhere: a walk passes over it within
// its polygon, to the nearest side after (before) it that has a length.
int skipZeroForward(int i, int j) {
  for (int steps = 0; steps < edgeCountOf(i) && isZeroLengthEdge(i, j); ++steps)
    j = nextEdgeIndex(i, j);
  return j;
}
int skipZeroBackward(int i, int j) {
  for (int steps = 0; steps < edgeCountOf(i) && isZeroLengthEdge(i, j); ++steps)
    j = previousEdgeIndex(i, j);
  return j;
}

void setReached(bool *reachedOutline, bool value) {
  if (reachedOutline != nullptr) *reachedOutline = value;
}

}  // namespace

bool isOutlineEdge(int i, int j) {
  VertexRef twin;
  return !findTwin(i, j, -1, &twin);
}

bool isOutlineSide(int32_t g) {
  const int32_t i = selectionIndex.polygonOf[g];
  return isOutlineEdge(i, g - selectionIndex.firstEdge[i]);
}

bool isPinchPoint(const Vector3 &p) { return isPinchPointAt(selectionIndex.positions.find(p)); }

bool isPinchPointAt(int32_t id) {
  SelectionIndex &index = selectionIndex;
  if (id < 0) return false;
  int8_t &known = index.pinchOf[id];
  if (known < 0) {
    // Each side that starts or ends at p counts once.
    int count = 0;
    for (int32_t g : sidesStartingAt(id))
      if (count <= 2 && isOutlineSide(g)) ++count;
    for (int32_t g : sidesEndingAt(id))
      if (count <= 2 && index.startId[g] != id && isOutlineSide(g)) ++count;
    known = count > 2 ? 1 : 0;
  }
  return known == 1;
}

bool isOutlineCorner(const Vector3 &p) {
  const int32_t id = selectionIndex.positions.find(p);
  return id >= 0 && selectionIndex.cornerOf[id] >= 0;
}

bool touchesPoint(int i, const Vector3 &p) {
  // Every side's end is the next side's start: the starts are all the points.
  for (const EdgeRecord &e : selectedPolygons[i].edges)
    if (samePosition(e.start.position, p)) return true;
  return false;
}

Vector3 previousOutlinePoint(int i, int j, bool *reachedOutline) {
  const Vector3 v = vertexAt(i, j).position;
  CrossedEdges crossed;
  VertexRef at{i, j};
  for (;;) {
    // The edge that ends at the vertex; its twin starts there.
    const int ending = skipZeroBackward(at.polygon, previousEdgeIndex(at.polygon, at.edge));
    if (!crossed.cross(at.polygon, ending)) break;
    const EdgeRecord &e = edgeAt(at.polygon, ending);
    VertexRef twin;
    if (!findTwin(at.polygon, ending, at.polygon, &twin)) {
      setReached(reachedOutline, true);
      return e.start.position;
    }
    at = twin;
  }
  setReached(reachedOutline, false);
  return v;
}

Vector3 nextOutlinePoint(int i, int j, bool *reachedOutline) {
  const Vector3 v = vertexAt(i, j).position;
  CrossedEdges crossed;
  VertexRef at{i, j};
  for (;;) {
    at.edge = skipZeroForward(at.polygon, at.edge);
    if (!crossed.cross(at.polygon, at.edge)) break;
    VertexRef twin;
    if (!findTwin(at.polygon, at.edge, at.polygon, &twin)) {
      setReached(reachedOutline, true);
      return vertexAt(at.polygon, nextEdgeIndex(at.polygon, at.edge)).position;
    }
    // The twin ends at the vertex; the next edge of its polygon starts there.
    at = VertexRef{twin.polygon, nextEdgeIndex(twin.polygon, twin.edge)};
  }
  setReached(reachedOutline, false);
  return v;
}

void fanNormals(int i, int j) {
  CrossedEdges forward;
  VertexRef e{i, skipZeroForward(i, j)};
  VertexRef twin;
  while (forward.cross(e.polygon, e.edge) && findTwin(e.polygon, e.edge, -1, &twin)) {
    normalScratch.push_back(selectedPolygons[twin.polygon].normal);
    e = VertexRef{twin.polygon,
                  skipZeroForward(twin.polygon, nextEdgeIndex(twin.polygon, twin.edge))};
  }
  CrossedEdges backward;
  e = VertexRef{i, skipZeroBackward(i, previousEdgeIndex(i, j))};
  while (backward.cross(e.polygon, e.edge) && findTwin(e.polygon, e.edge, -1, &twin)) {
    normalScratch.push_back(selectedPolygons[twin.polygon].normal);
    e = VertexRef{twin.polygon,
                  skipZeroBackward(twin.polygon, previousEdgeIndex(twin.polygon, twin.edge))};
  }
}

void findPinchPoints() {
  // Each range asks for its own ids only: a range writes no answer that
  // another reads or writes.
  forEachRange(selectionIndex.pinchOf.size(), [](size_t begin, size_t end) {
    for (size_t id = begin; id < end; ++id) isPinchPointAt(static_cast<int32_t>(id));
  });
}

int32_t findSameFanVertex(int i, int j) {
  VertexRecord &vertex = vertexAt(i, j);
  const Vector3 previous = previousOutlinePoint(i, j);
  const SelectionIndex &index = selectionIndex;
  for (int32_t g : sidesStartingAt(index.startId[sideNumber(i, j)])) {
    const int32_t earlier = index.polygonOf[g];
    if (earlier >= i) break;
    const int k = g - index.firstEdge[earlier];
    const VertexRecord &candidate = vertexAt(earlier, k);
    if (!samePosition(previousOutlinePoint(earlier, k), previous)) continue;
    const int steps = std::min(runParameters.pointCount, stepCountOf(candidate));
    for (int step = 0; step < steps; ++step)
      vertex.stepPositions.at(step) = candidate.stepPositions.at(step);
    return edgeAt(earlier, k).vertexNumber;
  }
  return 0;
}

}  // namespace edgewright
