// Building and releasing the run's index over the selection's sides.
#include "analysis/selection_index.h"

#include <algorithm>
#include <cstring>

#include "analysis/outline.h"
#include "analysis/parallel_ranges.h"
#include "analysis/polygon_records.h"

namespace edgewright {

SelectionIndex selectionIndex;

namespace {

// Point IDs below this are looked up in a table by ID.
constexpr LWPntID kDensePointIds = LWPntID{1} << 26;

// Per-id lists by a counting sort, so each list keeps the sides' order.
void fillLists(const LargeVector<int32_t> &idOf, int32_t ids, LargeVector<int32_t> *begin,
               LargeVector<int32_t> *list) {
  begin->assign(static_cast<size_t>(ids) + 1, 0);
  for (int32_t id : idOf)
    if (id >= 0) ++(*begin)[static_cast<size_t>(id) + 1];
  for (size_t k = 1; k < begin->size(); ++k) (*begin)[k] += (*begin)[k - 1];
  list->assign(static_cast<size_t>(begin->back()), 0);
  LargeVector<int32_t> next(begin->begin(), begin->end() - 1);
  for (size_t side = 0; side < idOf.size(); ++side) {
    const int32_t id = idOf[side];
    if (id >= 0) (*list)[static_cast<size_t>(next[static_cast<size_t>(id)]++)] =
        static_cast<int32_t>(side);
  }
}

// The sorted copies of the lists longer than kCrowded: per such id, its sides
// by the id at their other end, then by side number (list order).
void sortCrowdedLists(const LargeVector<int32_t> &begin, const LargeVector<int32_t> &list,
                      const LargeVector<int32_t> &otherOf,
                      std::unordered_map<int32_t, std::vector<SelectionIndex::OtherEnd>> *crowded) {
  crowded->clear();
  for (size_t id = 0; id + 1 < begin.size(); ++id) {
    const int32_t first = begin[id], last = begin[id + 1];
    if (last - first <= kCrowded) continue;
    std::vector<SelectionIndex::OtherEnd> &sorted = (*crowded)[static_cast<int32_t>(id)];
    sorted.reserve(static_cast<size_t>(last - first));
    for (int32_t k = first; k < last; ++k) sorted.push_back({otherOf[list[k]], list[k]});
    std::sort(sorted.begin(), sorted.end(), [](const SelectionIndex::OtherEnd &x,
                                               const SelectionIndex::OtherEnd &y) {
      return x.other != y.other ? x.other < y.other : x.side < y.side;
    });
  }
}

// The entries of a sorted crowded list whose other end is `other`.
std::pair<const SelectionIndex::OtherEnd *, const SelectionIndex::OtherEnd *> entriesWith(
    const std::vector<SelectionIndex::OtherEnd> &sorted, int32_t other) {
  const auto below = [](const SelectionIndex::OtherEnd &x, int32_t value) { return x.other < value; };
  const auto above = [](int32_t value, const SelectionIndex::OtherEnd &x) { return value < x.other; };
  const SelectionIndex::OtherEnd *first =
      sorted.data() + (std::lower_bound(sorted.begin(), sorted.end(), other, below) - sorted.begin());
  const SelectionIndex::OtherEnd *last =
      sorted.data() + (std::upper_bound(sorted.begin(), sorted.end(), other, above) - sorted.begin());
  return {first, last};
}

}  // namespace

int32_t firstSideFromTo(int32_t a, int32_t b, int32_t skipPolygon) {
  const SelectionIndex &index = selectionIndex;
  if (a < 0 || b < 0) return -1;
  if (index.startsBegin[a + 1] - index.startsBegin[a] > kCrowded) {
    const auto range = entriesWith(index.startsByEnd.at(a), b);
    for (const SelectionIndex::OtherEnd *e = range.first; e != range.second; ++e)
      if (index.polygonOf[e->side] != skipPolygon) return e->side;
    return -1;
  }
  for (int32_t f : sidesStartingAt(a))
    if (index.endId[f] == b && index.polygonOf[f] != skipPolygon) return f;
  return -1;
}

int32_t sidesBetween(int32_t a, int32_t b) {
  const SelectionIndex &index = selectionIndex;
  if (a < 0 || b < 0) return 0;
  int32_t count = 0;
  if (index.startsBegin[a + 1] - index.startsBegin[a] > kCrowded) {
    const auto range = entriesWith(index.startsByEnd.at(a), b);
    count += static_cast<int32_t>(range.second - range.first);
  } else {
    for (int32_t f : sidesStartingAt(a)) count += index.endId[f] == b;
  }
  if (a == b) return count;
  if (index.endsBegin[a + 1] - index.endsBegin[a] > kCrowded) {
    const auto range = entriesWith(index.endsByStart.at(a), b);
    count += static_cast<int32_t>(range.second - range.first);
  } else {
    for (int32_t f : sidesEndingAt(a)) count += index.startId[f] == b;
  }
  return count;
}

void buildSelectionIndex() {
  SelectionIndex &index = selectionIndex;
  clearSelectionIndex();
  size_t sides = 0;
  for (const PolygonRecord &polygon : selectedPolygons) sides += polygon.edges.size();
  index.firstEdge.reserve(selectedPolygons.size() + 1);
  index.polygonOf.reserve(sides);
  index.startId.reserve(sides);
  index.endId.reserve(sides);
  // Most positions are shared by several sides (four in a grid of quads);
  // the table grows where they are not.
  index.positions.reserve(sides / 4 + 16);
  // Vertices of one host point share its position: the id found for a
  // point is taken again (after an exact comparison) without hashing, and a
  // side's end, which is the next side's start, takes that side's id.
  LargeVector<int32_t> idOfPoint;
  // A table by ID while the IDs are about as many as the sides, as a host's
  // dense IDs are; larger IDs are hashed by position like the rest.
  const LWPntID tableLimit =
      static_cast<LWPntID>(std::min<size_t>(kDensePointIds, 4 * sides + 1024));
  auto idOf = [&](const Vector3 &position, LWPntID point) {
    if (point != 0 && point < idOfPoint.size()) {
      const int32_t known = idOfPoint[point];
      if (known >= 0 && samePosition(index.positions.keyOf(known), position)) return known;
    }
    const int32_t id = index.positions.add(position);
    if (point != 0 && point < tableLimit) {
      if (point >= idOfPoint.size()) idOfPoint.resize(std::max<size_t>(point + 1, 2 * idOfPoint.size()), -1);
      idOfPoint[point] = id;
    }
    return id;
  };
  // The positions a few polygons ahead that will be hashed (their point
  // has no id yet) have their slots brought in while this one is done.
  constexpr size_t kAhead = 6;
  auto prefetchPolygon = [&](size_t k) {
    if (k >= selectedPolygons.size()) return;
    for (const EdgeRecord &edge : selectedPolygons[k].edges) {
      const LWPntID point = edge.sourcePoint;
      if (point != 0 && point < idOfPoint.size() && idOfPoint[point] >= 0) continue;
      index.positions.prefetch(edge.start.position);
    }
  };
  for (size_t i = 0; i < selectedPolygons.size(); ++i) {
    prefetchPolygon(i + kAhead);
    index.firstEdge.push_back(static_cast<int32_t>(index.polygonOf.size()));
    for (const EdgeRecord &edge : selectedPolygons[i].edges) {
      index.polygonOf.push_back(static_cast<int32_t>(i));
      index.startId.push_back(idOf(edge.start.position, edge.sourcePoint));
    }
  }
  index.firstEdge.push_back(static_cast<int32_t>(index.polygonOf.size()));
  // A side ends where the next side of its polygon starts.
  for (size_t i = 0; i < selectedPolygons.size(); ++i) {
    const int32_t first = index.firstEdge[i], count = index.firstEdge[i + 1] - first;
    for (int32_t j = 0; j < count; ++j)
      index.endId.push_back(index.startId[static_cast<size_t>(first + (j + 1 == count ? 0 : j + 1))]);
  }
  const int32_t ids = index.positions.size();
  // The two sorts share nothing: one thread each.
  forEachRange(2, [&index, ids](size_t begin, size_t end) {
    for (size_t which = begin; which < end; ++which) {
      if (which == 0) {
        fillLists(index.startId, ids, &index.startsBegin, &index.starts);
      } else {
        fillLists(index.endId, ids, &index.endsBegin, &index.ends);
      }
    }
  }, 1);
  index.pinchOf.assign(static_cast<size_t>(ids), -1);
  sortCrowdedLists(index.startsBegin, index.starts, index.endId, &index.startsByEnd);
  sortCrowdedLists(index.endsBegin, index.ends, index.startId, &index.endsByStart);
  indexOutlineCorners();
}

void ensureSelectionIndex() {
  const SelectionIndex &index = selectionIndex;
  bool built = index.firstEdge.size() == selectedPolygons.size() + 1;
  for (size_t i = 0; built && i < selectedPolygons.size(); ++i)
    built = index.firstEdge[i + 1] - index.firstEdge[i] ==
            static_cast<int32_t>(selectedPolygons[i].edges.size());
  if (!built) buildSelectionIndex();
}

void indexOutlineCorners() {
  SelectionIndex &index = selectionIndex;
  index.cornerOf.assign(static_cast<size_t>(index.positions.size()), -1);
  for (size_t k = 0; k < outlineCorners.size(); ++k) {
    const int32_t id = index.positions.find(outlineCorners[k].corner);
    if (id >= 0 && index.cornerOf[static_cast<size_t>(id)] < 0)
      index.cornerOf[static_cast<size_t>(id)] = static_cast<int32_t>(k);
  }
}

void clearSelectionIndex() {
  SelectionIndex &index = selectionIndex;
  index.positions.clear();
  for (LargeVector<int32_t> *list :
       {&index.firstEdge, &index.polygonOf, &index.startId, &index.endId, &index.startsBegin,
        &index.starts, &index.endsBegin, &index.ends, &index.cornerOf})
    LargeVector<int32_t>().swap(*list);
  LargeVector<int8_t>().swap(index.pinchOf);
  LargeVector<int8_t>().swap(index.outlineOf);
  index.startsByEnd.clear();
  index.endsByStart.clear();
}

}  // namespace edgewright
