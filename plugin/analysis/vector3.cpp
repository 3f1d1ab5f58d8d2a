// Arithmetic of Vector3.
#include "analysis/vector3.h"

namespace edgewright {

// The call is qualified because plain add would find this member.
int Vector3::add(const Vector3 &b, Vector3 *out) const {
  *out = edgewright::add(*this, b);
  return 0;
}

// The full difference is computed before out is written, so aliasing works.
int Vector3::subtract(const Vector3 &b, Vector3 *out) const {
  *out = edgewright::subtract(*this, b);
  return 0;
}

}  // namespace edgewright
