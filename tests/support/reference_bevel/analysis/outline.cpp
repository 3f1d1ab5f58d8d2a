// Share counts of the selection's sides and the list of its outline corners.
#include "support/reference_bevel/analysis/outline.h"

#include "support/reference_bevel/analysis/polygon_records.h"

namespace edgewright::reference {

std::vector<CornerRecord> outlineCorners;

namespace {

// Whether two sides join the same two positions, in either direction.
bool joinSamePositions(const EdgeRecord &e, const EdgeRecord &f) {
  const Vector3 &a = e.start.position, &b = e.end.position;
  return (samePosition(a, f.start.position) && samePosition(b, f.end.position)) ||
         (samePosition(a, f.end.position) && samePosition(b, f.start.position));
}

bool isKnownCorner(const Vector3 &position) {
  for (const CornerRecord &record : outlineCorners)
    if (samePosition(record.corner, position)) return true;
  return false;
}

}  // namespace

void analyseSelection() {
  for (PolygonRecord &polygon : selectedPolygons) {
    for (EdgeRecord &edge : polygon.edges) {
      edge.shareCount = 0;
      for (const PolygonRecord &other : selectedPolygons)
        for (const EdgeRecord &otherEdge : other.edges)
          if (joinSamePositions(edge, otherEdge)) ++edge.shareCount;
    }
  }
  collectOutlineCorners();
}

void collectOutlineCorners() {
  for (const PolygonRecord &polygon : selectedPolygons) {
    for (const EdgeRecord &edge : polygon.edges) {
      if (edge.shareCount != 1) continue;
      const Vector3 &corner = edge.start.position;
      if (isKnownCorner(corner)) continue;
      outlineCorners.push_back(cornerNeighbours(corner));
    }
  }
}

CornerRecord cornerNeighbours(const Vector3 &corner) {
  CornerRecord record{Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 0.0), corner};
  // Later outline sides replace earlier ones: where outline loops touch, the
  // neighbours come from the last side in list order.
  for (const PolygonRecord &polygon : selectedPolygons) {
    for (const EdgeRecord &edge : polygon.edges) {
      if (edge.shareCount != 1) continue;
      if (samePosition(edge.start.position, edge.end.position)) continue;
      if (samePosition(edge.start.position, corner)) record.next = edge.end.position;
      if (samePosition(edge.end.position, corner)) record.previous = edge.start.position;
    }
  }
  return record;
}

}  // namespace edgewright::reference
