// Arithmetic of Vector3.
#include "support/reference_bevel/analysis/vector3.h"

namespace edgewright::reference {

Vector3 add(const Vector3 &a, const Vector3 &b) {
  Vector3 result(a.x + b.x, a.y + b.y, a.z + b.z);
  return result;
}

Vector3 subtract(const Vector3 &a, const Vector3 &b) {
  Vector3 result(a.x - b.x, a.y - b.y, a.z - b.z);
  return result;
}

// The sum is complete before out is written, so out may point at either operand.
int Vector3::add(const Vector3 &b, Vector3 *out) const {
  *out = edgewright::reference::add(*this, b);
  return 0;
}

int Vector3::subtract(const Vector3 &b, Vector3 *out) const {
  *out = edgewright::reference::subtract(*this, b);
  return 0;
}

// Adding y and z first affects rounding: (1e16, -1e16, 1) with (1, 1, 1) gives 0, where left to
// right gives 1.
double Vector3::dot(const Vector3 &b) const { return x * b.x + (y * b.y + z * b.z); }

}  // namespace edgewright::reference
