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

std::vector<Vector3> normalScratch;

namespace {

// Finds the first edge, in polygons other than skipPolygon (-1: none
// skipped), that runs from the end of edge j of polygon i to its start.
bool findTwin(int i, int j, int skipPolygon, VertexRef *twin) {
  const SelectionIndex &index = selectionIndex;
  const int32_t g = sideNumber(i, j);
  const int32_t f = firstSideFromTo(index.endId[g], index.startId[g], skipPolygon);
  if (f < 0) return false;
  const int32_t polygon = index.polygonOf[f];
  *twin = VertexRef{polygon, f - index.firstEdge[polygon]};
  return true;
}

// What the walks found while the pinch points are built, where many walks
// turn round the same point: each step of a walk depends on the side it
// crosses alone, so every side a walk crossed leads to where it ended (an
// outline side, or round a closed fan), and later walks stop at the first
// side already known. Without it a point that n polygons share would cost
// n walks of n steps for every vertex there. Per side, kUnknown until found;
// the tables are made at the first walk that needs them.
constexpr int32_t kUnknown = -2;
constexpr int32_t kClosed = -1;
struct WalkMemory {
  bool active = false;
  LargeVector<int32_t> previousEnd, nextEnd;  // the outline side reached, or kClosed
  LargeVector<int32_t> twinAnywhere;          // the twin side, or -1
  LargeVector<uint32_t> crossedBy;            // the long walk that last crossed the side
  uint32_t longWalks = 0;
  void ensureTables() {
    if (!previousEnd.empty()) return;
    const size_t sides = static_cast<size_t>(selectionIndex.firstEdge.back());
    previousEnd.assign(sides, kUnknown);
    nextEnd.assign(sides, kUnknown);
    twinAnywhere.assign(sides, kUnknown);
    crossedBy.assign(sides, 0);
  }
};
WalkMemory walkMemory;

// For a crowded position (more than kCrowded sides start there), while the
// walks are remembered: per previous outline point of the vertices there,
// the first of them in list order. The first earlier vertex with a point is
// then that first one when its polygon comes before, else there is none.
struct FirstByPrevious {
  PositionKeys points;
  std::vector<int32_t> firstSide;  // per key of points
};
std::unordered_map<int32_t, FirstByPrevious> firstByPrevious;


// The edges a walk has crossed, so that a walk round a closed fan ends: a
// short walk keeps them in a list, a long one (round a point that many
// polygons share) also in a table, or while the walks are remembered in the
// memory's marks.
class CrossedEdges {
 public:
  // Records the edge; false when it was already recorded.
  bool cross(int i, int j) {
    const int32_t side = sideNumber(i, j);
    if (seen_.size() < kShortWalk) {
      if (std::find(seen_.begin(), seen_.end(), side) != seen_.end()) return false;
      seen_.push_back(side);
      if (seen_.size() == kShortWalk) startLongWalk();
      return true;
    }
    if (mark_ != 0) {
      uint32_t &by = walkMemory.crossedBy[static_cast<size_t>(side)];
      if (by == mark_) return false;
      by = mark_;
      return true;
    }
    return table_.insert(side).second;
  }

 private:
  void startLongWalk() {
    if (!walkMemory.active) {
      table_.insert(seen_.begin(), seen_.end());
      return;
    }
    walkMemory.ensureTables();
    if (++walkMemory.longWalks == 0) {
      // The marks have come round: start them afresh.
      std::fill(walkMemory.crossedBy.begin(), walkMemory.crossedBy.end(), 0u);
      walkMemory.longWalks = 1;
    }
    mark_ = walkMemory.longWalks;
    for (int32_t side : seen_) walkMemory.crossedBy[static_cast<size_t>(side)] = mark_;
  }

  static constexpr size_t kShortWalk = 16;
  std::vector<int32_t> seen_;
  std::unordered_set<int32_t> table_;
  uint32_t mark_ = 0;  // the walk's mark in the memory, 0 when not marking
};

// A zero-length side does not lead anywhere: a walk passes over it within
// its polygon, to the nearest side after (before) it that has a length.
int skipZeroForward(int i, int j) {
  for (int steps = 0; steps < edgeCountOf(i) && isZeroLengthEdge(i, j); ++steps)
    j = nextEdgeIndex(i, j);
  return j;
}
int skipZeroBackward(int i, int j) {
  for (int steps = 0; steps < edgeCountOf(i) && isZeroLengthEdge(i, j); ++steps)
    j = previousEdgeIndex(i, j);
  return j;
}

void setReached(bool *reachedOutline, bool value) {
  if (reachedOutline != nullptr) *reachedOutline = value;
}

// The twin of side (i, j) in any polygon, as findTwin with no polygon skipped.
bool findAnyTwin(int i, int j, VertexRef *twin) {
  if (!walkMemory.active) return findTwin(i, j, -1, twin);
  walkMemory.ensureTables();
  int32_t &known = walkMemory.twinAnywhere[static_cast<size_t>(sideNumber(i, j))];
  if (known == kUnknown) {
    VertexRef found;
    known = findTwin(i, j, -1, &found) ? sideNumber(found.polygon, found.edge) : -1;
  }
  if (known < 0) return false;
  const int32_t polygon = selectionIndex.polygonOf[known];
  *twin = VertexRef{polygon, known - selectionIndex.firstEdge[polygon]};
  return true;
}

// While the walks are remembered: true, with *end set, when the walk from
// side is known; else notes side on the path of the walk under way.
bool recallWalk(LargeVector<int32_t> *ends, int32_t side, std::vector<int32_t> *path, int32_t *end) {
  if (!walkMemory.active) return false;
  walkMemory.ensureTables();
  const int32_t known = (*ends)[static_cast<size_t>(side)];
  if (known != kUnknown) {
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
    if (known == kUnknown) known = end;
  }
}

}  // namespace

