// The columns at crowded positions: per position where more than kCrowded
// sides start, those sides grouped by the fan number of their vertex, so
// that finding a column there costs its own vertices, not every side at the
// point.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "analysis/selection_index.h"

namespace edgewright {

class CrowdedColumns {
 public:
  // The sides starting at position id whose vertex has fan number number,
  // in list order, when id is crowded; every side starting at id otherwise,
  // for the caller to tell apart. Built at the first question about id and
  // kept: the fan numbers and the index must not change meanwhile.
  SideSpan sidesOf(int32_t id, int32_t number);

  // The first side in list order starting at id with that fan number; -1
  // when there is none.
  int32_t firstOf(int32_t id, int32_t number);

  void clear() { built_.clear(); }

 private:
  struct Group {
    int32_t begin = 0;
    int32_t end = 0;
  };
  struct AtPosition {
    std::vector<int32_t> sides;                  // grouped by fan number, each group in list order
    std::unordered_map<int32_t, Group> groups;  // per fan number, its run in sides
  };
  const AtPosition &at(int32_t id);

  std::unordered_map<int32_t, AtPosition> built_;
};

}  // namespace edgewright
