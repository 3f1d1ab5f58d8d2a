// The searches of the group path: outline edges by their missing twin, pinch
// points, and the walks that turn around a vertex across shared edges.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "analysis/outline.h"
#include "analysis/parallel_ranges.h"
#include "analysis/position_keys.h"
#include "analysis/selection_index.h"
#include "construction/group_bevel.h"
#include "settings/bevel_settings.h"

namespace edgewright {

namespace {

// Finds the first edge, in polygons other than skipPolygon (-1: none
// skipped), that runs from the end of edge j of polygon i to its start.
bool findTwin(AnalysisRun &analysis, int i, int j, int skipPolygon, VertexRef *twin) {
  const SelectionIndex &index = analysis.selectionIndex;
  const int32_t g = sideNumber(analysis, i, j);
  const int32_t f = firstSideFromTo(analysis, index.endId[g], index.startId[g], skipPolygon);
  if (f < 0) return false;
  const int32_t polygon = index.polygonOf[f];
  *twin = VertexRef{polygon, f - index.firstEdge[polygon]};
  return true;
}

// The edges a walk has crossed, so that a walk round a closed fan ends: a
// short walk keeps them in a list, a long one (round a point that many
// polygons share) also in a table, or while the walks are remembered in the
// memory's marks.
class CrossedEdges {
 public:
  CrossedEdges(const AnalysisRun &analysis, WalkMemory *memory)
      : analysis_(analysis), memory_(memory) {}

  // Records the edge; false when it was already recorded.
  bool cross(int i, int j) {
    const int32_t side = sideNumber(analysis_, i, j);
    if (seen_.size() < kShortWalk) {
      if (std::find(seen_.begin(), seen_.end(), side) != seen_.end()) return false;
      seen_.push_back(side);
      if (seen_.size() == kShortWalk) startLongWalk();
      return true;
    }
    if (mark_ != 0) {
      uint32_t &by = memory_->crossedBy[static_cast<size_t>(side)];
      if (by == mark_) return false;
      by = mark_;
      return true;
    }
    return table_.insert(side).second;
  }

 private:
  void startLongWalk() {
    if (memory_ == nullptr) {
      table_.insert(seen_.begin(), seen_.end());
      return;
    }
    WalkMemory &memory = *memory_;
    memory.ensureTables(analysis_);
    if (++memory.longWalks == 0) {
      // The marks have come round: start them afresh.
      std::fill(memory.crossedBy.begin(), memory.crossedBy.end(), 0u);
      memory.longWalks = 1;
    }
    mark_ = memory.longWalks;
    for (int32_t side : seen_) memory.crossedBy[static_cast<size_t>(side)] = mark_;
  }

