// Building and releasing the run's index over the selection's sides.
#include "analysis/selection_index.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

#include "analysis/outline.h"
#include "analysis/parallel_ranges.h"
#include "analysis/polygon_records.h"
#include "analysis/scan_handoff.h"

namespace edgewright {

namespace {

// Point IDs below this are looked up in a table by ID.
constexpr LWPntID kDensePointIds = LWPntID{1} << 26;

// Per-id lists by a counting sort, so each list keeps the sides' order.
// Each id's count goes two places up, so that after the sums entry id + 1
// is where the id's list starts; placing a side moves it on, and when all
// are placed it is where the id's list ends, which is entry id + 1 of the
// bounds: no copy of the bounds is needed to place the sides.
void fillLists(const LargeVector<int32_t> &idOf, int32_t ids, LargeVector<int32_t> *begin,
               LargeVector<int32_t> *list) {
  LargeVector<int32_t> &bounds = *begin;
  bounds.assign(static_cast<size_t>(ids) + 2, 0);
  for (int32_t id : idOf)
    if (id >= 0) ++bounds[static_cast<size_t>(id) + 2];
  for (size_t k = 2; k < bounds.size(); ++k) bounds[k] += bounds[k - 1];
  list->assign(static_cast<size_t>(bounds.back()), 0);
  for (size_t side = 0; side < idOf.size(); ++side) {
    const int32_t id = idOf[side];
    if (id >= 0)
      (*list)[static_cast<size_t>(bounds[static_cast<size_t>(id) + 1]++)] =
          static_cast<int32_t>(side);
  }
  bounds.pop_back();
}

// The home slot of an end id in a crowded list's table: a multiple by an odd
// constant, so that the dense ids of nearby positions spread over the slots.
size_t slotOfOther(int32_t other, size_t mask) {
  const uint64_t hash = static_cast<uint64_t>(static_cast<uint32_t>(other)) * 0x9E3779B97F4A7C15ULL;
  return static_cast<size_t>(hash >> 32) & mask;
}

// The sorted copies of the lists longer than kCrowded: per such id, its sides
// by the id at their other end, then by side number (list order), and the
// table of the first side of each other id.
void sortCrowdedLists(const LargeVector<int32_t> &begin, const LargeVector<int32_t> &list,
                      const LargeVector<int32_t> &otherOf,
                      std::unordered_map<int32_t, SelectionIndex::CrowdedSides> *crowded) {
  crowded->clear();
  for (size_t id = 0; id + 1 < begin.size(); ++id) {
    const int32_t first = begin[id], last = begin[id + 1];
    if (last - first <= kCrowded) continue;
    SelectionIndex::CrowdedSides &entry = (*crowded)[static_cast<int32_t>(id)];
    std::vector<SelectionIndex::OtherEnd> &sorted = entry.sorted;
    sorted.reserve(static_cast<size_t>(last - first));
    for (int32_t k = first; k < last; ++k) sorted.push_back({otherOf[list[k]], list[k]});
    std::sort(sorted.begin(), sorted.end(),
              [](const SelectionIndex::OtherEnd &x, const SelectionIndex::OtherEnd &y) {
                return x.other != y.other ? x.other < y.other : x.side < y.side;
              });
    // At most half the slots taken.
    size_t slots = 1;
    while (slots < 2 * sorted.size()) slots *= 2;
    entry.firstOf.assign(slots, -1);
    for (size_t k = 0; k < sorted.size(); ++k) {
      if (k > 0 && sorted[k].other == sorted[k - 1].other) continue;
      size_t slot = slotOfOther(sorted[k].other, slots - 1);
      while (entry.firstOf[slot] >= 0) slot = (slot + 1) & (slots - 1);
      entry.firstOf[slot] = static_cast<int32_t>(k);
    }
  }
}

// The entries of a crowded list whose other end is `other`.
std::pair<const SelectionIndex::OtherEnd *, const SelectionIndex::OtherEnd *> entriesWith(
    const SelectionIndex::CrowdedSides &crowded, int32_t other) {
  const std::vector<SelectionIndex::OtherEnd> &sorted = crowded.sorted;
  const size_t mask = crowded.firstOf.size() - 1;
  for (size_t slot = slotOfOther(other, mask); crowded.firstOf[slot] >= 0;
       slot = (slot + 1) & mask) {
    const SelectionIndex::OtherEnd *first = sorted.data() + crowded.firstOf[slot];
    if (first->other != other) continue;
    const SelectionIndex::OtherEnd *last = first + 1;
    while (last != sorted.data() + sorted.size() && last->other == other) ++last;
    return {first, last};
  }
  return {nullptr, nullptr};
}

// The sides from a to b are both among the sides starting at a and among
// those ending at b, in list order in each: where a point that many sides
// share meets one that few do, the short list answers.
bool endsAtBAreFewer(AnalysisRun &analysis, int32_t a, int32_t b) {
  const SelectionIndex &index = analysis.selectionIndex;
  const int32_t ending = index.endsBegin[b + 1] - index.endsBegin[b];
  return ending <= kCrowded && ending < index.startsBegin[a + 1] - index.startsBegin[a];
}

int32_t countFromTo(AnalysisRun &analysis, int32_t a, int32_t b) {
  const SelectionIndex &index = analysis.selectionIndex;
  int32_t count = 0;
  if (endsAtBAreFewer(analysis, a, b)) {
    for (int32_t f : sidesEndingAt(analysis, b)) count += index.startId[f] == a;
  } else if (index.startsBegin[a + 1] - index.startsBegin[a] > kCrowded) {
    const auto range = entriesWith(index.startsByEnd.at(a), b);
    count = static_cast<int32_t>(range.second - range.first);
  } else {
    for (int32_t f : sidesStartingAt(analysis, a)) count += index.endId[f] == b;
  }
  return count;
}

}  // namespace

int32_t firstSideFromTo(AnalysisRun &analysis, int32_t a, int32_t b, int32_t skipPolygon) {
  const SelectionIndex &index = analysis.selectionIndex;
  if (a < 0 || b < 0) return -1;
  if (endsAtBAreFewer(analysis, a, b)) {
    for (int32_t f : sidesEndingAt(analysis, b))
      if (index.startId[f] == a && index.polygonOf[f] != skipPolygon) return f;
    return -1;
  }
  if (index.startsBegin[a + 1] - index.startsBegin[a] > kCrowded) {
    const auto range = entriesWith(index.startsByEnd.at(a), b);
    for (const SelectionIndex::OtherEnd *e = range.first; e != range.second; ++e)
      if (index.polygonOf[e->side] != skipPolygon) return e->side;
    return -1;
  }
  for (int32_t f : sidesStartingAt(analysis, a))
    if (index.endId[f] == b && index.polygonOf[f] != skipPolygon) return f;
  return -1;
}

int32_t sidesBetween(AnalysisRun &analysis, int32_t a, int32_t b) {
  int32_t reverse = 0;
  return sidesBetween(analysis, a, b, &reverse);
}

int32_t sidesBetween(AnalysisRun &analysis, int32_t a, int32_t b, int32_t *reverse) {
  *reverse = 0;
  if (a < 0 || b < 0) return 0;
  const int32_t forward = countFromTo(analysis, a, b);
  *reverse = a == b ? forward : countFromTo(analysis, b, a);
  return a == b ? forward : forward + *reverse;
}

namespace {

// Gives sides their polygon and start id, and polygons their first side,
// appended to an index polygon by polygon in list order.
class StartIds {
 public:
  StartIds(SelectionIndex *index, size_t sides) : index_(index) {
    index_->polygonOf.reserve(sides);
    index_->startId.reserve(sides);
    // Most positions are shared by several sides (four in a grid of quads);
    // the table grows where they are not.
    index_->positions.reserve(sides / 4 + 16);
    // A table by ID while the IDs are about as many as the sides, as a
    // host's dense IDs are; larger IDs are hashed by position like the rest.
    tableLimit_ = static_cast<LWPntID>(std::min<size_t>(kDensePointIds, 4 * sides + 1024));
  }

