// Vertex (i, j) of the selection: the start vertex of edge j of polygon i of
// selectedPolygons, and the small lookups both bevel paths make on it.
#pragma once

#include <cassert>

#include "analysis/polygon_records.h"

namespace edgewright {

struct VertexRef {
  int polygon;
  int edge;
};

inline int edgeCountOf(int i) {
  assert(i >= 0 && i < static_cast<int>(selectedPolygons.size()));
  return static_cast<int>(selectedPolygons[i].edges.size());
}

inline EdgeRecord &edgeAt(int i, int j) {
  assert(j >= 0 && j < edgeCountOf(i));
  return selectedPolygons[i].edges[j];
}

inline VertexRecord &vertexAt(int i, int j) { return edgeAt(i, j).start; }

// Edge j - 1 and edge j + 1 of polygon i, wrapping around its edges.
inline int previousEdgeIndex(int i, int j) { return j == 0 ? edgeCountOf(i) - 1 : j - 1; }
inline int nextEdgeIndex(int i, int j) { return j + 1 == edgeCountOf(i) ? 0 : j + 1; }

// The number of step positions of a vertex.
inline int stepCountOf(const VertexRecord &vertex) { return vertex.stepPositions.count(); }

// Entry k of a vertex's pointIds, or 0 (no point) past its end.
inline LWPntID pointIdAt(const VertexRecord &vertex, int k) {
  return k >= 0 && k < static_cast<int>(vertex.pointIds.size()) ? vertex.pointIds[k] : 0;
}

}  // namespace edgewright
