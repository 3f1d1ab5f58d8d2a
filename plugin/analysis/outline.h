// Share counts of the selection's sides and the list of its outline corners.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/vector3.h"

namespace edgewright {

struct AnalysisRun;

// One outline corner with the outline points before and after it.
struct CornerRecord {
  Vector3 previous;  // (0, 0, 0) when there is none
  Vector3 next;      // (0, 0, 0) when there is none
  Vector3 corner;
};

// The shareCount of side g (numbered as in the selection index, which must
// be built): the sides of the selection that join its two positions, in
// either direction, the side itself included; a side with a position that
// equals nothing matches none. Found from the index when asked, in the
// time of the sides at one of its positions, so no side stores it.
int32_t shareCountOf(AnalysisRun &analysis, int32_t g);

// Builds the selection index, finds the sides of shareCount 1, then
// collects the corners.
void analyseSelection(AnalysisRun &analysis);

// Appends a record to outlineCorners for every distinct start position of an
// outline side (shareCount 1); expects the list empty and the index built.
void collectOutlineCorners(AnalysisRun &analysis);

// The outline neighbours of a corner position: the start of the last outline
// side (shareCount 1, ends apart) in list order that ends there, and the end of
// the last one that starts there; (0, 0, 0) where there is none. Expects the
// selection index built for the selection (analyseSelection builds it).
CornerRecord cornerNeighbours(AnalysisRun &analysis, const Vector3 &corner);

}  // namespace edgewright
