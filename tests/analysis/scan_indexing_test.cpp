// The start ids a helper thread gives the sides while a scan records them:
// the index takes them when they are the selection's, and is built alike
// when the scan outgrew the room the helper read from.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/parallel_ranges.h"
#include "support/forced_ranges.h"
#include "analysis/selection_index.h"
#include "support/selection_builder.h"

using namespace edgewright;

namespace {

struct ForcedRanges {
  ForcedRanges() { testRangeCount = 3; }  // a helper whatever the size
  ~ForcedRanges() { testRangeCount = 0; }
};

// Records the polygons as the scan does, with room for `room` of them.
void scanInto(const std::vector<PolygonRecord> &polygons, size_t room) {
  LargeVector<PolygonRecord>().swap(selectedPolygons);
  selectedPolygons.reserve(room);
  startIndexingScan(room);
  if (usableCores() >= 2) {
    EXPECT_TRUE(scanIsIndexed());
  }
  for (const PolygonRecord &polygon : polygons) {
    if (scanIsIndexed() && !scanIndexingHasRoomFor(selectedPolygons.size() + 1))
      forgetScannedStartIds();
    selectedPolygons.push_back(polygon);
    if (scanIsIndexed()) noteScannedPolygons(selectedPolygons.size());
  }
  endIndexingScan();
}

TEST(ScanIndexingTest, TheIndexIsTheSameWithOrWithoutTheHelper) {
  ForcedRanges forced;
  testsel::setSelection(testsel::gridPoints(12), testsel::gridQuads(12), false);
  const std::vector<PolygonRecord> polygons(selectedPolygons.begin(), selectedPolygons.end());
  buildSelectionIndex();
  const std::vector<int32_t> plain(selectionIndex.startId.begin(), selectionIndex.startId.end());
  const int32_t plainIds = selectionIndex.positions.size();
  // Room for all: the helper's ids are taken; room for a few: the helper
  // stops before the list moves, and the index is built after the scan.
  for (size_t room : {polygons.size(), size_t{5}}) {
    scanInto(polygons, room);
    buildSelectionIndex();
    EXPECT_EQ(std::vector<int32_t>(selectionIndex.startId.begin(), selectionIndex.startId.end()),
              plain)
        << "room " << room;
    EXPECT_EQ(selectionIndex.positions.size(), plainIds) << "room " << room;
    EXPECT_EQ(selectionIndex.positions.find(polygons[7].edges[2].start.position),
              plain[7 * 4 + 2]);
  }
  // Polygons taken out after the scan leave the scanned ids unused.
  scanInto(polygons, polygons.size());
  selectedPolygons.erase(selectedPolygons.begin());
  buildSelectionIndex();
  EXPECT_EQ(selectionIndex.startId[0], 0);
  EXPECT_EQ(selectionIndex.positions.size(), plainIds - 1);
  clearSelectionIndex();
  LargeVector<PolygonRecord>().swap(selectedPolygons);
}

}  // namespace
