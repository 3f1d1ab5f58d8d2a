// The steps both bevel paths share when they write into the mesh: the
// empty-profile check, the switch from the first mesh edit to the second, the
// last-step rescan and the adding of polygons on the run's surfaces.
#pragma once

#include <string>
#include <vector>

#include "analysis/polygon_records.h"
#include "settings/bevel_settings.h"

// Whether runParameters hold a profile of at least one point.
bool hasProfile();

// Shows the "Edgewright Warning" that an empty profile builds nothing.
void warnEmptyProfile();

// The selection mode of the close of the first mesh edit, which holds the
// side polygons: 1 for neither flag, 9 for "Bevels" only, 0 for "Faces" only,
// 8 for both.
int firstSelectionMode(const RunParameters &run);

// Closes the first mesh edit with firstSelectionMode and opens the second
// (OPSEL_USER) in a new cell. When the host opens none, shows an
// "Edgewright Error" and returns false, with no edit left open.
bool switchToSecondEdit();

// For every point of the primary layer of the current edit, in the host's
// order, and every vertex with c step positions whose last one is exactly at
// the point: entry c - 1 of its pointIds becomes the point's ID. The last
// point reported at a position wins.
void rescanLastStepPoints();

// The surface of the side polygons (faces) made from a source polygon: the
// run's choice, or the polygon's own when the choice is empty.
const std::string &sideSurfaceOf(const PolygonRecord &polygon);
const std::string &faceSurfaceOf(const PolygonRecord &polygon);

// Adds a polygon of the source polygon's type on the points, in the current
// edit, when none of the IDs is 0; returns whether it was asked for.
bool addPolygonOn(const PolygonRecord &source, const std::string &surface,
                  const std::vector<LWPntID> &points);
