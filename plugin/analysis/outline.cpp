// Share counts of the selection's sides and the list of its outline corners.
#include "analysis/outline.h"

#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/parallel_ranges.h"
#include "analysis/polygon_records.h"
#include "analysis/selection_index.h"

namespace edgewright {

int32_t shareCountOf(AnalysisRun &analysis, int32_t g) {
  return sidesBetween(analysis, analysis.selectionIndex.startId[g],
                      analysis.selectionIndex.endId[g]);
}

namespace {

// cornerNeighbours of the corner at position id.
CornerRecord neighboursAt(AnalysisRun &analysis, int32_t id, const Vector3 &corner) {
  CornerRecord record{Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 0.0), corner};
  // Later outline sides replace earlier ones: where outline loops touch, the
  // neighbours come from the last side in list order.
  auto isOutlineSide = [&analysis](int32_t g) {
    return shareCountOf(analysis, g) == 1 &&
           !samePosition(sideAt(analysis, g).start.position, sideEndAt(analysis, g));
  };
  const SideSpan starting = sidesStartingAt(analysis, id), ending = sidesEndingAt(analysis, id);
  for (const int32_t *g = starting.last; g != starting.first;) {
    if (!isOutlineSide(*--g)) continue;
    record.next = sideEndAt(analysis, *g);
    break;
  }
  for (const int32_t *g = ending.last; g != ending.first;) {
    if (!isOutlineSide(*--g)) continue;
    record.previous = sideAt(analysis, *g).start.position;
    break;
  }
  return record;
}

// Makes side g, which its polygon's edge is and whose count is 1, give its
// start position an outline corner, unless that position has one.
void addOutlineCornerOf(AnalysisRun &analysis, int32_t g, const EdgeRecord &edge) {
  SelectionIndex &index = analysis.selectionIndex;
  const int32_t id = index.startId[g];
  // An outline side has an id at both ends: its count is 1.
  if (id < 0 || index.cornerOf[id] >= 0) return;
  index.cornerOf[id] = static_cast<int32_t>(analysis.outlineCorners.size());
  analysis.outlineCorners.push_back(neighboursAt(analysis, id, edge.start.position));
}

}  // namespace

void analyseSelection(AnalysisRun &analysis) {
  buildSelectionIndex(analysis);
  // Each side's count reads the index alone: the polygons are counted on
  // several threads, each part keeping its sides of count 1 in list order,
  // so that the corners are then collected from those alone. The same walk
  // tells whether the side has a twin, which is the outline answer of the
  // group path.
  SelectionIndex &index = analysis.selectionIndex;
  const size_t parts = fixedPartsFor(analysis.selectedPolygons.size());
  std::vector<std::vector<int32_t>> countedOnce(parts);
  LargeVector<int8_t> outline(static_cast<size_t>(index.firstEdge.back()));
  forEachPart(analysis.selectedPolygons.size(), parts,
              [&analysis, &countedOnce, &index, &outline](size_t part, size_t begin, size_t end) {
                const int32_t first = index.firstEdge[begin], last = index.firstEdge[end];
                for (int32_t g = first; g < last; ++g) {
                  int32_t reverse = 0;
                  if (sidesBetween(analysis, index.startId[g], index.endId[g], &reverse) == 1)
                    countedOnce[part].push_back(g);
                  outline[static_cast<size_t>(g)] = reverse == 0 ? 1 : 0;
                }
              });
  index.outlineOf.swap(outline);
  indexOutlineCorners(analysis);
  // No more corners than outline sides; room that is never written costs
  // no memory.
  size_t outlineSides = 0;
  for (const std::vector<int32_t> &sides : countedOnce) outlineSides += sides.size();
  analysis.outlineCorners.reserve(outlineSides);
  for (const std::vector<int32_t> &sides : countedOnce)
    for (int32_t g : sides) addOutlineCornerOf(analysis, g, sideAt(analysis, g));
}

void collectOutlineCorners(AnalysisRun &analysis) {
  ensureSelectionIndex(analysis);
  indexOutlineCorners(analysis);
  int32_t g = 0;
  for (const PolygonRecord &polygon : analysis.selectedPolygons) {
    for (const EdgeRecord &edge : polygon.edges) {
      if (shareCountOf(analysis, g) == 1) addOutlineCornerOf(analysis, g, edge);
      ++g;
    }
  }
}

CornerRecord cornerNeighbours(AnalysisRun &analysis, const Vector3 &corner) {
  return neighboursAt(analysis, analysis.selectionIndex.positions.find(corner), corner);
}

}  // namespace edgewright