  static constexpr size_t kShortWalk = 16;
  const AnalysisRun &analysis_;
  WalkMemory *memory_;
  std::vector<int32_t> seen_;
  std::unordered_set<int32_t> table_;
  uint32_t mark_ = 0;  // the walk's mark in the memory, 0 when not marking
};

// A zero-length side does not lead anywhere: a walk passes over it within
// its polygon, to the nearest side after (before) it that has a length.
int skipZeroForward(AnalysisRun &analysis, int i, int j) {
  for (int steps = 0; steps < edgeCountOf(analysis, i) && isZeroLengthEdge(analysis, i, j); ++steps)
    j = nextEdgeIndex(analysis, i, j);
  return j;
}
int skipZeroBackward(AnalysisRun &analysis, int i, int j) {
  for (int steps = 0; steps < edgeCountOf(analysis, i) && isZeroLengthEdge(analysis, i, j); ++steps)
    j = previousEdgeIndex(analysis, i, j);
  return j;
}

void setReached(bool *reachedOutline, bool value) {
  if (reachedOutline != nullptr) *reachedOutline = value;
}

// The twin of side (i, j) in any polygon, as findTwin with no polygon skipped.
bool findAnyTwin(AnalysisRun &analysis, WalkMemory *memory, int i, int j, VertexRef *twin) {
  if (memory == nullptr) return findTwin(analysis, i, j, -1, twin);
  memory->ensureTables(analysis);
  int32_t &known = memory->twinAnywhere[static_cast<size_t>(sideNumber(analysis, i, j))];
  if (known == kUnknownWalk) {
    VertexRef found;
    known =
        findTwin(analysis, i, j, -1, &found) ? sideNumber(analysis, found.polygon, found.edge) : -1;
  }
  if (known < 0) return false;
  const int32_t polygon = analysis.selectionIndex.polygonOf[known];
  *twin = VertexRef{polygon, known - analysis.selectionIndex.firstEdge[polygon]};
  return true;
}

// While the walks are remembered: true, with *end set, when the walk from
// side is known; else notes side on the path of the walk under way.
bool recallWalk(const AnalysisRun &analysis, WalkMemory *memory,
                LargeVector<int32_t> WalkMemory::*ends, int32_t side, std::vector<int32_t> *path,
                int32_t *end) {
  if (memory == nullptr) return false;
  memory->ensureTables(analysis);
  const int32_t known = (memory->*ends)[static_cast<size_t>(side)];
  if (known != kUnknownWalk) {
    *end = known;
    return true;
  }
  path->push_back(side);
  return false;
}

// Notes the end of a walk for every side it crossed.
void rememberWalk(LargeVector<int32_t> *ends, const std::vector<int32_t> &crossed, int32_t end) {
  for (int32_t side : crossed) {
    int32_t &known = (*ends)[static_cast<size_t>(side)];
    if (known == kUnknownWalk) known = end;
  }
}

}  // namespace

bool isOutlineEdge(AnalysisRun &analysis, int i, int j) {
  const LargeVector<int8_t> &known = analysis.selectionIndex.outlineOf;
  if (!known.empty())
    return (known[static_cast<size_t>(sideNumber(analysis, i, j))] & kOutlineSideBit) != 0;
  VertexRef twin;
  return !findTwin(analysis, i, j, -1, &twin);
}

void findOutlineSides(AnalysisRun &analysis) {
  SelectionIndex &index = analysis.selectionIndex;
  // The analysis finds them with the share counts.
  if (index.outlineOf.size() == static_cast<size_t>(index.firstEdge.back())) return;
  LargeVector<int8_t> outline(static_cast<size_t>(index.firstEdge.back()));
  // Each range answers for its own polygons' sides.
  forEachRange(analysis.selectedPolygons.size(), [&analysis, &outline](size_t begin, size_t end) {
    for (int i = static_cast<int>(begin); i < static_cast<int>(end); ++i)
      for (int j = 0; j < edgeCountOf(analysis, i); ++j)
        outline[static_cast<size_t>(sideNumber(analysis, i, j))] =
            isOutlineEdge(analysis, i, j) ? kOutlineSideBit : 0;
  });
  index.outlineOf.swap(outline);
}

bool isOutlineSide(AnalysisRun &analysis, int32_t g) {
  const LargeVector<int8_t> &known = analysis.selectionIndex.outlineOf;
  if (!known.empty()) return (known[static_cast<size_t>(g)] & kOutlineSideBit) != 0;
  const int32_t i = analysis.selectionIndex.polygonOf[g];
  return isOutlineEdge(analysis, i, g - analysis.selectionIndex.firstEdge[i]);
}

bool isPinchPoint(AnalysisRun &analysis, const Vector3 &p) {
  return isPinchPointAt(analysis, analysis.selectionIndex.positions.find(p));
}

bool isPinchPointAt(AnalysisRun &analysis, int32_t id) {
  SelectionIndex &index = analysis.selectionIndex;
  if (id < 0) return false;
  int8_t &known = index.pinchOf[id];
  if (known < 0) {
    // Each side that starts or ends at p counts once.
    int count = 0;
    for (int32_t g : sidesStartingAt(analysis, id))
      if (count <= 2 && isOutlineSide(analysis, g)) ++count;
    for (int32_t g : sidesEndingAt(analysis, id))
      if (count <= 2 && index.startId[g] != id && isOutlineSide(analysis, g)) ++count;
    known = count > 2 ? 1 : 0;
  }
  return known == 1;
}

bool isOutlineCorner(AnalysisRun &analysis, const Vector3 &p) {
  const int32_t id = analysis.selectionIndex.positions.find(p);
  return id >= 0 && analysis.selectionIndex.cornerOf[id] >= 0;
}

bool touchesPoint(AnalysisRun &analysis, int i, const Vector3 &p) {
  // Every side's end is the next side's start: the starts are all the points.
  for (const EdgeRecord &e : analysis.selectedPolygons[i].edges)
    if (samePosition(e.start.position, p)) return true;
  return false;
}

Vector3 previousOutlinePoint(AnalysisRun &analysis, int i, int j, bool *reachedOutline,
                             WalkMemory *memory) {
  CrossedEdges crossed(analysis, memory);
  std::vector<int32_t> path;  // the sides crossed, while the walks are remembered
  VertexRef at{i, j};
  int32_t end = kClosedWalk;
  for (;;) {
    // The edge that ends at the vertex; its twin starts there.
    const int ending =
        skipZeroBackward(analysis, at.polygon, previousEdgeIndex(analysis, at.polygon, at.edge));
    const int32_t side = sideNumber(analysis, at.polygon, ending);
    if (recallWalk(analysis, memory, &WalkMemory::previousEnd, side, &path, &end)) break;
    if (!crossed.cross(at.polygon, ending)) break;
    VertexRef twin;
    if (!findTwin(analysis, at.polygon, ending, at.polygon, &twin)) {
      end = side;
      break;
    }
    at = twin;
  }
  if (memory != nullptr) rememberWalk(&memory->previousEnd, path, end);
  setReached(reachedOutline, end != kClosedWalk);
  // The outline side's start, or round a closed fan the vertex itself.
  return end != kClosedWalk ? sideAt(analysis, end).start.position
                            : vertexAt(analysis, i, j).position;
}

Vector3 nextOutlinePoint(AnalysisRun &analysis, int i, int j, bool *reachedOutline,
                         WalkMemory *memory) {
  CrossedEdges crossed(analysis, memory);
  std::vector<int32_t> path;  // the sides crossed, while the walks are remembered
  VertexRef at{i, j};
  int32_t end = kClosedWalk;
  for (;;) {
    at.edge = skipZeroForward(analysis, at.polygon, at.edge);
    const int32_t side = sideNumber(analysis, at.polygon, at.edge);
    if (recallWalk(analysis, memory, &WalkMemory::nextEnd, side, &path, &end)) break;
    if (!crossed.cross(at.polygon, at.edge)) break;
    VertexRef twin;
    if (!findTwin(analysis, at.polygon, at.edge, at.polygon, &twin)) {
      end = side;
      break;
    }
    // The twin ends at the vertex; the next edge of its polygon starts there.
    at = VertexRef{twin.polygon, nextEdgeIndex(analysis, twin.polygon, twin.edge)};
  }
  if (memory != nullptr) rememberWalk(&memory->nextEnd, path, end);
  setReached(reachedOutline, end != kClosedWalk);
  // The outline side's end, or round a closed fan the vertex itself.
  return end != kClosedWalk ? sideEndAt(analysis, end) : vertexAt(analysis, i, j).position;
}

void fanNormals(AnalysisRun &analysis, int i, int j, std::vector<Vector3> *normals,
                WalkMemory *memory) {
  CrossedEdges forward(analysis, memory);
  VertexRef e{i, skipZeroForward(analysis, i, j)};
  VertexRef twin;
  while (forward.cross(e.polygon, e.edge) &&
         findAnyTwin(analysis, memory, e.polygon, e.edge, &twin)) {
    normals->push_back(analysis.selectedPolygons[twin.polygon].normal);
    e = VertexRef{twin.polygon, skipZeroForward(analysis, twin.polygon,
                                                nextEdgeIndex(analysis, twin.polygon, twin.edge))};
  }
  CrossedEdges backward(analysis, memory);
  e = VertexRef{i, skipZeroBackward(analysis, i, previousEdgeIndex(analysis, i, j))};
  while (backward.cross(e.polygon, e.edge) &&
         findAnyTwin(analysis, memory, e.polygon, e.edge, &twin)) {
    normals->push_back(analysis.selectedPolygons[twin.polygon].normal);
    e = VertexRef{twin.polygon,
                  skipZeroBackward(analysis, twin.polygon,
                                   previousEdgeIndex(analysis, twin.polygon, twin.edge))};
  }
}

void findPinchPoints(AnalysisRun &analysis) {
  SelectionIndex &index = analysis.selectionIndex;
  if (index.outlineOf.size() == index.startId.size()) {
    // From the outline sides alone, which are few: per id, the outline sides
    // that start there and those that end there from another position, as
    // isPinchPointAt counts them, up to 3; more than 2 make a pinch point.
    LargeVector<int8_t> &count = index.pinchOf;
    std::fill(count.begin(), count.end(), int8_t{0});
    auto note = [&count](int32_t id) {
      if (id >= 0 && count[static_cast<size_t>(id)] < 3) ++count[static_cast<size_t>(id)];
    };
    for (size_t g = 0; g < index.outlineOf.size(); ++g) {
      if ((index.outlineOf[g] & kOutlineSideBit) == 0) continue;
      note(index.startId[g]);
      if (index.endId[g] != index.startId[g]) note(index.endId[g]);
    }
    for (int8_t &known : count) known = known > 2 ? 1 : 0;
    return;
  }
  // Each range asks for its own ids only: a range writes no answer that
  // another reads or writes.
  forEachRange(analysis.selectionIndex.pinchOf.size(), [&analysis](size_t begin, size_t end) {
    for (size_t id = begin; id < end; ++id) isPinchPointAt(analysis, static_cast<int32_t>(id));
  });
}

namespace {

// The first side in list order starting at position id, in a polygon before
// polygon i, whose vertex has `previous` as its previous outline point; -1
// when there is none.
int32_t firstEarlierWithPrevious(AnalysisRun &analysis, WalkMemory *memory, int32_t id, int i,
                                 const Vector3 &previous) {
  const SelectionIndex &index = analysis.selectionIndex;
  const SideSpan sides = sidesStartingAt(analysis, id);
  if (memory != nullptr && sides.last - sides.first > kCrowded) {
    auto &firstByPrevious = memory->firstByPrevious;
    auto found = firstByPrevious.find(id);
    if (found == firstByPrevious.end()) {
      WalkMemory::FirstByPrevious table;
      table.points.reserve(static_cast<size_t>(sides.last - sides.first));
      for (int32_t g : sides) {
        const int32_t polygon = index.polygonOf[g];
        const int32_t before = table.points.size();
        const int32_t key = table.points.add(
            previousOutlinePoint(analysis, polygon, g - index.firstEdge[polygon], nullptr, memory));
        if (key != PositionKeys::kNone && table.points.size() != before)
          table.firstSide.push_back(g);
      }
      found = firstByPrevious.emplace(id, std::move(table)).first;
    }
    const int32_t key = found->second.points.find(previous);
    if (key == PositionKeys::kNone) return -1;
    const int32_t g = found->second.firstSide[static_cast<size_t>(key)];
    return index.polygonOf[g] < i ? g : -1;
  }
  for (int32_t g : sides) {
    const int32_t earlier = index.polygonOf[g];
    if (earlier >= i) break;
    if (samePosition(
            previousOutlinePoint(analysis, earlier, g - index.firstEdge[earlier], nullptr, memory),
            previous))
      return g;
  }
  return -1;
}

}  // namespace

int32_t findSameFanVertex(AnalysisRun &analysis, int i, int j) {
  return findSameFanVertex(analysis, i, j, previousOutlinePoint(analysis, i, j));
}

int32_t findSameFanVertex(AnalysisRun &analysis, int i, int j, const Vector3 &previous,
                          WalkMemory *memory, KeptShifts *keptShifts) {
  VertexRecord &vertex = vertexAt(analysis, i, j);
  const SelectionIndex &index = analysis.selectionIndex;
  const int32_t g = firstEarlierWithPrevious(
      analysis, memory, index.startId[sideNumber(analysis, i, j)], i, previous);
  if (g < 0) return 0;
  const int32_t earlier = index.polygonOf[g];
  const int k = g - index.firstEdge[earlier];
  const VertexRecord &candidate = vertexAt(analysis, earlier, k);
  const int steps = std::min(runParameters.pointCount, stepCountOf(candidate));
  for (int step = 0; step < steps; ++step)
    vertex.stepPositions.at(step) = candidate.stepPositions.at(step);
  if (keptShifts != nullptr) {
    const auto kept = keptShifts->pinchShifts.find(g);
    if (kept != keptShifts->pinchShifts.end())
      keptShifts->pinchShifts[sideNumber(analysis, i, j)] = kept->second;
  }
  return vertexNumberAt(analysis, g);
}

}  // namespace edgewright
