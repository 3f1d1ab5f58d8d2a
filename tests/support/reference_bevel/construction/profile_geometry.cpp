// The geometry of one profile step at a vertex, shared by both bevel paths.
#include "support/reference_bevel/construction/profile_geometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "support/reference_bevel/analysis/polygon_records.h"
#include "analysis/vector_math.h"

namespace edgewright::reference {

double insetVariation[kMaxProfilePoints];
double shiftVariation[kMaxProfilePoints];

namespace {

constexpr double kPi = 3.141592654;

bool isEven(int draw) { return draw % 2 == 0; }

double variation(double amplitude, int sign) {
  return std::fabs((std::rand() % 20) * amplitude * 0.05) * sign;
}

// d / sine, coordinate by coordinate: dividing, not multiplying by 1 / sine,
// which differs in the last bit, so that every rule gives the same bits for
// the same vertex.
Vector3 overSine(const Vector3 &d, double sine) {
  return Vector3(d.x / sine, d.y / sine, d.z / sine);
}

// The inset and shift part of a step, before the "Outer" correction.
Vector3 stepOffset(const Vector3 &w, const Vector3 &s, int k) {
  return add(scale(s, stepShift(k)), scale(w, stepInset(k)));
}

}  // namespace

void drawStepVariation() {
  for (int i = 0; i < kMaxProfilePoints; ++i) {
    int insetSign = isEven(std::rand()) ? 1 : -1;
    int shiftSign = isEven(std::rand()) ? 1 : -1;
    if (insetSign < 0 && shiftSign < 0) {
      if (isEven(std::rand())) {
        shiftSign = 1;
      } else {
        insetSign = 1;
      }
    }
    insetVariation[i] =
        runParameters.insetVar != 0.0 ? variation(runParameters.insetVar, insetSign) : 0.0;
    shiftVariation[i] =
        runParameters.shiftVar != 0.0 ? variation(runParameters.shiftVar, shiftSign) : 0.0;
  }
}

double stepInset(int k) {
  assert(k >= 0 && k < kMaxProfilePoints);
  return runParameters.insets[k] + insetVariation[k];
}

double stepShift(int k) {
  assert(k >= 0 && k < kMaxProfilePoints);
  return runParameters.shifts[k] + shiftVariation[k];
}

bool isSelectedPoint(const Vector3 &p) {
  if (runParameters.esp == 0) return false;
  for (const Vector3 &selected : selectedPointPositions)
    if (samePosition(selected, p)) return true;
  return false;
}

Vector3 selectedPointSlide(const Vector3 &v, const Vector3 &p, const Vector3 &q, double epsilon) {
  const bool previousSelected = reference::isSelectedPoint(p),
             nextSelected = reference::isSelectedPoint(q);
  if (previousSelected == nextSelected) return Vector3(0.0, 0.0, 0.0);
  const Vector3 toward = normalize(subtract(nextSelected ? q : p, v));
  const Vector3 other = normalize(subtract(nextSelected ? p : q, v));
  const double theta = angleBetween(toward, other);
  if (theta < epsilon || std::fabs(theta - kPi) < epsilon) return Vector3(0.0, 0.0, 0.0);
  return overSine(toward, std::sin(theta));
}

Vector3 stepPosition(const Vector3 &v, const Vector3 &w, const Vector3 &s, int k) {
  const Vector3 offset = stepOffset(w, s, k);
  if (runParameters.edges == 0) return add(v, offset);
  // The "Outer" last step is the source position itself, exactly: the face
  // is found again by it, and (v + o) - o need not give v back.
  const int last = runParameters.pointCount - 1;
  if (k == last) return v;
  return subtract(add(v, offset), stepOffset(w, s, last));
}

}  // namespace edgewright::reference
