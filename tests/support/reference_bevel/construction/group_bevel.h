// The "Group" bevel: connected selected polygons beveled as one piece. The
// computation finds each vertex's class and step positions; the emission
// writes points and polygons over two mesh edits.
#pragma once

#include <cstdint>
#include <vector>

#include "support/reference_bevel/analysis/polygon_records.h"
#include "analysis/vector3.h"
#include "support/reference_bevel/construction/vertex_ref.h"

namespace edgewright::reference {

// The next fan number of a pinch point; the command run sets it to 1 at the
// start of every run.
extern int32_t nextVertexNumber;

// Normals gathered around one vertex; empty between vertices.
extern std::vector<Vector3> normalScratch;

// Emission bookkeeping, empty between runs: source points already removed,
// and the positions and fan numbers whose points exist.
extern std::vector<LWPntID> removedPointIds;
extern std::vector<Vector3> emittedPositions;
extern std::vector<int32_t> emittedNumbers;

// ---- Computation ----------------------------------------------------------

// Classifies every vertex and fills its stepPositions (pointCount entries on
// the outline, one inside a group), one 0 in pointIds per entry, and the
// vertexNumber of pinch points. With an empty profile it shows a warning and
// leaves everything as it is.
void buildGroupBevel();

// The twin of an edge from A to B is an edge of a selected polygon from B to
// A. All searches run through the polygons in list order and each polygon's
// edges in order; the first match wins.

// Whether no edge of any selected polygon is the twin of edge j of polygon i.
bool isOutlineEdge(int i, int j);

// Whether more than two outline edges start or end at p.
bool isPinchPoint(const Vector3 &p);

// Whether p is the corner of an entry of outlineCorners.
bool isOutlineCorner(const Vector3 &p);

// Whether an edge of polygon i starts or ends at p.
bool touchesPoint(int i, const Vector3 &p);

// The outline point before (after) vertex (i, j): the walk turns around the
// vertex across shared edges into other polygons until it reaches an outline
// edge, whose far end it gives. A walk that comes back to an edge it has
// crossed stops: it gives the vertex's own position, and reachedOutline, when
// given, is set to false.
Vector3 previousOutlinePoint(int i, int j, bool *reachedOutline = nullptr);
Vector3 nextOutlinePoint(int i, int j, bool *reachedOutline = nullptr);

// Appends to normalScratch the normals of the selected polygons reached
// around vertex (i, j), walking forward and then backward across shared
// edges; each walk stops at an outline edge or at an edge it has crossed.
void fanNormals(int i, int j);

// For the first vertex of an earlier polygon at the same position whose
// previous outline point is the same (the same fan), copies its step
// positions over those of (i, j) and returns its vertexNumber; 0 when there
// is none.
int32_t findSameFanVertex(int i, int j);

// ---- Emission -------------------------------------------------------------

// Writes the computed bevel: in the first mesh edit the interior source
// points go, the outline columns and side quads come and the source polygons
// go; the edit is closed and a second opened for the interior points and the
// faces, which the command run closes. When the host opens no second edit it
// shows an error and stops, leaving no edit open. Does nothing with an empty
// profile.
void emitGroupBevel();

// Whether the points for this vertex's position and vertexNumber already
// exist; records them as existing when not.
bool isAlreadyEmitted(int i, int j);

// The vertex whose points the far end of edge j of polygon i uses: the first
// at that position with the vertexNumber of vertex (i, j + 1); (i, j) itself
// when there is none.
VertexRef endVertex(int i, int j);

// Adds the side quads of every outline edge and removes the source polygons.
void addGroupSides();

// Adds one face per source polygon on the last step of its vertices.
void addGroupFaces();

}  // namespace edgewright::reference
