// What one command run's analysis holds: the selected polygons and points,
// the counts of those left out, the outline corners, the index over the
// sides and the scan's helper. The command run makes one and hands it, or
// the part a function needs, to what it calls; nothing of it outlives the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <unordered_map>
#include <vector>

#include "analysis/outline.h"
#include "analysis/polygon_records.h"
#include "analysis/position_keys.h"
#include "analysis/scan_handoff.h"
#include "host_link/large_pages.h"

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
  LargeVector<int32_t> firstEdge;            // per polygon, and the side count at the end
  LargeVector<int32_t> polygonOf;            // per side
  LargeVector<int32_t> startId;              // per side: the id of its start position
  LargeVector<int32_t> endId;                // per side: the id of its end position
  LargeVector<int32_t> startsBegin, starts;  // per id: the sides starting there
  LargeVector<int32_t> endsBegin, ends;      // per id: the sides ending there
  // Per id: the index in outlineCorners of the record with that corner, or -1.
  LargeVector<int32_t> cornerOf;
  // Per id: whether it is a pinch point, -1 when not asked yet.
  LargeVector<int8_t> pinchOf;
  // Per side: kOutlineSideBit when no side of the selection is its twin
  // (it lies on the outline), and kCountedOnceBit when its share count is
  // 1; found with the share counts by analyseSelection (findOutlineSides
  // gives the first bit alone), empty until then.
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

// The bits of SelectionIndex::outlineOf.
constexpr int8_t kOutlineSideBit = 1, kCountedOnceBit = 2;

// Lists of sides starting at one position longer than this have a sorted
// copy in startsByEnd.
constexpr int32_t kCrowded = 32;

// The start ids of a scan, built on a helper thread as the scan goes:
// polygons are taken in batches once the scan has published them, from
// the records' fixed place (the list does not grow past the room taken
// beforehand while the helper runs).
constexpr size_t kIndexingBatch = 4096;
struct ScanIndexing {
  std::thread helper;
  ScanHandoff handoff{kIndexingBatch};
  const PolygonRecord *records = nullptr;
  size_t room = 0;
  // Whether `part` holds the start ids of every polygon the scan published
  // (`polygons` of them), ready for buildSelectionIndex.
  bool ready = false;
  bool failed = false;
  size_t polygons = 0;
  SelectionIndex part;
};

struct AnalysisRun {
  // Filled by the scans of the run.
  LargeVector<PolygonRecord> selectedPolygons;
  std::vector<Vector3> selectedPointPositions;
  // The number of polygons without a shape (see leaveOutShapelessPolygons)
  // that scanSelectedPolygons added since the run began or since
  // leaveOutShapelessPolygons last took them out, told while each record was
  // at hand: with none, the run need not look through the records again.
  int shapelessPolygonsScanned = 0;
  // The number of selected polygons that leaveOutShapelessPolygons took out
  // of the run, and how many of them were left out only because a coordinate
  // is too large for their area to be computed (kLargestAreaCoordinate).
  int leftOutPolygonCount = 0;
  int leftOutTooLargeCount = 0;
  std::vector<CornerRecord> outlineCorners;
  SelectionIndex selectionIndex;
  // Per side, what the group path finds for its start vertex: its class
  // (empty before the group path classifies them, as in a solo run); its
  // vertexNumber (empty while every vertex's is 0, as where no pinch point
  // is); and whether it is a pinch-point vertex in a fan of selected
  // polygons that closes around it (fanClosed: no outline side meets its
  // column, so only its last step is needed; empty while none is).
  LargeVector<VertexClass> vertexClasses;
  LargeVector<int32_t> vertexNumbers;
  LargeVector<int8_t> closedFans;
  ScanIndexing scanIndexing;
  // The scene's surface names, each once, in the host's order; the strings
  // are the host's and valid during the run only.
  std::vector<const char *> sceneSurfaceNames;
};

}  // namespace edgewright