  // Polygons [first, last) of polygons; those up to `known` may be looked
  // ahead at.
  void add(const PolygonRecord *polygons, size_t first, size_t last, size_t known) {
    for (size_t i = first; i < last; ++i) {
      if (i + kAhead < known) prefetchPolygon(polygons[i + kAhead]);
      index_->firstEdge.push_back(static_cast<int32_t>(index_->polygonOf.size()));
      for (const EdgeRecord &edge : polygons[i].edges) {
        index_->polygonOf.push_back(static_cast<int32_t>(i));
        index_->startId.push_back(idOf(edge.start.position, edge.sourcePoint));
      }
    }
  }

  // The closing entry of firstEdge: the side count.
  void finish() { index_->firstEdge.push_back(static_cast<int32_t>(index_->polygonOf.size())); }

 private:
  // The positions a few polygons ahead that will be hashed (their point has
  // no id yet) have their slots brought in while this one is done.
  static constexpr size_t kAhead = 6;

  // Vertices of one host point share its position: the id found for a
  // point is taken again (after an exact comparison) without hashing.
  int32_t idOf(const Vector3 &position, LWPntID point) {
    if (point != 0 && point < idOfPoint_.size()) {
      const int32_t known = idOfPoint_[point];
      if (known >= 0 && samePosition(index_->positions.keyOf(known), position)) return known;
    }
    const int32_t id = index_->positions.add(position);
    if (point != 0 && point < tableLimit_) {
      if (point >= idOfPoint_.size())
        idOfPoint_.resize(std::max<size_t>(point + 1, 2 * idOfPoint_.size()), -1);
      idOfPoint_[point] = id;
    }
    return id;
  }