bool isOutlineEdge(int i, int j) {
  const LargeVector<int8_t> &known = selectionIndex.outlineOf;
  if (!known.empty()) return known[static_cast<size_t>(sideNumber(i, j))] != 0;
  VertexRef twin;
  return !findTwin(i, j, -1, &twin);
}

void findOutlineSides() {
  SelectionIndex &index = selectionIndex;
  LargeVector<int8_t> outline(static_cast<size_t>(index.firstEdge.back()));
  // Each range answers for its own polygons' sides.
  forEachRange(selectedPolygons.size(), [&outline](size_t begin, size_t end) {
    for (int i = static_cast<int>(begin); i < static_cast<int>(end); ++i)
      for (int j = 0; j < edgeCountOf(i); ++j)
        outline[static_cast<size_t>(sideNumber(i, j))] = isOutlineEdge(i, j) ? 1 : 0;
  });
  index.outlineOf.swap(outline);
}

bool isOutlineSide(int32_t g) {
  const int32_t i = selectionIndex.polygonOf[g];
  return isOutlineEdge(i, g - selectionIndex.firstEdge[i]);
}

bool isPinchPoint(const Vector3 &p) { return isPinchPointAt(selectionIndex.positions.find(p)); }

bool isPinchPointAt(int32_t id) {
  SelectionIndex &index = selectionIndex;
  if (id < 0) return false;
  int8_t &known = index.pinchOf[id];
  if (known < 0) {
    // Each side that starts or ends at p counts once.
    int count = 0;
    for (int32_t g : sidesStartingAt(id))
      if (count <= 2 && isOutlineSide(g)) ++count;
    for (int32_t g : sidesEndingAt(id))
      if (count <= 2 && index.startId[g] != id && isOutlineSide(g)) ++count;
    known = count > 2 ? 1 : 0;
  }
  return known == 1;
}

bool isOutlineCorner(const Vector3 &p) {
  const int32_t id = selectionIndex.positions.find(p);
  return id >= 0 && selectionIndex.cornerOf[id] >= 0;
}

bool touchesPoint(int i, const Vector3 &p) {
  // Every side's end is the next side's start: the starts are all the points.
  for (const EdgeRecord &e : selectedPolygons[i].edges)
    if (samePosition(e.start.position, p)) return true;
  return false;
}

Vector3 previousOutlinePoint(int i, int j, bool *reachedOutline) {
  CrossedEdges crossed;
  std::vector<int32_t> path;  // the sides crossed, while the walks are remembered
  VertexRef at{i, j};
  int32_t end = kClosed;
  for (;;) {
    // The edge that ends at the vertex; its twin starts there.
    const int ending = skipZeroBackward(at.polygon, previousEdgeIndex(at.polygon, at.edge));
    const int32_t side = sideNumber(at.polygon, ending);
    if (recallWalk(&walkMemory.previousEnd, side, &path, &end)) break;
    if (!crossed.cross(at.polygon, ending)) break;
    VertexRef twin;
    if (!findTwin(at.polygon, ending, at.polygon, &twin)) {
      end = side;
      break;
    }
    at = twin;
  }
  if (walkMemory.active) rememberWalk(&walkMemory.previousEnd, path, end);
  setReached(reachedOutline, end != kClosed);
  // The outline side's start, or round a closed fan the vertex itself.
  return end != kClosed ? sideAt(end).start.position : vertexAt(i, j).position;
}

