// The plug-in's own copy of the selected polygons, and the selected points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/reference_bevel/analysis/position_list.h"
#include "analysis/vector3.h"
#include "modeler_host.h"

namespace edgewright::reference {

// One end of one polygon side.
struct VertexRecord {
  Vector3 position;
  // One position per profile step, filled by the construction.
  PositionList stepPositions;
  // After the scan: the source point's ID for a start vertex, 0 for an end
  // vertex; the construction appends the IDs of the points it creates.
  std::vector<LWPntID> pointIds;
};

// How the group path treats the start vertex of an edge.
enum class VertexClass : uint8_t {
  kUnclassified,   // the group path has not looked at it
  kInterior,       // inside a group: one step position, its source point replaced
  kOutlineCorner,  // on the outline: one column of points shared by all polygons there
  kPinchPoint,     // where outlines touch: one column per fan of polygons
};

// One side of a selected polygon, from point j to point j + 1.
struct EdgeRecord {
  VertexRecord start;
  VertexRecord end;
  int32_t shareCount = 0;    // sides of the selection joining the same two positions
  int32_t vertexNumber = 0;  // fan number of a pinch point, set by the group path
  // The ID of the start vertex's point as the scan found it; the
  // construction may give the vertex another point, but never changes this.
  LWPntID sourcePoint = 0;
  // Set by the group path for the start vertex.
  VertexClass vertexClass = VertexClass::kUnclassified;
  // A pinch-point vertex in a fan of selected polygons that closes around it:
  // no outline side meets its column, so only its last step is needed.
  bool fanClosed = false;
};

// One selected polygon.
struct PolygonRecord {
  Vector3 normal;                 // unit normal, or (0, 0, 0)
  std::vector<EdgeRecord> edges;  // one per side, in the host's point order
  std::string surfaceName;
  LWID polygonType = 0;
  LWPolID polygonId = 0;
};

// Filled by the scans of one run and emptied at its end.
extern std::vector<PolygonRecord> selectedPolygons;
extern std::vector<Vector3> selectedPointPositions;

// Fills selectedPolygons from the selected polygons of the primary layer of
// the current mesh edit, in the host's order; a polygon without points, or on
// a point the host does not know, adds nothing. Returns 0.
int scanSelectedPolygons();

// The number of selected polygons that leaveOutShapelessPolygons took out
// of the run; 0 between runs.
extern int leftOutPolygonCount;

// Takes out of selectedPolygons, keeping the order of the rest, every polygon
// without a shape to bevel: one whose points lie at fewer than three distinct
// positions, or whose normal is zero (all points on a line). They are not
// beveled and stay in the mesh as they are. Sets leftOutPolygonCount and
// returns it. Runs after the scan, before the analysis.
int leaveOutShapelessPolygons();

// Fills selectedPointPositions with the distinct positions of the selected
// points of the primary layer. Returns 0.
int scanSelectedPoints();

// Removes the first repeated pair of consecutive start positions: for the
// smallest p, then the smallest q > p, with P(p) P(p + 1) equal to P(q)
// P(q + 1) (q + 1 below the edge count, so the closing pair is never
// compared), edges q and q + 1 go. Returns 1 when it removed two edges, else 0.
int removeRepeatedSegment(PolygonRecord *polygon);

}  // namespace edgewright::reference