  void prefetchPolygon(const PolygonRecord &polygon) const {
    for (const EdgeRecord &edge : polygon.edges) {
      const LWPntID point = edge.sourcePoint;
      if (point != 0 && point < idOfPoint_.size() && idOfPoint_[point] >= 0) continue;
      index_->positions.prefetch(edge.start.position);
    }
  }

  SelectionIndex *index_;
  LargeVector<int32_t> idOfPoint_;
  LWPntID tableLimit_ = 0;
};

// Below this many polygons a scan is not indexed while it runs.
constexpr size_t kIndexedScanMinimum = 16384;

void indexWhileScanning(ScanIndexing *indexing, size_t expected) {
  ScanIndexing &scan = *indexing;
  try {
    StartIds ids(&scan.part, 4 * expected);
    size_t done = 0;
    for (;;) {
      size_t known = 0;
      bool ended = false;
      if (!scan.handoff.waitForWork(done, &known, &ended)) return;
      if (known > done) {
        ids.add(scan.records, done, known, known);
        done = known;
      }
      if (ended) break;
    }
    ids.finish();
    scan.polygons = done;
  } catch (...) {
    // Without memory for the index it is built after the scan as ever.
    scan.failed = true;
  }
}

// Whether firstEdge numbers the sides of selectedPolygons as they are: one
// entry per polygon and the side count, each polygon's sides in between.
// The polygons are compared on several threads.
bool numbersTheSides(AnalysisRun &analysis, const LargeVector<int32_t> &firstEdge) {
  const auto &polygons = analysis.selectedPolygons;
  if (firstEdge.size() != polygons.size() + 1) return false;
  std::atomic<bool> same{true};
  forEachRange(polygons.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      if (firstEdge[i + 1] - firstEdge[i] != static_cast<int32_t>(polygons[i].edges.size())) {
        same.store(false, std::memory_order_relaxed);
        return;
      }
    }
  });
  return same.load();
}

// The scanned start ids, moved into selectionIndex when they are those of
// selectedPolygons as they are now; whether they were.
bool takeScannedStartIds(AnalysisRun &analysis) {
  ScanIndexing &scan = analysis.scanIndexing;
  const bool usable = scan.ready && scan.polygons == analysis.selectedPolygons.size() &&
                      numbersTheSides(analysis, scan.part.firstEdge);
  SelectionIndex &index = analysis.selectionIndex;
  if (usable) {
    index.positions = std::move(scan.part.positions);
    index.firstEdge.swap(scan.part.firstEdge);
    index.polygonOf.swap(scan.part.polygonOf);
    index.startId.swap(scan.part.startId);
  }
  forgetScannedStartIds(analysis);
  return usable;
}

}  // namespace

void startIndexingScan(AnalysisRun &analysis, size_t polygonsExpected) {
  ScanIndexing &scan = analysis.scanIndexing;
  forgetScannedStartIds(analysis);
  if ((polygonsExpected < kIndexedScanMinimum && forcedRangeCount() <= 0) || usableCores() < 2)
    return;
  if (analysis.selectedPolygons.capacity() - analysis.selectedPolygons.size() < polygonsExpected)
    return;
  if (!analysis.selectedPolygons.empty()) return;  // the ids start from the list's first polygon
  scan.records = analysis.selectedPolygons.data();
  scan.room = analysis.selectedPolygons.capacity();
  scan.handoff.reset();
  scan.failed = false;
  try {
    scan.helper = std::thread(indexWhileScanning, &scan, polygonsExpected);
  } catch (const std::system_error &) {
    // Without a helper the index is built after the scan.
  }
}

bool scanIsIndexed(AnalysisRun &analysis) { return analysis.scanIndexing.helper.joinable(); }

bool scanIndexingHasRoomFor(AnalysisRun &analysis, size_t polygons) {
  return polygons <= analysis.scanIndexing.room;
}

