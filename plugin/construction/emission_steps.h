// The steps both bevel paths share when they write into the mesh: the checks
// of the profile and of the step positions, the switch from the first mesh
// edit to the second, the last-step rescan, the adding of polygons on the
// run's surfaces and the removal of the points no polygon uses any more.
// The steps that remember anything across the two edits are handed the
// emission's state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/polygon_records.h"
#include "construction/emission_state.h"
#include "host_link/host_access.h"
#include "host_link/id_set.h"
#include "settings/bevel_settings.h"

namespace edgewright {

struct AnalysisRun;

// Whether runParameters hold a profile of at least one point.
bool hasProfile();

// Shows the "Edgewright Warning" that an empty profile builds nothing.
void warnEmptyProfile();

// Whether a step of the profile moves a point: an inset or a shift of one of
// its pointCount steps that is not 0, or a variation amplitude that is not 0.
bool profileMovesPoints();

// Whether every step position of every vertex is a finite position.
bool stepPositionsAreFinite(AnalysisRun &analysis);

// The selection mode of the close of the first mesh edit, which holds the
// side polygons: 1 for neither flag, 9 for "Bevels" only, 0 for "Faces" only,
// 8 for both.
int firstSelectionMode(const RunParameters &run);

// Closes the first mesh edit with firstSelectionMode and opens the second
// (OPSEL_USER) in a new cell. When the host opens none, shows an
// "Edgewright Error" and returns false, with no edit left open.
bool switchToSecondEdit(EmissionState &emission);

// Adds a point at the position in the current edit; returns its ID.
LWPntID addPointAt(const Vector3 &position);

// Whether the host keeps data of its own on the mesh and is told where
// every new point and polygon comes from.
inline bool reportsOrigins() { return currentRun.origins != nullptr; }

// Tells the host that the point (when not 0) was computed from the source
// polygon at the place in its plane, before the shift; does nothing when the
// host is not told.
void reportPointOrigin(LWPntID id, const PolygonRecord &source, const Vector3 &place);

// The place in a polygon's plane of a position computed from its point v:
// the position with its offset along the polygon's unit normal taken off.
Vector3 placeInPlane(const Vector3 &position, const Vector3 &v, const Vector3 &normal);

// The same in the first edit: also notes the ID (when not 0) as added.
LWPntID addStepPoint(EmissionState &emission, const Vector3 &position);

// Removes the point in the first edit unless it removed it already, and
// notes it as removed; returns whether it called the host.
bool removeFirstEditPoint(EmissionState &emission, LWPntID id);

// Refreshes entry c - 1 of every vertex with c step positions from the points
// of the primary layer of the current (second) edit. The IDs the first edit
// handed out are unknown here: the points it added are the last the scan
// reports, in the order they were added, so an entry holding the k-th of them
// takes the k-th of those, where that point lies at the last step's position.
// An entry holding a point that still exists there keeps it. Any other entry
// is left open: settleOpenLastSteps gives it the last point reported at the
// last step's position, if there is one, unless the caller gave the vertex
// its last point itself in between (settleLastStepOf). Points at the same
// place thus stay apart: each face finds the very points its side polygons
// use. When firstEditPointIds lists the vertices of more than one step, only
// those are checked here: the caller checks each other vertex with
// checkLastStepOf unless it gives it its point.
void rescanLastStepPoints(AnalysisRun &analysis, EmissionState &emission);

// The parts of the rescan: the scan of the layer's points, which every check
// reads until settleOpenLastSteps, and the check of the vertex with number v
// (counting every vertex of selectedPolygons in list order).
void scanSecondEditPoints(EmissionState &emission);
void checkLastStepOf(EmissionState &emission, uint32_t v, VertexRecord *vertex);
// The same check for a vertex whose last point and last step position are
// held elsewhere: *lastPoint is its entry c - 1.
void checkLastStep(EmissionState &emission, uint32_t v, LWPntID *lastPoint,
                   const Vector3 &lastStep);

// Vertex v has got its last point from the caller: it is not checked, and
// it is not left open.
void settleLastStepOf(EmissionState &emission, uint32_t v);
bool lastStepSettled(const EmissionState &emission, uint32_t v);
// Whether a check left a vertex open.
bool anyLastStepOpen(const EmissionState &emission);

// Gives every vertex the rescan left open the last point of the layer (as it
// was when the second edit began) at its last step's position, if there is
// one; one scan of the layer's points when any vertex is open. Ends the
// rescan.
void settleOpenLastSteps(AnalysisRun &analysis, EmissionState &emission);

// The same for vertices whose last points and last steps are held
// elsewhere: forEachOpen calls its visit, twice, with the last step, the
// source point and the last point's entry of every open vertex, in list
// order.
using OpenLastStepVisit =
    std::function<void(const Vector3 &lastStep, LWPntID source, LWPntID *lastPoint)>;
using ForEachOpenLastStep = std::function<void(const OpenLastStepVisit &visit)>;
void settleOpenLastSteps(EmissionState &emission, const ForEachOpenLastStep &forEachOpen);

// The emission names the source point of every vertex in list order, or at
// least of every vertex whose source point may lose its polygons:
// removeAbandonedPoints looks at those that may have.
void noteSourcePoint(EmissionState &emission, LWPntID source);

// Once every source point was named: when removeAbandonedPoints can find no
// point to look at, the points of the polygons added from now on are not
// noted.
void noteAddedPolygonsOnlyWhenNeeded(EmissionState &emission);

// The surface of the side polygons (faces) made from a source polygon: the
// run's choice, or the polygon's own when the choice is empty.
const std::string &sideSurfaceOf(const PolygonRecord &polygon);
const std::string &faceSurfaceOf(const PolygonRecord &polygon);

// Adds a polygon of the source polygon's type on the points, in the current
// edit, when none of the IDs is 0: a point named twice in a row is named
// once, and a polygon left with fewer than three points is not added.
// Returns the host's ID of the new polygon: 0 when it was not asked for or
// the host refused it. The host is told that the polygon is the source's
// face or one of its sides (kind: EWORIGIN_FACE or EWORIGIN_SIDE).
LWPolID addPolygonOn(EmissionState &emission, const PolygonRecord &source,
                     const std::string &surface, const LWPntID *points, size_t count, int kind);

// Whether the point exists in the current edit at exactly that position.
bool pointSitsAt(LWPntID id, const Vector3 &position);

// The last step of the second edit: removes every point that the scan found
// under a beveled polygon (as noteSourcePoint named them), or that the first
// edit added, and that no polygon stands on any more, neither one of the
// layer nor one added in this edit. Points that were unused before the run
// are not looked at.
void removeAbandonedPoints(EmissionState &emission);

}  // namespace edgewright
