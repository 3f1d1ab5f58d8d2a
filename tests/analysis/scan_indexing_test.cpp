// The start ids a helper thread gives the sides while a scan records them:
// the index takes them when they are the selection's, and is built alike
// when the scan outgrew the room the helper read from.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/parallel_ranges.h"
#include "analysis/selection_index.h"
#include "support/forced_ranges.h"
#include "support/selection_builder.h"
#include "support/test_analysis.h"

using namespace edgewright;

namespace {

struct ForcedRanges {
  ForcedRanges() { testRangeCount = 3; }  // a helper whatever the size
  ~ForcedRanges() { testRangeCount = 0; }
};

// Records the polygons as the scan does, with room for `room` of them.
void scanInto(const std::vector<PolygonRecord> &polygons, size_t room) {
  LargeVector<PolygonRecord>().swap(currentAnalysis->selectedPolygons);
  currentAnalysis->selectedPolygons.reserve(room);
  startIndexingScan(room);
  if (usableCores() >= 2) {
    EXPECT_TRUE(scanIsIndexed());
  }
  for (const PolygonRecord &polygon : polygons) {
    if (scanIsIndexed() && !scanIndexingHasRoomFor(currentAnalysis->selectedPolygons.size() + 1))
      forgetScannedStartIds();
    currentAnalysis->selectedPolygons.push_back(polygon);
    if (scanIsIndexed()) noteScannedPolygons(currentAnalysis->selectedPolygons.size());
  }
  endIndexingScan();
}

TEST(ScanIndexingTest, TheIndexIsTheSameWithOrWithoutTheHelper) {
  ForcedRanges forced;
  testsel::setSelection(testsel::gridPoints(12), testsel::gridQuads(12), false);
  const std::vector<PolygonRecord> polygons(currentAnalysis->selectedPolygons.begin(),
                                            currentAnalysis->selectedPolygons.end());
  buildSelectionIndex();
  const std::vector<int32_t> plain(currentAnalysis->selectionIndex.startId.begin(),
                                   currentAnalysis->selectionIndex.startId.end());
  const int32_t plainIds = currentAnalysis->selectionIndex.positions.size();
  // Room for all: the helper's ids are taken; room for a few: the helper
  // stops before the list moves, and the index is built after the scan.
  for (size_t room : {polygons.size(), size_t{5}}) {
    scanInto(polygons, room);
    buildSelectionIndex();
    EXPECT_EQ(std::vector<int32_t>(currentAnalysis->selectionIndex.startId.begin(),
                                   currentAnalysis->selectionIndex.startId.end()),
              plain)
        << "room " << room;
    EXPECT_EQ(currentAnalysis->selectionIndex.positions.size(), plainIds) << "room " << room;
    EXPECT_EQ(currentAnalysis->selectionIndex.positions.find(polygons[7].edges[2].start.position),
              plain[7 * 4 + 2]);
  }
  // Polygons taken out after the scan leave the scanned ids unused.
  scanInto(polygons, polygons.size());
  currentAnalysis->selectedPolygons.erase(currentAnalysis->selectedPolygons.begin());
  buildSelectionIndex();
  EXPECT_EQ(currentAnalysis->selectionIndex.startId[0], 0);
  EXPECT_EQ(currentAnalysis->selectionIndex.positions.size(), plainIds - 1);
  clearSelectionIndex();
  LargeVector<PolygonRecord>().swap(currentAnalysis->selectedPolygons);
}

}  // namespace
