// Unit vectors, the cross product and the angle between two vectors.
#include "analysis/vector_math.h"

#include <algorithm>
#include <cmath>

namespace edgewright {

namespace {

// Just above pi / 2: the switch from the sine to the cosine of angleBetween.
constexpr double kRightAngle = 1.570796327;

// Rounding can put the cosine or sine of unit vectors a hair outside [-1, 1],
// where acos and asin give not-a-number; the true value is the bound.
double clampUnit(double value) { return std::clamp(value, -1.0, 1.0); }

}  // namespace

double angleBetween(const Vector3 &a, const Vector3 &b) {
  const Vector3 unitA = normalize(a), unitB = normalize(b);
  const double lengthA = vectorLength(unitA), lengthB = vectorLength(unitB);
  if (lengthA == 0.0 || lengthB == 0.0) return 0.0;
  const double lengths = lengthA * lengthB;
  const double cosine = clampUnit(unitA.dot(unitB) / lengths);
  auto bySine = [&] { return std::asin(clampUnit(vectorLength(cross(unitA, unitB)) / lengths)); };
  // Below the right angle the sine gives the angle, above it the cosine.
  // A cosine of 0 or more puts the arc cosine at pi / 2 or below, under
  // kRightAngle, so the arc cosine is then not needed to choose.
  if (cosine >= 0.0) return bySine();
  const double byCosine = std::acos(cosine);
  return byCosine < kRightAngle ? bySine() : byCosine;
}

}  // namespace edgewright
