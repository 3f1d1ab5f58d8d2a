// Unit vectors, the cross product, scaling and the angle between two vectors.
#pragma once

#include <cmath>

#include "analysis/vector3.h"

namespace edgewright {

// Whether all three coordinates are finite numbers.
inline bool isFinitePosition(const Vector3 &p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// v * factor, coordinate by coordinate.
inline Vector3 scale(const Vector3 &v, double factor) {
  return Vector3(v.x * factor, v.y * factor, v.z * factor);
}

// a x b = (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
inline Vector3 cross(const Vector3 &a, const Vector3 &b) {
  return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// sqrt(z^2 + y^2 + x^2), the squares summed z first.
inline double vectorLength(const Vector3 &v) {
  return std::sqrt(v.z * v.z + v.y * v.y + v.x * v.x);
}

// The unit vector of v; (0, 0, 0) when v has length 0 (or its length is not a
// number).
inline Vector3 normalize(const Vector3 &v) {
  const double length = vectorLength(v);
  if (!(length > 0.0)) return Vector3(0.0, 0.0, 0.0);
  return Vector3(v.x / length, v.y / length, v.z / length);
}

// The unsigned angle between a and b in [0, pi]; 0 when either has length 0.
// Below a right angle it is taken from the sine, which is the more precise
// of the two there.
double angleBetween(const Vector3 &a, const Vector3 &b);

}  // namespace edgewright
