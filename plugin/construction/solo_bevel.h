// The "Solo" bevel: every selected polygon beveled by itself.
#pragma once

// Computes the step positions of every vertex, polygon by polygon.
void buildSoloBevel();

// Writes the computed bevel into the mesh over two mesh edits; leaves the
// second edit open in the current cell for the command run to close.
void emitSoloBevel();
