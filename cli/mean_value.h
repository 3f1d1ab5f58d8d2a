// Mean value coordinates: the weights of a polygon's corners at a place in
// its plane, with which values given at the corners are interpolated.
#pragma once

#include <vector>

#include "host/formats/obj_mesh.h"

namespace ewcli {

// The plane of a polygon, as two unit directions in it about a point of it.
struct PolygonPlane {
  ewhost::formats::ObjPosition origin{};
  ewhost::formats::ObjPosition u{}, v{};
  ewhost::formats::ObjPosition normal{};  // unit, right-handed about the corners' order
};

// The plane of the corners by the host's Newell normal; false when they
// enclose no area.
bool polygonPlane(const ewhost::formats::ObjPosition *corners, int count, PolygonPlane *plane);

// The weights of the corners at x, taken to the plane along its normal: they
// sum to 1, and for every affine map f, the sum of w_i f(corner i) is f(x)
// (to rounding), inside the polygon and outside it, for convex and concave
// polygons alike. At a corner its own weight is 1 and the others 0, on a
// side only its two ends weigh, so values at the corners are reproduced and
// a side is interpolated along itself alone. Corners repeated in a row count
// once. *weights gets count entries. Returns the corner x lies on, or -1.
int meanValueWeights(const ewhost::formats::ObjPosition *corners, int count,
                     const PolygonPlane &plane, const ewhost::formats::ObjPosition &x,
                     std::vector<double> *weights);

}  // namespace ewcli
