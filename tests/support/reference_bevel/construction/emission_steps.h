// The steps both bevel paths share when they write into the mesh: the checks
// of the profile and of the step positions, the switch from the first mesh
// edit to the second, the last-step rescan, the adding of polygons on the
// run's surfaces and the removal of the points no polygon uses any more.
#pragma once

#include <string>
#include <vector>

#include "support/reference_bevel/analysis/polygon_records.h"
#include "settings/bevel_settings.h"

namespace edgewright::reference {

// Whether runParameters hold a profile of at least one point.
bool hasProfile();

// Shows the "Edgewright Warning" that an empty profile builds nothing.
void warnEmptyProfile();

// Whether a step of the profile moves a point: an inset or a shift of one of
// its pointCount steps that is not 0, or a variation amplitude that is not 0.
bool profileMovesPoints();

// Whether every step position of every vertex is a finite position.
bool stepPositionsAreFinite();

// The selection mode of the close of the first mesh edit, which holds the
// side polygons: 1 for neither flag, 9 for "Bevels" only, 0 for "Faces" only,
// 8 for both.
int firstSelectionMode(const RunParameters &run);

// Closes the first mesh edit with firstSelectionMode and opens the second
// (OPSEL_USER) in a new cell. When the host opens none, shows an
// "Edgewright Error" and returns false, with no edit left open.
bool switchToSecondEdit();

// Points added in the first mesh edit, in the order they were added; the
// emission empties the list when it starts and when it ends.
extern std::vector<LWPntID> firstEditPointIds;

// Adds a point at the position in the current edit; returns its ID.
LWPntID addPointAt(const Vector3 &position);

// The same in the first edit: also appends the ID (when not 0) to
// firstEditPointIds.
LWPntID addStepPoint(const Vector3 &position);

// Refreshes entry c - 1 of every vertex with c step positions from the points
// of the primary layer of the current (second) edit. The IDs the first edit
// handed out are unknown here: the points it added are the last the scan
// reports, in the order they were added, so an entry holding the k-th of them
// takes the k-th of those, where that point lies at the last step's position.
// An entry holding a point that still exists there keeps it. Any other entry
// takes the last point reported at the last step's position, if there is one.
// Points at the same place thus stay apart: each face finds the very points
// its side polygons use.
void rescanLastStepPoints();

// The surface of the side polygons (faces) made from a source polygon: the
// run's choice, or the polygon's own when the choice is empty.
const std::string &sideSurfaceOf(const PolygonRecord &polygon);
const std::string &faceSurfaceOf(const PolygonRecord &polygon);

// Adds a polygon of the source polygon's type on the points, in the current
// edit, when none of the IDs is 0: a point named twice in a row is named
// once, and a polygon left with fewer than three points is not added.
// Returns whether it was asked for.
bool addPolygonOn(const PolygonRecord &source, const std::string &surface,
                  const std::vector<LWPntID> &points);

// Whether the point exists in the current edit at exactly that position.
bool pointSitsAt(LWPntID id, const Vector3 &position);

// The last step of the second edit: removes every point that the scan found
// under a beveled polygon, or that the first edit added, and that no polygon
// stands on any more, neither one of the layer nor one added in this edit.
// Points that were unused before the run are not looked at.
void removeAbandonedPoints();

}  // namespace edgewright::reference
