// The "Group" bevel: connected selected polygons beveled as one piece.
#pragma once

#include <cstdint>

// The next fan number of a pinch point; the command run sets it to 1 at the
// start of every run.
extern int32_t nextVertexNumber;

// Computes the step positions of every vertex of the selection.
void buildGroupBevel();

// Writes the computed bevel into the mesh over two mesh edits; leaves the
// second edit open in the current cell for the command run to close.
void emitGroupBevel();
