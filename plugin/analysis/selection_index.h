// The indexes of one run over the sides of selectedPolygons: a dense id for
// every distinct position and, per id, the sides that start and that end
// there, in list order. They answer the searches of the analysis and the
// construction with the first (or last) match in list order, as a walk
// through the polygons and their sides would.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host_link/large_pages.h"
#include "analysis/polygon_records.h"
#include "analysis/position_keys.h"

namespace edgewright {

// Sides are numbered through the polygons in list order and each polygon's
// edges in order; side g is edge g - firstEdge[i] of polygon i.
//
// Cost, with E sides and P distinct positions: five 32-bit entries a side
// (polygon, start id, end id and one place in each per-id list), per
// position two list bounds, the corner entry and the pinch byte (13 bytes)
// plus the key table of PositionKeys (34 to 44 bytes), and one entry per
// polygon: about 20 E + 50 P bytes. Built once per run, in linear time (a
// counting sort keeps each per-id list in list order); a search costs the
// number of sides at one position.
struct SelectionIndex {
  PositionKeys positions;
  LargeVector<int32_t> firstEdge;  // per polygon, and the side count at the end
  LargeVector<int32_t> polygonOf;  // per side
  LargeVector<int32_t> startId;    // per side: the id of its start position
  LargeVector<int32_t> endId;      // per side: the id of its end position
  LargeVector<int32_t> startsBegin, starts;  // per id: the sides starting there
  LargeVector<int32_t> endsBegin, ends;      // per id: the sides ending there
  // Per id: the index in outlineCorners of the record with that corner, or -1.
  LargeVector<int32_t> cornerOf;
  // Per id: whether it is a pinch point, -1 when not asked yet.
  LargeVector<int8_t> pinchOf;
  // Per side: whether no side of the selection is its twin (it lies on the
  // outline); empty until the group path finds them all at once.
  LargeVector<int8_t> outlineOf;
  // Per id where more than kCrowded sides start: those sides as pairs of the
  // id at their end and the side, sorted, with a hash table from each end id
  // to its first pair, so that the sides between two positions that many
  // sides share are found in constant time, not by a walk through every side
  // at such a point. Where one of the two is shared by few sides, its own
  // list answers.
  struct OtherEnd {
    int32_t other;
    int32_t side;
  };
  struct CrowdedSides {
    std::vector<OtherEnd> sorted;  // by other id, then side number
    std::vector<int32_t> firstOf;  // open addressing: the index in sorted, or -1 for none
  };
  std::unordered_map<int32_t, CrowdedSides> startsByEnd;
};

// Lists of sides starting at one position longer than this have a sorted
// copy in startsByEnd.
constexpr int32_t kCrowded = 32;

extern SelectionIndex selectionIndex;

// A run of side numbers.
struct SideSpan {
  const int32_t *first;
  const int32_t *last;
  const int32_t *begin() const { return first; }
  const int32_t *end() const { return last; }
};

// Builds the index for selectedPolygons as they are now.
void buildSelectionIndex();
// Builds it unless it was built for a selection of the same polygon and
// side counts: the lists are complete, and their positions fixed, once the
// analysis has built it.
void ensureSelectionIndex();
// Releases it, and the start ids of a scan unless told otherwise; the
// command run does so with the run's lists.
void clearSelectionIndex(bool scannedIdsToo = true);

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
void startIndexingScan(size_t polygonsExpected);
bool scanIsIndexed();
bool scanIndexingHasRoomFor(size_t polygons);
void noteScannedPolygons(size_t count);
void endIndexingScan();
void forgetScannedStartIds();
// Fills cornerOf from outlineCorners.
void indexOutlineCorners();

inline int32_t sideNumber(int i, int j) { return selectionIndex.firstEdge[i] + j; }

// Side g itself.
inline EdgeRecord &sideAt(int32_t g) {
  const int32_t i = selectionIndex.polygonOf[g];
  return selectedPolygons[i].edges[g - selectionIndex.firstEdge[i]];
}

// The position side g ends at: the start of the next side of its polygon.
inline const Vector3 &sideEndAt(int32_t g) {
  const int32_t i = selectionIndex.polygonOf[g];
  return sideEndPosition(selectedPolygons[i], static_cast<size_t>(g - selectionIndex.firstEdge[i]));
}

// The sides that start (end) at position id, in list order; none for kNone.
inline SideSpan sidesStartingAt(int32_t id) {
  if (id < 0) return SideSpan{nullptr, nullptr};
  const int32_t *base = selectionIndex.starts.data();
  return SideSpan{base + selectionIndex.startsBegin[id], base + selectionIndex.startsBegin[id + 1]};
}
inline SideSpan sidesEndingAt(int32_t id) {
  if (id < 0) return SideSpan{nullptr, nullptr};
  const int32_t *base = selectionIndex.ends.data();
  return SideSpan{base + selectionIndex.endsBegin[id], base + selectionIndex.endsBegin[id + 1]};
}

// The first side in list order that runs from position id a to b and is not
// in polygon skipPolygon (-1: none skipped); -1 when there is none.
int32_t firstSideFromTo(int32_t a, int32_t b, int32_t skipPolygon);

// The number of sides from a to b, and, when a and b differ, from b to a.
int32_t sidesBetween(int32_t a, int32_t b);

// Calls visit(i) for every polygon that has a side starting or ending at
// position id, once each, in list order.
template <class Visit>
void forEachPolygonAt(int32_t id, Visit visit) {
  const SideSpan a = sidesStartingAt(id), b = sidesEndingAt(id);
  const int32_t *p = a.first, *q = b.first;
  int32_t last = -1;
  while (p != a.last || q != b.last) {
    int32_t side;
    if (q == b.last || (p != a.last && *p <= *q)) {
      side = *p++;
    } else {
      side = *q++;
    }
    const int32_t polygon = selectionIndex.polygonOf[side];
    if (polygon != last) visit(polygon);
    last = polygon;
  }
}

}  // namespace edgewright
