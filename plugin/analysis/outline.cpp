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

// The share answers of a side as outlineOf holds them (see there).
int8_t shareAnswers(int32_t count, int32_t reverse) {
  return static_cast<int8_t>((reverse == 0 ? kOutlineSideBit : 0) |
                             (count == 1 ? kCountedOnceBit : 0));
}

// The share answers of the sides starting at position id, from that id's
// two lists alone: a side from a to b shares its place with the sides
// starting at a that end at b and with the sides ending at a that start at
// b. A position with crowded lists leaves its sides to the index's search.
void shareAnswersAt(AnalysisRun &analysis, int32_t id, LargeVector<int8_t> *answers,
                    std::vector<int32_t> *crowded) {
  const SelectionIndex &index = analysis.selectionIndex;
  const SideSpan starting = sidesStartingAt(analysis, id), ending = sidesEndingAt(analysis, id);
  if (starting.last - starting.first > kCrowded || ending.last - ending.first > kCrowded) {
    crowded->insert(crowded->end(), starting.first, starting.last);
    return;
  }
  for (const int32_t *g = starting.first; g != starting.last; ++g) {
    const int32_t b = index.endId[*g];
    int32_t forward = 0, reverse = 0;
    if (b >= 0) {
      for (const int32_t *f = starting.first; f != starting.last; ++f)
        forward += index.endId[*f] == b;
      for (const int32_t *f = ending.first; f != ending.last; ++f)
        reverse += index.startId[*f] == b;
    }
    const int32_t count = b == id ? forward : forward + reverse;
    (*answers)[static_cast<size_t>(*g)] = shareAnswers(count, reverse);
  }
}

// The share answers of side g through the index's search.
int8_t searchedShareAnswers(AnalysisRun &analysis, int32_t g) {
  const SelectionIndex &index = analysis.selectionIndex;
  int32_t reverse = 0;
  const int32_t count = sidesBetween(analysis, index.startId[g], index.endId[g], &reverse);
  return shareAnswers(count, reverse);
}

}  // namespace

void analyseSelection(AnalysisRun &analysis) {
  buildSelectionIndex(analysis);
  // Each side's count reads the index alone, found position by position on
  // several threads: most positions' lists are short and answer all their
  // sides at once. The same counts tell whether a side has a twin, which is
  // the outline answer of the group path. The corners are then collected
  // from the sides of count 1, in list order.
  SelectionIndex &index = analysis.selectionIndex;
  const size_t sides = static_cast<size_t>(index.firstEdge.back());
  // A side whose start has no id is in no list: it has no count and no twin.
  LargeVector<int8_t> answers(sides, kOutlineSideBit);
  const size_t ids = static_cast<size_t>(index.positions.size());
  const size_t parts = fixedPartsFor(ids);
  std::vector<std::vector<int32_t>> crowded(parts);
  forEachPart(ids, parts, [&analysis, &answers, &crowded](size_t part, size_t begin, size_t end) {
    for (size_t id = begin; id < end; ++id)
      shareAnswersAt(analysis, static_cast<int32_t>(id), &answers, &crowded[part]);
  });
  for (const std::vector<int32_t> &some : crowded)
    for (int32_t g : some) answers[static_cast<size_t>(g)] = searchedShareAnswers(analysis, g);
  index.outlineOf.swap(answers);
  indexOutlineCorners(analysis);
  const LargeVector<int8_t> &outline = index.outlineOf;
  for (size_t g = 0; g < sides; ++g)
    if ((outline[g] & kCountedOnceBit) != 0)
      addOutlineCornerOf(analysis, static_cast<int32_t>(g),
                         sideAt(analysis, static_cast<int32_t>(g)));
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
