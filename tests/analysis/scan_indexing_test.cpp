// The start ids a helper thread gives the sides while a scan records them:
// the index takes them when they are the selection's, and is built alike
// when the scan outgrew the room the helper read from.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/parallel_ranges.h"
#include "analysis/selection_index.h"
#include "support/forced_ranges.h"
#include "support/selection_builder.h"
#include "analysis/analysis_run.h"

using namespace edgewright;

namespace {

struct ForcedRanges {
  ForcedRanges() { testRangeCount = 3; }  // a helper whatever the size
  ~ForcedRanges() { testRangeCount = 0; }
};

// Records the polygons as the scan does, with room for `room` of them.
void scanInto(AnalysisRun &analysis, const std::vector<PolygonRecord> &polygons, size_t room) {
  LargeVector<PolygonRecord>().swap(analysis.selectedPolygons);
  analysis.selectedPolygons.reserve(room);
  startIndexingScan(analysis, room);
  if (usableCores() >= 2) {
    EXPECT_TRUE(scanIsIndexed(analysis));
  }
  for (const PolygonRecord &polygon : polygons) {
    if (scanIsIndexed(analysis) &&
        !scanIndexingHasRoomFor(analysis, analysis.selectedPolygons.size() + 1))
      forgetScannedStartIds(analysis);
    analysis.selectedPolygons.push_back(polygon);
    if (scanIsIndexed(analysis)) noteScannedPolygons(analysis, analysis.selectedPolygons.size());
  }
  endIndexingScan(analysis);
}

TEST(ScanIndexingTest, TheIndexIsTheSameWithOrWithoutTheHelper) {
  ForcedRanges forced;
  AnalysisRun analysis;
  testsel::setSelection(analysis, testsel::gridPoints(12), testsel::gridQuads(12), false);
  const std::vector<PolygonRecord> polygons(analysis.selectedPolygons.begin(),
                                            analysis.selectedPolygons.end());
  buildSelectionIndex(analysis);
  const std::vector<int32_t> plain(analysis.selectionIndex.startId.begin(),
                                   analysis.selectionIndex.startId.end());
  const int32_t plainIds = analysis.selectionIndex.positions.size();
  // Room for all: the helper's ids are taken; room for a few: the helper
  // stops before the list moves, and the index is built after the scan.
  for (size_t room : {polygons.size(), size_t{5}}) {
    scanInto(analysis, polygons, room);
    buildSelectionIndex(analysis);
    EXPECT_EQ(std::vector<int32_t>(analysis.selectionIndex.startId.begin(),
                                   analysis.selectionIndex.startId.end()),
              plain)
        << "room " << room;
    EXPECT_EQ(analysis.selectionIndex.positions.size(), plainIds) << "room " << room;
    EXPECT_EQ(analysis.selectionIndex.positions.find(polygons[7].edges[2].start.position),
              plain[7 * 4 + 2]);
  }
  // Polygons taken out after the scan leave the scanned ids unused.
  scanInto(analysis, polygons, polygons.size());
  analysis.selectedPolygons.erase(analysis.selectedPolygons.begin());
  buildSelectionIndex(analysis);
  EXPECT_EQ(analysis.selectionIndex.startId[0], 0);
  EXPECT_EQ(analysis.selectionIndex.positions.size(), plainIds - 1);
  clearSelectionIndex(analysis);
  LargeVector<PolygonRecord>().swap(analysis.selectedPolygons);
}

}  // namespace