void noteScannedPolygons(AnalysisRun &analysis, size_t count) {
  analysis.scanIndexing.handoff.publish(count);
}

void endIndexingScan(AnalysisRun &analysis) {
  ScanIndexing &scan = analysis.scanIndexing;
  if (!scan.helper.joinable()) return;
  scan.handoff.end();
  scan.helper.join();
  scan.ready = !scan.failed;
}

void forgetScannedStartIds(AnalysisRun &analysis) {
  ScanIndexing &scan = analysis.scanIndexing;
  if (scan.helper.joinable()) {
    scan.handoff.abandon();
    scan.helper.join();
  }
  scan.ready = false;
  scan.polygons = 0;
  scan.records = nullptr;
  scan.room = 0;
  scan.part.positions.clear();
  for (LargeVector<int32_t> *list :
       {&scan.part.firstEdge, &scan.part.polygonOf, &scan.part.startId})
    LargeVector<int32_t>().swap(*list);
}

void buildSelectionIndex(AnalysisRun &analysis) {
  SelectionIndex &index = analysis.selectionIndex;
  clearSelectionIndex(analysis, false);
  if (!takeScannedStartIds(analysis)) {
    size_t sides = 0;
    for (const PolygonRecord &polygon : analysis.selectedPolygons) sides += polygon.edges.size();
    index.firstEdge.reserve(analysis.selectedPolygons.size() + 1);
    StartIds ids(&index, sides);
    ids.add(analysis.selectedPolygons.data(), 0, analysis.selectedPolygons.size(),
            analysis.selectedPolygons.size());
    ids.finish();
  }
  // A side ends where the next side of its polygon starts; each range of
  // polygons writes its own sides.
  index.endId.resize(index.startId.size());
  forEachRange(analysis.selectedPolygons.size(), [&index](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const int32_t first = index.firstEdge[i], count = index.firstEdge[i + 1] - first;
      for (int32_t j = 0; j < count; ++j)
        index.endId[static_cast<size_t>(first + j)] =
            index.startId[static_cast<size_t>(first + (j + 1 == count ? 0 : j + 1))];
    }
  });
  const int32_t ids = index.positions.size();
  // The two sorts share nothing: one thread each.
  forEachRange(
      2,
      [&index, ids](size_t begin, size_t end) {
        for (size_t which = begin; which < end; ++which) {
          if (which == 0) {
            fillLists(index.startId, ids, &index.startsBegin, &index.starts);
          } else {
            fillLists(index.endId, ids, &index.endsBegin, &index.ends);
          }
        }
      },
      1);
  index.pinchOf.assign(static_cast<size_t>(ids), -1);
  sortCrowdedLists(index.startsBegin, index.starts, index.endId, &index.startsByEnd);
  indexOutlineCorners(analysis);
}

void ensureSelectionIndex(AnalysisRun &analysis) {
  if (!numbersTheSides(analysis, analysis.selectionIndex.firstEdge)) buildSelectionIndex(analysis);
}

void indexOutlineCorners(AnalysisRun &analysis) {
  SelectionIndex &index = analysis.selectionIndex;
  index.cornerOf.assign(static_cast<size_t>(index.positions.size()), -1);
  for (size_t k = 0; k < analysis.outlineCorners.size(); ++k) {
    const int32_t id = index.positions.find(analysis.outlineCorners[k].corner);
    if (id >= 0 && index.cornerOf[static_cast<size_t>(id)] < 0)
      index.cornerOf[static_cast<size_t>(id)] = static_cast<int32_t>(k);
  }
}

void clearSelectionIndex(AnalysisRun &analysis, bool scannedIdsToo) {
  if (scannedIdsToo) forgetScannedStartIds(analysis);
  SelectionIndex &index = analysis.selectionIndex;
  index.positions.clear();
  for (LargeVector<int32_t> *list :
       {&index.firstEdge, &index.polygonOf, &index.startId, &index.endId, &index.startsBegin,
        &index.starts, &index.endsBegin, &index.ends, &index.cornerOf})
    LargeVector<int32_t>().swap(*list);
  LargeVector<int8_t>().swap(index.pinchOf);
  LargeVector<int8_t>().swap(index.outlineOf);
  index.startsByEnd.clear();
  // What the group path found per side goes with the side numbers.
  LargeVector<VertexClass>().swap(analysis.vertexClasses);
  LargeVector<int32_t>().swap(analysis.vertexNumbers);
  LargeVector<int8_t>().swap(analysis.closedFans);
}

}  // namespace edgewright
