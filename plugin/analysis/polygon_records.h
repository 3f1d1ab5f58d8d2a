// The plug-in's own copy of the selected polygons, and the selected points.
#pragma once

#include <string>
#include <vector>

#include "analysis/position_list.h"
#include "analysis/vector3.h"
#include "modeler_host.h"

// One end of one polygon side.
struct VertexRecord {
  Vector3 position;
  // One position per profile step, filled by the construction.
  PositionList stepPositions;
  // After the scan: the source point's ID for a start vertex, 0 for an end
  // vertex; the construction appends the IDs of the points it creates.
  std::vector<LWPntID> pointIds;
};

// One side of a selected polygon, from point j to point j + 1.
struct EdgeRecord {
  VertexRecord start;
  VertexRecord end;
  int32_t shareCount = 0;    // sides of the selection joining the same two positions
  int32_t vertexNumber = 0;  // fan number of a pinch point, set by the group path
};

// One selected polygon.
struct PolygonRecord {
  Vector3 normal;                  // unit normal, or (0, 0, 0)
  std::vector<EdgeRecord> edges;   // one per side, in the host's point order
  std::string surfaceName;
  LWID polygonType = 0;
  LWPolID polygonId = 0;
};

// Filled by the scans of one run and emptied at its end.
extern std::vector<PolygonRecord> selectedPolygons;
extern std::vector<Vector3> selectedPointPositions;

// Fills selectedPolygons from the selected polygons of the primary layer of
// the current mesh edit. Returns 0.
int scanSelectedPolygons();

// Fills selectedPointPositions with the distinct positions of the selected
// points of the primary layer. Returns 0.
int scanSelectedPoints();

// Removes the first repeated pair of consecutive sides (two edges) from the
// record; returns 1 when it removed them, else 0.
int removeRepeatedSegment(PolygonRecord *polygon);
