// The three-double vector value type of all plug-in geometry.
#pragma once

namespace edgewright {

struct Vector3 {
  double x;
  double y;
  double z;

  Vector3() = default;  // uninitialised, like a plain struct
  constexpr Vector3(double xValue, double yValue, double zValue)
      : x(xValue), y(yValue), z(zValue) {}
  // Copies a host position of three doubles.
  explicit Vector3(const double *position) : x(position[0]), y(position[1]), z(position[2]) {}

  // Writes this + b into out; returns 0. out may be this or b.
  int add(const Vector3 &b, Vector3 *out) const;
  // Writes this - b into out; returns 0. out may be this or b.
  int subtract(const Vector3 &b, Vector3 *out) const;
  // this . b, summed x + (y + z) so that results match bit for bit.
  double dot(const Vector3 &b) const { return x * b.x + (y * b.y + z * b.z); }
};

// Inline, since every vertex of a bevel takes many of them.
inline Vector3 add(const Vector3 &a, const Vector3 &b) {
  return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3 subtract(const Vector3 &a, const Vector3 &b) {
  return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Exact equality of all three coordinates; positions are never compared with
// a tolerance.
inline bool samePosition(const Vector3 &a, const Vector3 &b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace edgewright
