// The "Solo" bevel: every selected polygon beveled by itself, with its own
// new points, side quads along all its edges and its face on the last step.
#pragma once

#include "construction/emission_state.h"

namespace edgewright {

// Fills stepPositions (pointCount entries) and one 0 in pointIds per entry for
// every vertex, polygon by polygon; each polygon draws its own variation.
// With an empty profile it shows a warning and leaves everything as it is.
void buildSoloBevel();

// Writes the computed bevel, with the emission's state of its own from start
// to end: in the first mesh edit the new points, the
// removal of the source polygons and the side quads; the edit is closed and a
// second opened for the faces, which the command run closes. When the host
// opens no second edit it shows an error and stops, leaving no edit open.
// Does nothing with an empty profile.
void emitSoloBevel();

// Adds the side quads of edge j of polygon i, which runs from vertex j to
// vertex jNext.
void addSoloSides(EmissionState &emission, int i, int j, int jNext);

// Adds the face of polygon i on the last step of its vertices.
void addSoloFace(EmissionState &emission, int i);

}  // namespace edgewright
