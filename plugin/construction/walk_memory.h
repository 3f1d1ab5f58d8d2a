// What the walks round a vertex remember while the pinch points are built,
// where many walks turn round the same point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "analysis/position_keys.h"
#include "analysis/selection_index.h"

namespace edgewright {

// Each step of a walk depends on the side it crosses alone, so every side a
// walk crossed leads to where it ended (an outline side, or round a closed
// fan), and later walks stop at the first side already known. Without it a
// point that n polygons share would cost n walks of n steps for every vertex
// there. Per side, kUnknownWalk until found; the tables are made at the
// first walk that needs them. One object serves one thread, and only while
// the selection index stays as it is.
constexpr int32_t kUnknownWalk = -2;
constexpr int32_t kClosedWalk = -1;
struct WalkMemory {
  LargeVector<int32_t> previousEnd, nextEnd;  // the outline side reached, or kClosedWalk
  LargeVector<int32_t> twinAnywhere;          // the twin side, or -1
  LargeVector<uint32_t> crossedBy;            // the long walk that last crossed the side
  uint32_t longWalks = 0;

  // For a crowded position (more than kCrowded sides start there): per
  // previous outline point of the vertices there, the first of them in list
  // order. The first earlier vertex with a point is then that first one
  // when its polygon comes before, else there is none.
  struct FirstByPrevious {
    PositionKeys points;
    std::vector<int32_t> firstSide;  // per key of points
  };
  std::unordered_map<int32_t, FirstByPrevious> firstByPrevious;

  void ensureTables(const AnalysisRun &analysis) {
    if (!previousEnd.empty()) return;
    const size_t sides = static_cast<size_t>(analysis.selectionIndex.firstEdge.back());
    previousEnd.assign(sides, kUnknownWalk);
    nextEnd.assign(sides, kUnknownWalk);
    twinAnywhere.assign(sides, kUnknownWalk);
    crossedBy.assign(sides, 0);
  }
};

}  // namespace edgewright
