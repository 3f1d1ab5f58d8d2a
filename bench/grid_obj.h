// N x N grids of unit quads as OBJ text, for benchmarks and example meshes.
#pragma once

#include <cstdio>
#include <string>

// Writes an n x n grid of unit quads in the XY plane (n >= 1): the (n + 1)^2
// vertices row by row from (0, 0, 0), then the n^2 faces row by row, each
// counter-clockwise seen from +Z (normal +Z), all on the surface "Default".
// Returns false when the stream reports an error.
bool writeGridObj(std::FILE *out, int n);

// The same text as a string.
std::string gridObjText(int n);
