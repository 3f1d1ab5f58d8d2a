// The indexes of one run over the sides of selectedPolygons: a dense id for
// every distinct position and, per id, the sides that start and that end
// there, in list order. They answer the searches of the analysis and the
// construction with the first (or last) match in list order, as a walk
// through the polygons and their sides would.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/polygon_records.h"
#include "analysis/position_keys.h"
#include "host_link/large_pages.h"

namespace edgewright {

// A run of side numbers.
struct SideSpan {
  const int32_t *first;
  const int32_t *last;
  const int32_t *begin() const { return first; }
  const int32_t *end() const { return last; }
};

// Builds the index for selectedPolygons as they are now.
void buildSelectionIndex(AnalysisRun &analysis);
// Builds it unless it was built for a selection of the same polygon and
// side counts: the lists are complete, and their positions fixed, once the
// analysis has built it.
void ensureSelectionIndex(AnalysisRun &analysis);
// Releases it with the columns numbered by its sides (vertexClasses,
// vertexNumbers, closedFans), and the start ids of a scan unless told
// otherwise; the command run does so with the run's lists.
void clearSelectionIndex(AnalysisRun &analysis, bool scannedIdsToo = true);

// The first part of the index (each side's polygon and start id, each
// polygon's first side, the position ids) built on a helper thread while
// the scan records a large selection, since that part reads each polygon
// alone, in list order: startIndexingScan before the scan's first polygon,
// with the room selectedPolygons has taken for the polygons expected (it
// starts nothing for a small or an unreserved list, or on one core);
// noteScannedPolygons after each one; endIndexingScan when the scan is
// done, on every way out. While the helper runs the list must not grow
// past its room (scanIndexingHasRoomFor) nor change what it published:
// forgetScannedStartIds stops it first. buildSelectionIndex takes the part
// when it belongs to selectedPolygons as they are (the same polygons with
// the same side counts, none taken out since: leaving polygons out forgets
// it), and builds it as ever otherwise.
void startIndexingScan(AnalysisRun &analysis, size_t polygonsExpected);
bool scanIsIndexed(AnalysisRun &analysis);
bool scanIndexingHasRoomFor(AnalysisRun &analysis, size_t polygons);
void noteScannedPolygons(AnalysisRun &analysis, size_t count);
void endIndexingScan(AnalysisRun &analysis);
void forgetScannedStartIds(AnalysisRun &analysis);
// Fills cornerOf from outlineCorners.
void indexOutlineCorners(AnalysisRun &analysis);

inline int32_t sideNumber(const AnalysisRun &analysis, int i, int j) {
  return analysis.selectionIndex.firstEdge[i] + j;
}

// Side g itself.
inline EdgeRecord &sideAt(AnalysisRun &analysis, int32_t g) {
  const int32_t i = analysis.selectionIndex.polygonOf[g];
  return analysis.selectedPolygons[i].edges[g - analysis.selectionIndex.firstEdge[i]];
}

// What the group path found for the start vertex of side g: its class
// (kUnclassified before), its vertexNumber (0 unless it gave it a fan
// number) and whether it is in a closed fan.
inline VertexClass vertexClassAt(const AnalysisRun &analysis, int32_t g) {
  const LargeVector<VertexClass> &classes = analysis.vertexClasses;
  return classes.empty() ? VertexClass::kUnclassified : classes[static_cast<size_t>(g)];
}
inline int32_t vertexNumberAt(const AnalysisRun &analysis, int32_t g) {
  const LargeVector<int32_t> &numbers = analysis.vertexNumbers;
  return numbers.empty() ? 0 : numbers[static_cast<size_t>(g)];
}
inline bool fanClosedAt(const AnalysisRun &analysis, int32_t g) {
  const LargeVector<int8_t> &closed = analysis.closedFans;
  return !closed.empty() && closed[static_cast<size_t>(g)] != 0;
}

// The position side g ends at: the start of the next side of its polygon.
inline const Vector3 &sideEndAt(const AnalysisRun &analysis, int32_t g) {
  const int32_t i = analysis.selectionIndex.polygonOf[g];
  return sideEndPosition(analysis.selectedPolygons[i],
                         static_cast<size_t>(g - analysis.selectionIndex.firstEdge[i]));
}

// The sides that start (end) at position id, in list order; none for kNone.
inline SideSpan sidesStartingAt(const AnalysisRun &analysis, int32_t id) {
  if (id < 0) return SideSpan{nullptr, nullptr};
  const SelectionIndex &index = analysis.selectionIndex;
  const int32_t *base = index.starts.data();
  return SideSpan{base + index.startsBegin[id], base + index.startsBegin[id + 1]};
}
inline SideSpan sidesEndingAt(const AnalysisRun &analysis, int32_t id) {
  if (id < 0) return SideSpan{nullptr, nullptr};
  const SelectionIndex &index = analysis.selectionIndex;
  const int32_t *base = index.ends.data();
  return SideSpan{base + index.endsBegin[id], base + index.endsBegin[id + 1]};
}

// The first side in list order that runs from position id a to b and is not
// in polygon skipPolygon (-1: none skipped); -1 when there is none.
int32_t firstSideFromTo(AnalysisRun &analysis, int32_t a, int32_t b, int32_t skipPolygon);

// The number of sides from a to b, and, when a and b differ, from b to a.
int32_t sidesBetween(AnalysisRun &analysis, int32_t a, int32_t b);
// The same, with *reverse set to the number of sides from b to a (0 when
// either id is kNone): a side from a to b has a twin exactly when that is
// not 0, so one walk of the lists gives a side both its share count and
// its outline answer.
int32_t sidesBetween(AnalysisRun &analysis, int32_t a, int32_t b, int32_t *reverse);

// Calls visit(i) for every polygon that has a side starting or ending at
// position id, once each, in list order.
template <class Visit>
void forEachPolygonAt(const AnalysisRun &analysis, int32_t id, Visit visit) {
  const SideSpan a = sidesStartingAt(analysis, id), b = sidesEndingAt(analysis, id);
  const int32_t *p = a.first, *q = b.first;
  int32_t last = -1;
  while (p != a.last || q != b.last) {
    int32_t side;
    if (q == b.last || (p != a.last && *p <= *q)) {
      side = *p++;
    } else {
      side = *q++;
    }
    const int32_t polygon = analysis.selectionIndex.polygonOf[side];
    if (polygon != last) visit(polygon);
    last = polygon;
  }
}

}  // namespace edgewright
