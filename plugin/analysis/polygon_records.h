// The plug-in's own copy of the selected polygons, and the selected points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_link/large_pages.h"
#include "analysis/point_id_list.h"
#include "analysis/position_list.h"
#include "analysis/record_pool.h"
#include "analysis/vector3.h"
#include "modeler_host.h"

namespace edgewright {

struct AnalysisRun;

// The start of one polygon side.
struct VertexRecord {
  Vector3 position;
  // One position per profile step, filled by the construction.
  PositionList stepPositions;
  // After the scan: the source point's ID; the construction appends the IDs
  // of the points it creates.
  PointIdList pointIds;
};

// The far end of a polygon side, point j + 1: its position is the start of
// the next side (sideEndPosition), its point ID list the single entry 0, and
// it has no step positions, so it holds no storage at all (the list is one
// shared, stateless value).
struct EndVertexRecord {
  static inline EndPointIds pointIds{};
};

// How the group path treats the start vertex of an edge.
enum class VertexClass : uint8_t {
  kUnclassified,   // the group path has not looked at it
  kInterior,       // inside a group: one step position, its source point replaced
  kOutlineCorner,  // on the outline: one column of points shared by all polygons there
  kPinchPoint,     // where outlines touch: one column per fan of polygons
};

// One side of a selected polygon, from point j to point j + 1, in 72
// bytes: a side holds only what most passes over it read. Its shareCount
// (shareCountOf in outline.h) is found from the index when asked; what the
// group path finds for its start vertex (vertexClass, vertexNumber and
// fanClosed: vertexClassAt and the like in selection_index.h) lies in
// columns of the run, the last two taken only for a selection with pinch
// points.
struct EdgeRecord {
  VertexRecord start;
  // The ID of the start vertex's point as the scan found it; the
  // construction may give the vertex another point, but never changes this.
  LWPntID sourcePoint = 0;
  // Last, where its byte fills what would be padding.
  EndVertexRecord end;
};

// The sides of one polygon, in the record pool.
using EdgeList = std::vector<EdgeRecord, RecordAllocator<EdgeRecord>>;

// The one copy of a surface name that polygon records point to: a name is
// held once for the life of the module, at a place that never moves, so a
// record costs a pointer and the scan copies no string per polygon.
const std::string *heldSurfaceName(const char *name);

// The name of a polygon on no surface.
inline const std::string kNoSurfaceName;

// One selected polygon.
struct PolygonRecord {
  Vector3 normal;  // unit normal, or (0, 0, 0)
  EdgeList edges;  // one per side, in the host's point order
  const std::string *surfaceName = &kNoSurfaceName;
  LWID polygonType = 0;
  LWPolID polygonId = 0;
};

// The far end of side j of a polygon: the start of side j + 1, of side 0
// after the last.
inline const Vector3 &sideEndPosition(const PolygonRecord &polygon, size_t j) {
  return polygon.edges[j + 1 == polygon.edges.size() ? 0 : j + 1].start.position;
}

// Fills selectedPolygons from the selected polygons of the primary layer of
// the current mesh edit, in the host's order; a polygon without points, or on
// a point the host does not know, adds nothing. Returns 0. With
// indexForGroup the start ids of the selection index are built on a helper
// thread as the scan goes (see startIndexingScan): a run expected to take
// the group path passes true, one expected to take the solo path, which
// has no use for them, false.
int scanSelectedPolygons(AnalysisRun &analysis, bool indexForGroup = true);

// The largest coordinate magnitude for which a polygon's area (a sum of
// products of coordinates) is sure to be a finite number.
constexpr double kLargestAreaCoordinate = 1e150;

// Takes out of selectedPolygons, keeping the order of the rest, every polygon
// without a shape to bevel: one whose points lie at fewer than three distinct
// positions, or whose normal is zero (all points on a line). They are not
// beveled and stay in the mesh as they are. Sets leftOutPolygonCount and
// leftOutTooLargeCount and returns the first. Runs after the scan, before the analysis.
int leaveOutShapelessPolygons(AnalysisRun &analysis);

// Fills selectedPointPositions with the distinct positions of the selected
// points of the primary layer. Returns 0.
int scanSelectedPoints(AnalysisRun &analysis);

// Removes the first repeated pair of consecutive start positions: for the
// smallest p, then the smallest q > p, with P(p) P(p + 1) equal to P(q)
// P(q + 1) (q + 1 below the edge count, so the closing pair is never
// compared), edges q and q + 1 go. Returns 1 when it removed two edges, else 0.
int removeRepeatedSegment(PolygonRecord *polygon);

}  // namespace edgewright
