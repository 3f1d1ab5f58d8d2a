// N x N grids of unit quads, and fans round one point, built straight into
// the host's object, for the benchmarks that skip file reading.
#pragma once

#include "host/mesh_object.h"

// Adds an n x n grid of unit quads on (n + 1)^2 points to the object, row by
// row from (0, 0, 0), every quad selected on the surface "Default".
void buildSelectedGrid(ewhost::MeshObject &object, int n);

// Adds a closed fan of n triangles round (0, 0, 0) on a unit circle, every
// other triangle selected on the surface "Default": the centre is shared by
// n / 2 selected triangles that touch each other nowhere else.
void buildHalfSelectedFan(ewhost::MeshObject &object, int n);
