// The parts of a profile step that search or draw: the step variation, the
// selected-point test by a walk over the selected points, the slide of a
// selected point and the step position over the variation tables. The
// in-plane vectors and the shift direction are the plug-in's own.
#pragma once

#include "analysis/vector3.h"
#include "construction/profile_geometry.h"
#include "settings/bevel_settings.h"

namespace edgewright::reference {

// Random offsets added to the inset and the shift of step k; all 255 entries
// are written by every refill.
extern double insetVariation[kMaxProfilePoints];
extern double shiftVariation[kMaxProfilePoints];

// Refills both tables from the C library's generator. Per entry, in this
// order: one draw for the sign of the inset variation, one for the sign of the
// shift variation, one more when both came out negative (the two are never
// both negative), then one draw for each amplitude that is not zero. A value
// is (draw mod 20) * 0.05 times the amplitude's magnitude, with its sign.
void drawStepVariation();

// a_k and b_k: the inset and the shift of step k of runParameters, with the
// step's variation.
double stepInset(int k);
double stepShift(int k);

// Whether "ESP" is on and p is one of selectedPointPositions.
bool isSelectedPoint(const Vector3 &p);

// In-plane vector of a vertex v that is itself a selected point, with its
// previous point p and next point q: when exactly one of p, q is selected, v
// slides along the edge towards it, to one unit from the line of its other
// edge; otherwise, or when the two edges are within epsilon of parallel, it
// does not move (0, 0, 0).
Vector3 selectedPointSlide(const Vector3 &v, const Vector3 &p, const Vector3 &q, double epsilon);

// The position of step k at vertex v with in-plane vector w and shift
// direction s: v + (s b_k + w a_k) with "Inner"; with "Outer" the last step's
// offset is taken off, so that the last step lies exactly on v.
Vector3 stepPosition(const Vector3 &v, const Vector3 &w, const Vector3 &s, int k);

}  // namespace edgewright::reference
