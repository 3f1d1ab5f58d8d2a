// The sides of every fan number of a pinch point, in list order, so that the
// columns at a point that many separate fans share are found by their fan
// number, not by a walk through every side at the point.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/selection_index.h"

namespace edgewright {

class FanColumns {
 public:
  // Forgets any lists and takes the fan numbers 1 to numberCount - 1 as
  // those of the run. The sides are listed by fan number at the first
  // question about a crowded position (more than kCrowded sides start
  // there), so a run without one makes no pass over them. The fan numbers
  // and the index must not change until clear.
  void reset(int32_t numberCount);

  // At a crowded position and for a fan number of the run: the sides with
  // that fan number, in list order (they may start at other positions than
  // id). Otherwise every side starting at position id. Either way the
  // caller tells the column apart.
  SideSpan sidesOf(AnalysisRun &analysis, int32_t id, int32_t number);

  // The first side in list order that starts at position id with that fan
  // number; -1 when there is none.
  int32_t firstOf(AnalysisRun &analysis, int32_t id, int32_t number);

  void clear();

 private:
  void listSides(const AnalysisRun &analysis);

  int32_t numberCount_ = 0;
  std::vector<int32_t> begin_;  // per fan number, where its sides start in sides_
  std::vector<int32_t> sides_;
};

}  // namespace edgewright
