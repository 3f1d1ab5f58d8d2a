// One mesh edit of the host: its buffered writes and the MeshEditOp a command
// receives. Internal to the host library; the rules are documented in host.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/host.h"

struct st_EDState {
  ewhost::Host *host = nullptr;
  MeshEditOp op{};
  bool open = true;
  size_t journalIndex = 0;  // this edit's EditRecord
  int layer = 1;            // the primary layer at edit begin

  // Removals, each ID once (the object marks the elements, see
  // MeshObject::markPointRemoval).
  std::vector<LWPolID> removedPolygons;
  std::vector<LWPntID> removedPoints;
  // How many polygons the edit had added at its last point removal: only
  // those can lose a point before the edit applies.
  uint32_t addedPolygonsAtLastPointRemoval = 0;

  // Additions, staged in the object (see MeshObject::stagePoint): the
  // element of provisional ID firstPointId + i is staged as
  // firstStagedPoint + i, and the same for polygons. A staged polygon holds
  // the staged IDs of its new points already. Its tag is its surface: an
  // object surface index, or -(k + 1) for entry k of newSurfaces.
  LWPntID firstPointId = 0;
  LWPolID firstPolygonId = 0;
  LWPntID firstStagedPoint = 0;
  LWPolID firstStagedPolygon = 0;
  uint32_t addedPoints = 0;
  uint32_t addedPolygons = 0;
  std::vector<std::string> newSurfaces;
  std::unordered_map<std::string, int> newSurfaceIndex;
  // The surface name of the last addPoly and what it resolved to, since a
  // command adds many polygons on one surface in a row.
  std::string lastSurfaceName;
  int lastSurface = 0;
  bool lastSurfaceKnown = false;
  // Set when the edit ends: the provisional IDs after the last it handed out.
  LWPntID endPointId = 0;
  LWPolID endPolygonId = 0;

  EDPointInfo pointInfoRecord{};       // what pointInfo returns
  std::vector<LWPntID> polygonPoints;  // addPoly's points, kept for reuse
};

namespace ewhost {

// A new open edit on the host's object. Its provisional IDs start at the
// given values; the edit's record is journal().edits[journalIndex].
std::unique_ptr<st_EDState> createMeshEdit(Host &host, LWPntID firstPointId, LWPolID firstPolygonId,
                                           size_t journalIndex);

// The provisional IDs the next edit may start at, after the given edit.
LWPntID nextProvisionalPointId(const st_EDState &edit);
LWPolID nextProvisionalPolygonId(const st_EDState &edit);

// Ends an open edit as done would with that code and selection mask.
void endMeshEdit(st_EDState &edit, EDError error, int selm);

}  // namespace ewhost
