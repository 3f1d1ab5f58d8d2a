// The opt-in limit on how far the steps of a vertex travel in the plane of
// its polygon, applied to the computed step positions before they are
// emitted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/vector3.h"
#include "construction/construction_run.h"

namespace edgewright {

struct AnalysisRun;

// Limits the travel of every column of step positions, for either bevel path
// once its computation is done (the group path's selection index still in
// place). A column's offsets from its source point are split into the part
// along its polygon's normal, which is kept, and the part in the plane,
// which is scaled by one factor per column (0 to 1) chosen so that, in the
// plane of every polygon that uses the column:
// - no step lies farther from the source point than half the distance from
//   that point to the nearest side of the polygon that does not meet it, so
//   no step reaches a far side of its polygon;
// - along every side of the polygon, the steps of its two ends, taken
//   together, take at most half the side's length off it (measured along
//   the side), so every side of every ring keeps its direction and at least
//   half its length.
// A face that still turns over (its normal opposes its source's) has the
// in-plane travel of all its columns taken away, so that they move along
// the normal alone. Columns that need no limit keep their positions bit for
// bit. The factor is conservative: it never looks for the largest travel
// that would still be sound, and it promises nothing about polygons that
// are not beveled or about where sides of different polygons meet. The
// group path's shift directions in the run serve the clamp alone: they are
// gone afterwards.
void clampStepTravel(AnalysisRun &analysis, ConstructionRun &run);

}  // namespace edgewright
