// The "Group" bevel: connected selected polygons beveled as one piece. The
// computation finds each vertex's class and step positions; the emission
// writes points and polygons over two mesh edits.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "analysis/polygon_records.h"
#include "analysis/vector3.h"
#include "construction/construction_run.h"
#include "construction/emission_state.h"
#include "construction/vertex_ref.h"
#include "construction/walk_memory.h"

namespace edgewright {

// The shift direction the computation gave outline vertex (i, j), while the
// selection index stands; (0, 0, 0) when none was kept.
Vector3 keptShiftDirectionOf(AnalysisRun &analysis, const KeptShifts &kept, int i, int j);

// ---- Computation ----------------------------------------------------------

// Classifies every vertex and fills its stepPositions (pointCount entries on
// the outline, one inside a group), one 0 in pointIds per entry, and the
// vertexNumber of pinch points. With an empty profile it shows a warning and
// leaves everything as it is. Fan numbers are taken from the run's next on.
void buildGroupBevel(AnalysisRun &analysis, ConstructionRun &run);

// The twin of an edge from A to B is an edge of a selected polygon from B to
// A. All searches run through the polygons in list order and each polygon's
// edges in order; the first match wins.

// Whether no edge of any selected polygon is the twin of edge j of polygon i.
bool isOutlineEdge(AnalysisRun &analysis, int i, int j);

// Whether side g (numbered as in selectionIndex) is an outline edge.
bool isOutlineSide(AnalysisRun &analysis, int32_t g);

// Whether more than two outline edges start or end at p; the same for the
// position id of selectionIndex (none for kNone).
bool isPinchPoint(AnalysisRun &analysis, const Vector3 &p);
bool isPinchPointAt(AnalysisRun &analysis, int32_t id);

// Answers isOutlineEdge for every side of the selection index at once, on
// several threads, so that later questions only read the answers; nothing
// to do after analyseSelection, which finds them with the share counts.
void findOutlineSides(AnalysisRun &analysis);

// Answers isPinchPointAt for every position id of the selection index at
// once, so that later questions only read the answers: from the outline
// sides when findOutlineSides has found them, else on several threads.
void findPinchPoints(AnalysisRun &analysis);

// Whether p is the corner of an entry of outlineCorners.
bool isOutlineCorner(AnalysisRun &analysis, const Vector3 &p);

// Whether an edge of polygon i starts or ends at p.
bool touchesPoint(AnalysisRun &analysis, int i, const Vector3 &p);

// The outline point before (after) vertex (i, j): the walk turns around the
// vertex across shared edges into other polygons until it reaches an outline
// edge, whose far end it gives. A walk that comes back to an edge it has
// crossed stops: it gives the vertex's own position, and reachedOutline, when
// given, is set to false.
// Given a memory, the walks of previousOutlinePoint, nextOutlinePoint,
// fanNormals and findSameFanVertex remember where they went in it, so that
// many walks round one point cost about as much as one.
Vector3 previousOutlinePoint(AnalysisRun &analysis, int i, int j, bool *reachedOutline = nullptr,
                             WalkMemory *memory = nullptr);
Vector3 nextOutlinePoint(AnalysisRun &analysis, int i, int j, bool *reachedOutline = nullptr,
                         WalkMemory *memory = nullptr);

// Appends to normals the normals of the selected polygons reached
// around vertex (i, j), walking forward and then backward across shared
// edges; each walk stops at an outline edge or at an edge it has crossed.
void fanNormals(AnalysisRun &analysis, int i, int j, std::vector<Vector3> *normals,
                WalkMemory *memory = nullptr);

// For the first vertex of an earlier polygon at the same position whose
// previous outline point is the same (the same fan), copies its step
// positions over those of (i, j) and returns its vertexNumber; 0 when there
// is none.
int32_t findSameFanVertex(AnalysisRun &analysis, int i, int j);
// The same with previousOutlinePoint(i, j) given.
// Given kept shifts, the vertex also takes the earlier one's kept shift.
int32_t findSameFanVertex(AnalysisRun &analysis, int i, int j, const Vector3 &previous,
                          WalkMemory *memory = nullptr, KeptShifts *kept = nullptr);

// ---- Emission -------------------------------------------------------------

// Writes the computed bevel, with the emission's state of its own from start
// to end: in the first mesh edit the interior source
// points go, the outline columns and side quads come and the source polygons
// go; the edit is closed and a second opened for the interior points and the
// faces, which the command run closes. When the host opens no second edit it
// shows an error and stops, leaving no edit open. Does nothing with an empty
// profile.
void emitGroupBevel(AnalysisRun &analysis, ConstructionRun &run);

// Whether the points for this vertex's position and vertexNumber already
// exist; records them as existing when not.
bool isAlreadyEmitted(AnalysisRun &analysis, EmissionState &emission, int i, int j);

// The vertex whose points the far end of edge j of polygon i uses: the first
// at that position with the vertexNumber of vertex (i, j + 1); (i, j) itself
// when there is none.
VertexRef endVertex(AnalysisRun &analysis, EmissionState &emission, int i, int j);

// Adds the side quads of every outline edge and removes the source polygons.
void addGroupSides(AnalysisRun &analysis, EmissionState &emission);

// Adds one face per source polygon on the last step of its vertices.
void addGroupFaces(AnalysisRun &analysis, EmissionState &emission);

}  // namespace edgewright
