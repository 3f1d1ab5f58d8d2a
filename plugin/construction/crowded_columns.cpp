// Grouping the sides at crowded positions by fan number.
#include "construction/crowded_columns.h"

namespace edgewright {

const CrowdedColumns::AtPosition &CrowdedColumns::at(int32_t id) {
  auto found = built_.find(id);
  if (found != built_.end()) return found->second;
  AtPosition grouped;
  const SideSpan sides = sidesStartingAt(id);
  // Count each fan number's sides, give each group its run, then fill the
  // runs in list order; end serves as the fill mark.
  for (int32_t g : sides) ++grouped.groups[sideAt(g).vertexNumber].end;
  int32_t next = 0;
  for (auto &entry : grouped.groups) {
    Group &group = entry.second;
    group.begin = next;
    next += group.end;
    group.end = group.begin;
  }
  grouped.sides.resize(static_cast<size_t>(next));
  for (int32_t g : sides) {
    Group &group = grouped.groups[sideAt(g).vertexNumber];
    grouped.sides[static_cast<size_t>(group.end++)] = g;
  }
  return built_.emplace(id, std::move(grouped)).first->second;
}

SideSpan CrowdedColumns::sidesOf(int32_t id, int32_t number) {
  const SideSpan sides = sidesStartingAt(id);
  if (sides.last - sides.first <= kCrowded) return sides;
  const AtPosition &grouped = at(id);
  const auto group = grouped.groups.find(number);
  if (group == grouped.groups.end()) return SideSpan{nullptr, nullptr};
  const int32_t *base = grouped.sides.data();
  return SideSpan{base + group->second.begin, base + group->second.end};
}

int32_t CrowdedColumns::firstOf(int32_t id, int32_t number) {
  for (int32_t g : sidesOf(id, number))
    if (sideAt(g).vertexNumber == number) return g;
  return -1;
}

}  // namespace edgewright
