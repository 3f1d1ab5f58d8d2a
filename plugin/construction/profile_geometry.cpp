// The geometry of one profile step at a vertex, shared by both bevel paths.
#include "construction/profile_geometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "analysis/analysis_run.h"
#include "analysis/polygon_records.h"
#include "analysis/position_keys.h"
#include "analysis/vector_math.h"

namespace edgewright {

namespace {

constexpr double kPi = 3.141592654;
constexpr double kPinchAngleLimit = 0.0001;
constexpr double kOutlineSineLimit = 0.0001;
constexpr double kSoloHalfAngleLimit = 0.000001;
constexpr double kShiftCosineLimit = 0.00001;

// Up to this many selected points are searched one by one.
constexpr size_t kShortList = 16;

bool isEven(int draw) { return draw % 2 == 0; }

// A permuted congruential generator (PCG32): a 64-bit state stepped by a
// multiply and an add, its output a rotated xorshift of the state.
uint64_t generatorState = 0x853C49E6748FEA9BULL;
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

uint32_t nextOutput() {
  const uint64_t old = generatorState;
  generatorState = old * kMultiplier + kIncrement;
  const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

double variation(double amplitude, int sign) {
  return std::fabs((nextVariationDraw() % 20) * amplitude * 0.05) * sign;
}

// d / sine, coordinate by coordinate: dividing, not multiplying by 1 / sine,
// which differs in the last bit, so that every rule gives the same bits for
// the same vertex.
Vector3 overSine(const Vector3 &d, double sine) {
  return Vector3(d.x / sine, d.y / sine, d.z / sine);
}

// The sine of half the vertex angle that the solo rule divides by.
double soloCornerSine(const Vector3 &ePrev, const Vector3 &eNext) {
  return std::sin(std::max(angleBetween(ePrev, eNext) / 2.0, kSoloHalfAngleLimit));
}

// The inset and shift part of a step, before the "Outer" correction.
Vector3 stepOffset(const StepVariation &variation, const Vector3 &w, const Vector3 &s, int k) {
  return add(scale(s, stepShift(variation, k)), scale(w, stepInset(variation, k)));
}

}  // namespace

void seedStepVariation(uint64_t seed) {
  generatorState = 0;
  nextOutput();
  generatorState += seed;
  nextOutput();
}

int nextVariationDraw() { return static_cast<int>(nextOutput() >> 17); }

uint64_t variationGeneratorState() { return generatorState; }

void restoreVariationGenerator(uint64_t state) { generatorState = state; }

bool stepVariationDraws() { return runParameters.insetVar != 0.0 || runParameters.shiftVar != 0.0; }

void drawStepVariation(StepVariation *tables) {
  double *insetVariation = tables->inset;
  double *shiftVariation = tables->shift;
  int &filledEntries = tables->filledEntries;
  const bool inset = runParameters.insetVar != 0.0, shift = runParameters.shiftVar != 0.0;
  const int steps =
      !inset && !shift ? 0 : std::clamp(runParameters.pointCount, 0, kMaxProfilePoints);
  for (int i = 0; i < steps; ++i) {
    int insetSign = isEven(nextVariationDraw()) ? 1 : -1;
    int shiftSign = isEven(nextVariationDraw()) ? 1 : -1;
    if (insetSign < 0 && shiftSign < 0) {
      if (isEven(nextVariationDraw())) {
        shiftSign = 1;
      } else {
        insetSign = 1;
      }
    }
    insetVariation[i] = inset ? variation(runParameters.insetVar, insetSign) : 0.0;
    shiftVariation[i] = shift ? variation(runParameters.shiftVar, shiftSign) : 0.0;
  }
  // The rest is zero; only what an earlier refill wrote needs clearing.
  if (filledEntries > steps) {
    std::fill(insetVariation + steps, insetVariation + filledEntries, 0.0);
    std::fill(shiftVariation + steps, shiftVariation + filledEntries, 0.0);
  }
  filledEntries = steps;
}

double stepInset(const StepVariation &variation, int k) {
  assert(k >= 0 && k < kMaxProfilePoints);
  return runParameters.insets[k] + variation.inset[k];
}

double stepShift(const StepVariation &variation, int k) {
  assert(k >= 0 && k < kMaxProfilePoints);
  return runParameters.shifts[k] + variation.shift[k];
}

bool isSelectedPoint(AnalysisRun &analysis, const Vector3 &p, const SelectedPointIndex *index) {
  if (runParameters.esp == 0) return false;
  if (index != nullptr && analysis.selectedPointPositions.size() > kShortList &&
      analysis.selectedPointPositions.size() == index->count &&
      analysis.selectedPointPositions.data() == index->points)
    return index->keys.find(p) != PositionKeys::kNone;
  for (const Vector3 &selected : analysis.selectedPointPositions)
    if (samePosition(selected, p)) return true;
  return false;
}

void indexSelectedPoints(AnalysisRun &analysis, SelectedPointIndex *index) {
  index->keys.clear();
  index->count = 0;
  index->points = nullptr;
  if (analysis.selectedPointPositions.size() <= kShortList) return;
  index->keys.reserve(analysis.selectedPointPositions.size());
  for (const Vector3 &p : analysis.selectedPointPositions) index->keys.add(p);
  index->count = analysis.selectedPointPositions.size();
  index->points = analysis.selectedPointPositions.data();
}

Vector3 cornerDirection(const Vector3 &n, const Vector3 &ePrev, const Vector3 &eNext) {
  return normalize(add(normalize(cross(n, eNext)), normalize(cross(ePrev, n))));
}

double soloCornerFactor(const Vector3 &ePrev, const Vector3 &eNext) {
  return 1.0 / soloCornerSine(ePrev, eNext);
}

Vector3 pinchPointInPlane(const Vector3 &d, const Vector3 &ePrev) {
  double thetaD = angleBetween(ePrev, d);
  if (thetaD < kPinchAngleLimit || std::fabs(thetaD - kPi) < kPinchAngleLimit)
    thetaD = kPinchAngleLimit;
  return overSine(d, std::sin(thetaD));
}

Vector3 outlineCornerInPlane(const Vector3 &d, const Vector3 &ePrev) {
  const double sine = std::sin(angleBetween(ePrev, d));
  if (sine < kOutlineSineLimit) return d;
  return overSine(d, sine);
}

Vector3 soloInPlane(const Vector3 &d, const Vector3 &ePrev, const Vector3 &eNext) {
  return overSine(d, soloCornerSine(ePrev, eNext));
}

Vector3 selectedPointSlide(AnalysisRun &analysis, const Vector3 &v, const Vector3 &p,
                           const Vector3 &q, double epsilon, const SelectedPointIndex *index) {
  const bool previousSelected = isSelectedPoint(analysis, p, index),
             nextSelected = isSelectedPoint(analysis, q, index);
  if (previousSelected == nextSelected) return Vector3(0.0, 0.0, 0.0);
  const Vector3 toward = normalize(subtract(nextSelected ? q : p, v));
  const Vector3 other = normalize(subtract(nextSelected ? p : q, v));
  const double theta = angleBetween(toward, other);
  if (theta < epsilon || std::fabs(theta - kPi) < epsilon) return Vector3(0.0, 0.0, 0.0);
  return overSine(toward, std::sin(theta));
}

ShiftDirection scaleToFaceNormal(const Vector3 &n, const Vector3 &faceNormal) {
  double c = std::fabs(n.dot(faceNormal));
  if (c < kShiftCosineLimit) c = 1.0;
  const double factor = 1.0 / c;
  return ShiftDirection{scale(n, factor), factor};
}

Vector3 stepPosition(const StepVariation &variation, const Vector3 &v, const Vector3 &w,
                     const Vector3 &s, int k) {
  const Vector3 offset = stepOffset(variation, w, s, k);
  if (runParameters.edges == 0) return add(v, offset);
  // The "Outer" last step is the source position itself, exactly: the face
  // is found again by it, and (v + o) - o need not give v back.
  const int last = runParameters.pointCount - 1;
  if (k == last) return v;
  return subtract(add(v, offset), stepOffset(variation, w, s, last));
}

}  // namespace edgewright
