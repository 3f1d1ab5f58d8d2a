// Vertex (i, j) of the selection: the start vertex of edge j of polygon i of
// selectedPolygons, and the small lookups both bevel paths make on it.
#pragma once

#include <algorithm>
#include <cassert>

#include "analysis/analysis_run.h"
#include "analysis/polygon_records.h"
#include "analysis/selection_index.h"

namespace edgewright {

struct VertexRef {
  int polygon;
  int edge;
};

inline int polygonCount(const AnalysisRun &analysis) {
  return static_cast<int>(analysis.selectedPolygons.size());
}

inline int edgeCountOf(const AnalysisRun &analysis, int i) {
  assert(i >= 0 && i < static_cast<int>(analysis.selectedPolygons.size()));
  return static_cast<int>(analysis.selectedPolygons[i].edges.size());
}

inline EdgeRecord &edgeAt(AnalysisRun &analysis, int i, int j) {
  assert(j >= 0 && j < edgeCountOf(analysis, i));
  return analysis.selectedPolygons[i].edges[j];
}

inline VertexRecord &vertexAt(AnalysisRun &analysis, int i, int j) {
  return edgeAt(analysis, i, j).start;
}

// Edge j - 1 and edge j + 1 of polygon i, wrapping around its edges.
inline int previousEdgeIndex(const AnalysisRun &analysis, int i, int j) {
  return j == 0 ? edgeCountOf(analysis, i) - 1 : j - 1;
}
inline int nextEdgeIndex(const AnalysisRun &analysis, int i, int j) {
  return j + 1 == edgeCountOf(analysis, i) ? 0 : j + 1;
}

// Whether edge j of polygon i joins two points at one position.
inline bool isZeroLengthEdge(AnalysisRun &analysis, int i, int j) {
  return samePosition(vertexAt(analysis, i, j).position,
                      vertexAt(analysis, i, nextEdgeIndex(analysis, i, j)).position);
}

// The nearest vertex before (after) vertex (i, j) in its polygon, wrapping,
// at a position other than its own; -1 when every point of the polygon lies
// there.
inline int previousDistinctVertex(AnalysisRun &analysis, int i, int j) {
  const Vector3 &v = vertexAt(analysis, i, j).position;
  for (int k = previousEdgeIndex(analysis, i, j); k != j; k = previousEdgeIndex(analysis, i, k))
    if (!samePosition(vertexAt(analysis, i, k).position, v)) return k;
  return -1;
}
inline int nextDistinctVertex(AnalysisRun &analysis, int i, int j) {
  const Vector3 &v = vertexAt(analysis, i, j).position;
  for (int k = nextEdgeIndex(analysis, i, j); k != j; k = nextEdgeIndex(analysis, i, k))
    if (!samePosition(vertexAt(analysis, i, k).position, v)) return k;
  return -1;
}

// A zero-length side makes the vertex after it repeat the one before: the
// run of vertex (i, j) is the vertices joined to it by zero-length sides,
// wrapping round the polygon. Its lead is the run's first vertex in edge
// order, the one whose column the others take; (i, j) itself when it has no
// zero-length side.
inline int runLeadOf(AnalysisRun &analysis, int i, int j) {
  int lead = j;
  for (int k = j; isZeroLengthEdge(analysis, i, previousEdgeIndex(analysis, i, k));) {
    k = previousEdgeIndex(analysis, i, k);
    if (k == j) break;
    lead = std::min(lead, k);
  }
  for (int k = j; isZeroLengthEdge(analysis, i, k);) {
    k = nextEdgeIndex(analysis, i, k);
    if (k == j) break;
    lead = std::min(lead, k);
  }
  return lead;
}

// The class, the vertexNumber (its fan number at a pinch point, else 0) and
// fanClosed of vertex (i, j), as the group path found them.
inline VertexClass vertexClassOf(const AnalysisRun &analysis, int i, int j) {
  return vertexClassAt(analysis, sideNumber(analysis, i, j));
}
inline int32_t vertexNumberOf(const AnalysisRun &analysis, int i, int j) {
  return vertexNumberAt(analysis, sideNumber(analysis, i, j));
}
inline bool fanClosedOf(const AnalysisRun &analysis, int i, int j) {
  return fanClosedAt(analysis, sideNumber(analysis, i, j));
}

// The number of step positions of a vertex.
inline int stepCountOf(const VertexRecord &vertex) { return vertex.stepPositions.count(); }

// Entry k of a vertex's pointIds, or 0 (no point) past its end.
inline LWPntID pointIdAt(const VertexRecord &vertex, int k) {
  return k >= 0 && k < static_cast<int>(vertex.pointIds.size()) ? vertex.pointIds[k] : 0;
}

}  // namespace edgewright
