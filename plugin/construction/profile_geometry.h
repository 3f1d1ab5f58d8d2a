// The geometry of one profile step at a vertex, shared by both bevel paths:
// the step variation, the selected-point test, the in-plane vector of a vertex
// with its stretch factors, the shift direction and the step position.
#pragma once

#include <cstdint>

#include "analysis/position_keys.h"
#include "analysis/vector3.h"
#include "settings/bevel_settings.h"

namespace edgewright {

struct AnalysisRun;

// Random offsets added to the inset and the shift of step k, which one
// computation draws and keeps for the steps it places; all 255 entries are
// written by every refill.
struct StepVariation {
  double inset[kMaxProfilePoints] = {};
  double shift[kMaxProfilePoints] = {};
  // Entries below this count may hold values other than zero.
  int filledEntries = 0;
};

// Refills both tables from the module's generator. Nothing is drawn when
// both amplitudes are zero: the tables are all zero then. Otherwise, for each
// step of the profile (entries from pointCount on are zero), in this order:
// one draw for the sign of the inset variation, one for the sign of the shift
// variation, one more when both came out negative (the two are never both
// negative), then one draw for each amplitude that is not zero. A value is
// (draw mod 20) * 0.05 times the amplitude's magnitude, with its sign.
void drawStepVariation(StepVariation *variation);

// Whether drawStepVariation draws anything: not when both amplitudes are 0.
bool stepVariationDraws();

// Seeds the generator of drawStepVariation; start-up seeds it with the time
// in seconds, and a host that serves a seed has each run seeded with it.
void seedStepVariation(uint64_t seed);

// The generator's next draw, 0 to 32767.
int nextVariationDraw();

// The generator's state, and setting it back to one read before, so that a
// computation made twice draws the same numbers both times.
uint64_t variationGeneratorState();
void restoreVariationGenerator(uint64_t state);

// a_k and b_k: the inset and the shift of step k of runParameters, with the
// step's variation.
double stepInset(const StepVariation &variation, int k);
double stepShift(const StepVariation &variation, int k);

// An index of selectedPointPositions as they were when it was made, which
// one computation keeps for its questions.
struct SelectedPointIndex {
  PositionKeys keys;
  size_t count = 0;
  const Vector3 *points = nullptr;
};

// Whether "ESP" is on and p is one of selectedPointPositions. A short list
// is searched as it is, a long one through the index, when given, while the
// list keeps the size it had.
bool isSelectedPoint(AnalysisRun &analysis, const Vector3 &p,
                     const SelectedPointIndex *index = nullptr);

// Indexes selectedPointPositions as they are now for isSelectedPoint; the
// construction calls it once the point scan is done.
void indexSelectedPoints(AnalysisRun &analysis, SelectedPointIndex *index);

// The in-plane unit direction that bisects a vertex with normal n and unit
// edge directions ePrev, eNext: normalize(normalize(n x eNext) +
// normalize(ePrev x n)). It points into a polygon that runs counter-clockwise
// about n; it is (0, 0, 0) at a fold-back vertex (ePrev = eNext).
Vector3 cornerDirection(const Vector3 &n, const Vector3 &ePrev, const Vector3 &eNext);

// 1 / sin(max(angleBetween(ePrev, eNext) / 2, 0.000001)).
double soloCornerFactor(const Vector3 &ePrev, const Vector3 &eNext);

// In-plane vectors w of a vertex that is not a selected point, from its
// direction d and previous edge direction ePrev; with thetaD the angle between
// the two, d / sin(thetaD) puts the step one unit (times its inset) from both
// edge lines.
// At pinch points thetaD is held at 0.0001 when it comes within 0.0001 of
// 0 or pi.
Vector3 pinchPointInPlane(const Vector3 &d, const Vector3 &ePrev);
// At other outline vertices w is d itself where sin(thetaD) is below 0.0001.
Vector3 outlineCornerInPlane(const Vector3 &d, const Vector3 &ePrev);
// In the solo path w = d / sin(max(angleBetween(ePrev, eNext) / 2, 0.000001)),
// the division that soloCornerFactor stands for. Every rule divides d by the
// sine rather than multiplying by its inverse.
Vector3 soloInPlane(const Vector3 &d, const Vector3 &ePrev, const Vector3 &eNext);

// In-plane vector of a vertex v that is itself a selected point, with its
// previous point p and next point q: when exactly one of p, q is selected, v
// slides along the edge towards it, to one unit from the line of its other
// edge; otherwise, or when the two edges are within epsilon of parallel, it
// does not move (0, 0, 0).
Vector3 selectedPointSlide(AnalysisRun &analysis, const Vector3 &v, const Vector3 &p,
                           const Vector3 &q, double epsilon,
                           const SelectedPointIndex *index = nullptr);

// The shift direction of a vertex with unit normal n in a polygon with unit
// normal N: s = n / c with c = |n . N| (c below 0.00001 taken as 1), so that
// stepping by s * b moves b along N.
struct ShiftDirection {
  Vector3 direction;  // s
  double factor;      // 1 / c
};
ShiftDirection scaleToFaceNormal(const Vector3 &n, const Vector3 &faceNormal);

// The position of step k at vertex v with in-plane vector w and shift
// direction s: v + (s b_k + w a_k) with "Inner"; with "Outer" the last step's
// offset is taken off, so that the last step lies exactly on v.
Vector3 stepPosition(const StepVariation &variation, const Vector3 &v, const Vector3 &w,
                     const Vector3 &s, int k);

}  // namespace edgewright
