// The searches of the group path: outline edges by their missing twin, pinch
// points, and the walks that turn around a vertex across shared edges.
#include <algorithm>

#include "support/reference_bevel/analysis/outline.h"
#include "support/reference_bevel/construction/group_bevel.h"
#include "settings/bevel_settings.h"

namespace edgewright::reference {

std::vector<Vector3> normalScratch;

namespace {

int polygonCount() { return static_cast<int>(selectedPolygons.size()); }

// Finds the first edge, in polygons other than skipPolygon (-1: none
// skipped), that runs from e's end to e's start.
bool findTwin(const EdgeRecord &e, int skipPolygon, VertexRef *twin) {
  for (int i = 0; i < polygonCount(); ++i) {
    if (i == skipPolygon) continue;
    for (int j = 0; j < edgeCountOf(i); ++j) {
      const EdgeRecord &f = edgeAt(i, j);
      if (samePosition(f.start.position, e.end.position) &&
          samePosition(f.end.position, e.start.position)) {
        *twin = VertexRef{i, j};
        return true;
      }
    }
  }
  return false;
}

// The edges a walk has crossed, so that a walk round a closed fan ends.
class CrossedEdges {
 public:
  // Records the edge; false when it was already recorded.
  bool cross(int i, int j) {
    for (const VertexRef &seen : seen_)
      if (seen.polygon == i && seen.edge == j) return false;
    seen_.push_back(VertexRef{i, j});
    return true;
  }

 private:
  std::vector<VertexRef> seen_;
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
  return !findTwin(edgeAt(i, j), -1, &twin);
}

bool isPinchPoint(const Vector3 &p) {
  int count = 0;
  for (int i = 0; i < polygonCount(); ++i) {
    for (int j = 0; j < edgeCountOf(i); ++j) {
      const EdgeRecord &e = edgeAt(i, j);
      if (!samePosition(e.start.position, p) && !samePosition(e.end.position, p)) continue;
      if (isOutlineEdge(i, j) && ++count > 2) return true;
    }
  }
  return false;
}

bool isOutlineCorner(const Vector3 &p) {
  return std::any_of(outlineCorners.begin(), outlineCorners.end(),
                     [&p](const CornerRecord &r) { return samePosition(r.corner, p); });
}

bool touchesPoint(int i, const Vector3 &p) {
  for (const EdgeRecord &e : selectedPolygons[i].edges)
    if (samePosition(e.start.position, p) || samePosition(e.end.position, p)) return true;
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
    if (!findTwin(e, at.polygon, &twin)) {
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
    const EdgeRecord &e = edgeAt(at.polygon, at.edge);
    VertexRef twin;
    if (!findTwin(e, at.polygon, &twin)) {
      setReached(reachedOutline, true);
      return e.end.position;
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
  while (forward.cross(e.polygon, e.edge) && findTwin(edgeAt(e.polygon, e.edge), -1, &twin)) {
    normalScratch.push_back(selectedPolygons[twin.polygon].normal);
    e = VertexRef{twin.polygon,
                  skipZeroForward(twin.polygon, nextEdgeIndex(twin.polygon, twin.edge))};
  }
  CrossedEdges backward;
  e = VertexRef{i, skipZeroBackward(i, previousEdgeIndex(i, j))};
  while (backward.cross(e.polygon, e.edge) && findTwin(edgeAt(e.polygon, e.edge), -1, &twin)) {
    normalScratch.push_back(selectedPolygons[twin.polygon].normal);
    e = VertexRef{twin.polygon,
                  skipZeroBackward(twin.polygon, previousEdgeIndex(twin.polygon, twin.edge))};
  }
}

int32_t findSameFanVertex(int i, int j) {
  VertexRecord &vertex = vertexAt(i, j);
  const Vector3 previous = previousOutlinePoint(i, j);
  for (int earlier = 0; earlier < i; ++earlier) {
    for (int k = 0; k < edgeCountOf(earlier); ++k) {
      const VertexRecord &candidate = vertexAt(earlier, k);
      if (!samePosition(candidate.position, vertex.position)) continue;
      if (!samePosition(previousOutlinePoint(earlier, k), previous)) continue;
      const int steps = std::min(runParameters.pointCount, stepCountOf(candidate));
      for (int step = 0; step < steps; ++step)
        vertex.stepPositions.at(step) = candidate.stepPositions.at(step);
      return edgeAt(earlier, k).vertexNumber;
    }
  }
  return 0;
}

}  // namespace edgewright::reference
