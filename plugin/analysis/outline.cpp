// Share counts of the selection's sides and the list of its outline corners.
#include "analysis/outline.h"

#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/parallel_ranges.h"
#include "analysis/polygon_records.h"
#include "analysis/selection_index.h"

namespace edgewright {

int32_t shareCountOf(int32_t g) {
  return sidesBetween(currentAnalysis->selectionIndex.startId[g],
                      currentAnalysis->selectionIndex.endId[g]);
}

namespace {

// cornerNeighbours of the corner at position id.
CornerRecord neighboursAt(int32_t id, const Vector3 &corner) {
  CornerRecord record{Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 0.0), corner};
  // Later outline sides replace earlier ones: where outline loops touch, the
  // neighbours come from the last side in list order.
  auto isOutlineSide = [](int32_t g) {
    return shareCountOf(g) == 1 && !samePosition(sideAt(g).start.position, sideEndAt(g));
  };
  const SideSpan starting = sidesStartingAt(id), ending = sidesEndingAt(id);
  for (const int32_t *g = starting.last; g != starting.first;) {
    if (!isOutlineSide(*--g)) continue;
    record.next = sideEndAt(*g);
    break;
  }
  for (const int32_t *g = ending.last; g != ending.first;) {
    if (!isOutlineSide(*--g)) continue;
    record.previous = sideAt(*g).start.position;
    break;
  }
  return record;
}

// Makes side g, which its polygon's edge is and whose count is 1, give its
// start position an outline corner, unless that position has one.
void addOutlineCornerOf(int32_t g, const EdgeRecord &edge) {
  SelectionIndex &index = currentAnalysis->selectionIndex;
  const int32_t id = index.startId[g];
  // An outline side has an id at both ends: its count is 1.
  if (id < 0 || index.cornerOf[id] >= 0) return;
  index.cornerOf[id] = static_cast<int32_t>(currentAnalysis->outlineCorners.size());
  currentAnalysis->outlineCorners.push_back(neighboursAt(id, edge.start.position));
}

}  // namespace

void analyseSelection() {
  buildSelectionIndex();
  // Each side's count reads the index alone: the polygons are counted on
  // several threads, each part keeping its sides of count 1 in list order,
  // so that the corners are then collected from those alone. The same walk
  // tells whether the side has a twin, which is the outline answer of the
  // group path.
  SelectionIndex &index = currentAnalysis->selectionIndex;
  const size_t parts = fixedPartsFor(currentAnalysis->selectedPolygons.size());
  std::vector<std::vector<int32_t>> countedOnce(parts);
  LargeVector<int8_t> outline(static_cast<size_t>(index.firstEdge.back()));
  forEachPart(currentAnalysis->selectedPolygons.size(), parts,
              [&countedOnce, &index, &outline](size_t part, size_t begin, size_t end) {
                const int32_t first = index.firstEdge[begin], last = index.firstEdge[end];
                for (int32_t g = first; g < last; ++g) {
                  int32_t reverse = 0;
                  if (sidesBetween(index.startId[g], index.endId[g], &reverse) == 1)
                    countedOnce[part].push_back(g);
                  outline[static_cast<size_t>(g)] = reverse == 0 ? 1 : 0;
                }
              });
  index.outlineOf.swap(outline);
  indexOutlineCorners();
  // No more corners than outline sides; room that is never written costs
  // no memory.
  size_t outlineSides = 0;
  for (const std::vector<int32_t> &sides : countedOnce) outlineSides += sides.size();
  currentAnalysis->outlineCorners.reserve(outlineSides);
  for (const std::vector<int32_t> &sides : countedOnce)
    for (int32_t g : sides) addOutlineCornerOf(g, sideAt(g));
}

void collectOutlineCorners() {
  ensureSelectionIndex();
  indexOutlineCorners();
  int32_t g = 0;
  for (const PolygonRecord &polygon : currentAnalysis->selectedPolygons) {
    for (const EdgeRecord &edge : polygon.edges) {
      if (shareCountOf(g) == 1) addOutlineCornerOf(g, edge);
      ++g;
    }
  }
}

CornerRecord cornerNeighbours(const Vector3 &corner) {
  return neighboursAt(currentAnalysis->selectionIndex.positions.find(corner), corner);
}

}  // namespace edgewright