Vector3 nextOutlinePoint(int i, int j, bool *reachedOutline) {
  CrossedEdges crossed;
  std::vector<int32_t> path;  // the sides crossed, while the walks are remembered
  VertexRef at{i, j};
  int32_t end = kClosed;
  for (;;) {
    at.edge = skipZeroForward(at.polygon, at.edge);
    const int32_t side = sideNumber(at.polygon, at.edge);
    if (recallWalk(&walkMemory.nextEnd, side, &path, &end)) break;
    if (!crossed.cross(at.polygon, at.edge)) break;
    VertexRef twin;
    if (!findTwin(at.polygon, at.edge, at.polygon, &twin)) {
      end = side;
      break;
    }
    // The twin ends at the vertex; the next edge of its polygon starts there.
    at = VertexRef{twin.polygon, nextEdgeIndex(twin.polygon, twin.edge)};
  }
  if (walkMemory.active) rememberWalk(&walkMemory.nextEnd, path, end);
  setReached(reachedOutline, end != kClosed);
  // The outline side's end, or round a closed fan the vertex itself.
  return end != kClosed ? sideEndAt(end) : vertexAt(i, j).position;
}

void rememberWalks(bool on) {
  walkMemory.active = on;
  if (on) return;
  LargeVector<int32_t>().swap(walkMemory.previousEnd);
  LargeVector<int32_t>().swap(walkMemory.nextEnd);
  LargeVector<int32_t>().swap(walkMemory.twinAnywhere);
  LargeVector<uint32_t>().swap(walkMemory.crossedBy);
  walkMemory.longWalks = 0;
  firstByPrevious.clear();
}

void fanNormals(int i, int j) {
  CrossedEdges forward;
  VertexRef e{i, skipZeroForward(i, j)};
  VertexRef twin;
  while (forward.cross(e.polygon, e.edge) && findAnyTwin(e.polygon, e.edge, &twin)) {
    normalScratch.push_back(selectedPolygons[twin.polygon].normal);
    e = VertexRef{twin.polygon,
                  skipZeroForward(twin.polygon, nextEdgeIndex(twin.polygon, twin.edge))};
  }
  CrossedEdges backward;
  e = VertexRef{i, skipZeroBackward(i, previousEdgeIndex(i, j))};
  while (backward.cross(e.polygon, e.edge) && findAnyTwin(e.polygon, e.edge, &twin)) {
    normalScratch.push_back(selectedPolygons[twin.polygon].normal);
    e = VertexRef{twin.polygon,
                  skipZeroBackward(twin.polygon, previousEdgeIndex(twin.polygon, twin.edge))};
  }
}

void findPinchPoints() {
  // Each range asks for its own ids only: a range writes no answer that
  // another reads or writes.
  forEachRange(selectionIndex.pinchOf.size(), [](size_t begin, size_t end) {
    for (size_t id = begin; id < end; ++id) isPinchPointAt(static_cast<int32_t>(id));
  });
}

namespace {

// The first side in list order starting at position id, in a polygon before
// polygon i, whose vertex has `previous` as its previous outline point; -1
// when there is none.
int32_t firstEarlierWithPrevious(int32_t id, int i, const Vector3 &previous) {
  const SelectionIndex &index = selectionIndex;
  const SideSpan sides = sidesStartingAt(id);
  if (walkMemory.active && sides.last - sides.first > kCrowded) {
    auto found = firstByPrevious.find(id);
    if (found == firstByPrevious.end()) {
      FirstByPrevious table;
      table.points.reserve(static_cast<size_t>(sides.last - sides.first));
      for (int32_t g : sides) {
        const int32_t polygon = index.polygonOf[g];
        const int32_t before = table.points.size();
        const int32_t key =
            table.points.add(previousOutlinePoint(polygon, g - index.firstEdge[polygon]));
        if (key != PositionKeys::kNone && table.points.size() != before) table.firstSide.push_back(g);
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
    if (samePosition(previousOutlinePoint(earlier, g - index.firstEdge[earlier]), previous)) return g;
  }
  return -1;
}

}  // namespace

int32_t findSameFanVertex(int i, int j) {
  return findSameFanVertex(i, j, previousOutlinePoint(i, j));
}

int32_t findSameFanVertex(int i, int j, const Vector3 &previous) {
  VertexRecord &vertex = vertexAt(i, j);
  const SelectionIndex &index = selectionIndex;
  const int32_t g = firstEarlierWithPrevious(index.startId[sideNumber(i, j)], i, previous);
  if (g < 0) return 0;
  const int32_t earlier = index.polygonOf[g];
  const int k = g - index.firstEdge[earlier];
  const VertexRecord &candidate = vertexAt(earlier, k);
  const int steps = std::min(runParameters.pointCount, stepCountOf(candidate));
  for (int step = 0; step < steps; ++step)
    vertex.stepPositions.at(step) = candidate.stepPositions.at(step);
  const auto kept = keptShifts.pinchShifts.find(g);
  if (kept != keptShifts.pinchShifts.end()) keptShifts.pinchShifts[sideNumber(i, j)] = kept->second;
  return edgeAt(earlier, k).vertexNumber;
}

}  // namespace edgewright
