// What one emission knows while it writes the bevel over its two mesh
// edits: one object, made when the emission starts and gone when it ends,
// that every emission step is handed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/vector3.h"
#include "construction/construction_run.h"
#include "construction/fan_columns.h"
#include "host_link/host_access.h"
#include "host_link/id_set.h"

namespace edgewright {

// What the first mesh edit did to points: the points it added, in the
// order they were added; the points it removed; and the points that carry a
// polygon it added that the host took, those that were there before it by
// their IDs and those it added by their places in added. addPolygonOn notes
// the carriers of every polygon it adds in the first edit unless the path
// notes whole polygons itself. The group path also lists there the vertices
// of more than one step.
struct FirstEditPoints {
  PointIdRuns added;
  IdSet removed;
  IdSet carryAddedPolygon;
  DenseBits addedCarryingPolygon;
  bool addPolygonNotesCarriers = true;
  // The positions of a few of the added points, by their place in added
  // (0, then every place one below a power of two), and of the latest: the
  // rescan reads them to tell whether the host reports the first edit's
  // points last and in the order they were added.
  struct PlacedPosition {
    size_t place;
    Vector3 position;
  };
  std::vector<PlacedPosition> sampledPositions;
  Vector3 latestPosition{0.0, 0.0, 0.0};
  // Vertex numbers (every vertex of selectedPolygons counted in list order)
  // in ascending order, when listed.
  std::vector<uint32_t> multiStepVertices;
  bool multiStepListed = false;
  size_t size() const { return added.size(); }
};

// The state of one rescan of the last steps: what its scan reported, the
// vertices its checks left open and the vertices the caller gave their last
// point.
struct LastStepRescan {
  // The layer of the points the scan reported, when it reported any: a
  // point the scan reported is one that the edit knows on that layer.
  bool reportedAny = false;
  int layer = 0;
  bool tailKnown = false;
  DenseBits open;
  DenseBits settled;
  void clear() {
    reportedAny = false;
    layer = 0;
    tailKnown = false;
    open.clear();
    settled.clear();
  }
};

struct EmissionState {
  FirstEditPoints firstEditPointIds;

  // Whether the current edit is the second of the emission.
  bool inSecondEdit = false;

  // The points the polygons added in the current edit stand on, noted from
  // the switch to the second edit on while removeAbandonedPoints, the one
  // reader, may need them. In the first edit addPolygonOn notes instead, in
  // firstEditPointIds, the points that carry a polygon the host took.
  IdSet pointsOfAddedPolygons;
  bool notingAddedPoints = false;

  // The two points addPolygonOn noted last as carrying a polygon, 0 for none.
  LWPntID recentCarry[2] = {0, 0};

  // The second edit's IDs of the points the first edit added, in the order
  // they were added; empty when the rescan could not tell them.
  PointIdRuns firstEditPointsNow;
  // Whether those are sure to be in that order: every sampled point lies
  // where the first edit put it. Otherwise the k-th of them is not known to
  // be the k-th point added, and what the first edit noted by place is not
  // used for them.
  bool firstEditPointsInOrder = false;

  LastStepRescan rescan;

  // The source points noteSourcePoint was given that may have lost their
  // polygons, each once, in the order first named.
  std::vector<LWPntID> sourcesToLookAt;
  IdSet sourcesToLookAtSet;

  // The points of the polygon addPolygonOn adds when it has to drop
  // repeats, and of the face being added, kept to reuse their room.
  std::vector<LWPntID> polygonPoints;
  std::vector<LWPntID> facePoints;

  // The group path's bookkeeping: per position id of selectionIndex whether
  // its points exist, the fan numbers whose points exist (in the order
  // first met, and per number whether it is among them), the sides of each
  // pinch point's fans, and whether a vertex without steps was met, which
  // the list of vertices of more than one step leaves out.
  std::vector<uint8_t> emittedPositions;
  std::vector<int32_t> emittedNumbers;
  std::vector<uint8_t> emittedNumberSeen;
  FanColumns fanColumns;
  bool noStepVertices = false;
  // The group path's run: the shifts and the variation its computation
  // kept, to take the shift off the steps' positions.
  const ConstructionRun *run = nullptr;
};

}  // namespace edgewright
