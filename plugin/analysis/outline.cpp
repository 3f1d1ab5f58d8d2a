// The outline analysis (not yet built: it finds nothing).
#include "analysis/outline.h"

std::vector<CornerRecord> outlineCorners;

void analyseSelection() {}

void collectOutlineCorners() {}

CornerRecord cornerNeighbours(const Vector3 &corner) {
  return CornerRecord{Vector3(0, 0, 0), Vector3(0, 0, 0), corner};
}
