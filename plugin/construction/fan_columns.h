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
  // Lists the sides of selectedPolygons by the fan numbers 1 to
  // numberCount - 1 of their vertices; lists nothing when numberCount is
  // 1 or less (no pinch point). The fan numbers and the index must not
  // change until clear.
  void build(int32_t numberCount);

  // The sides with fan number `number`, in list order, when it is listed
  // (they may start at other positions than id); otherwise every side
  // starting at position id. Either way the caller tells the column apart.
  SideSpan sidesOf(int32_t id, int32_t number) const;

  // The first side in list order that starts at position id with that fan
  // number; -1 when there is none.
  int32_t firstOf(int32_t id, int32_t number) const;

  void clear();

 private:
  std::vector<int32_t> begin_;  // per fan number, where its sides start in sides_
  std::vector<int32_t> sides_;
};

}  // namespace edgewright
