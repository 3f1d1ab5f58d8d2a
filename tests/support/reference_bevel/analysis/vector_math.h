// Unit vectors, the cross product, scaling and the angle between two vectors.
#pragma once

#include "support/reference_bevel/analysis/vector3.h"

namespace edgewright::reference {

// v * factor, coordinate by coordinate.
Vector3 scale(const Vector3 &v, double factor);

// a x b = (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
Vector3 cross(const Vector3 &a, const Vector3 &b);

// sqrt(z^2 + y^2 + x^2), the squares summed z first.
double vectorLength(const Vector3 &v);

// The unit vector of v; (0, 0, 0) when v has length 0 (or its length is not a
// number).
Vector3 normalize(const Vector3 &v);

// The unsigned angle between a and b in [0, pi]; 0 when either has length 0.
// Below a right angle it is taken from the sine, which is the more precise
// of the two there.
double angleBetween(const Vector3 &a, const Vector3 &b);

}  // namespace edgewright::reference
