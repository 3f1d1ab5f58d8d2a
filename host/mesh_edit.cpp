// The host's mesh edit: snapshot reads, buffered writes and their application at done.
#include "host/mesh_edit.h"

#include <algorithm>
#include <climits>

namespace ewhost {
namespace {

Host &hostOf(st_EDState *edit) { return *edit->host; }

// Calls on an edit after its done are refused with a diagnostic.
[[gnu::noinline]] bool refuseEnded(st_EDState *edit, const char *call) {
  if (edit != nullptr) edit->host->addDiagnostic(std::string(call) + ": the edit has ended");
  return false;
}

// Checked on every call, so kept small enough to be inlined.
inline bool usable(st_EDState *edit, const char *call) {
  return (edit != nullptr && edit->open) || refuseEnded(edit, call);
}

void diagnose(st_EDState *edit, const char *call, const std::string &why) {
  edit->host->addDiagnostic(std::string(call) + ": " + why);
}

std::string pointText(LWPntID id) { return "point " + std::to_string(id); }
std::string polygonText(LWPolID id) { return "polygon " + std::to_string(id); }

// Which layers a layer mode covers; false for an unknown mode.
struct LayerFilter {
  int primary;
  int mode;
  bool covers(int layer) const {
    switch (mode) {
      case OPLYR_PRIMARY:
      case OPLYR_FG:
      case OPLYR_SELECT:
        return layer == primary;
      case OPLYR_BG:
        return layer != primary;
      default:
        return true;  // OPLYR_ALL
    }
  }
};

bool layerFilter(st_EDState *edit, const char *call, int layerMode, LayerFilter *filter) {
  if (layerMode < OPLYR_PRIMARY || layerMode > OPLYR_ALL) {
    diagnose(edit, call, "unknown layer mode " + std::to_string(layerMode));
    return false;
  }
  *filter = LayerFilter{edit->layer, layerMode};
  return true;
}

bool isProvisionalPoint(const st_EDState *edit, LWPntID id) {
  return id >= edit->firstPointId && id - edit->firstPointId < edit->addedPoints;
}

int clampToInt(size_t count) {
  return count > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

// ---- The MeshEditOp members ----

void editDone(EDStateRef state, EDError error, int selm) {
  if (!usable(state, "done")) return;
  endMeshEdit(*state, error, selm);
}

int editPolyCount(EDStateRef state, int layerMode, int countMode) {
  LayerFilter filter{};
  if (!usable(state, "polyCount") || !layerFilter(state, "polyCount", layerMode, &filter)) return 0;
  const MeshObject &object = hostOf(state).object();
  const int primary = state->layer;
  switch (countMode) {
    case EDCOUNT_ALL:
    case EDCOUNT_SELECT: {
      const bool selected = countMode == EDCOUNT_SELECT;
      const size_t all = selected ? object.selectedPolygonCount() : object.polygonCount();
      const size_t inPrimary =
          selected ? object.selectedPolygonCount(primary) : object.polygonCount(primary);
      if (layerMode == OPLYR_ALL) return clampToInt(all);
      return clampToInt(layerMode == OPLYR_BG ? all - inPrimary : inPrimary);
    }
    case EDCOUNT_DELETE:
      // Removals are confined to the primary layer.
      return filter.covers(primary) ? clampToInt(state->removedPolygons.size()) : 0;
    default:
      diagnose(state, "polyCount", "unknown count mode " + std::to_string(countMode));
      return 0;
  }
}

EDError editPointScan(EDStateRef state, EDPointScanFunc *callback, void *userData, int layerMode) {
  LayerFilter filter{};
  if (!usable(state, "pointScan") || !layerFilter(state, "pointScan", layerMode, &filter))
    return EDERR_BADARGS;
  if (callback == nullptr) {
    diagnose(state, "pointScan", "no callback");
    return EDERR_BADARGS;
  }
  EDError result = EDERR_NONE;
  hostOf(state).object().forEachPointWhile([&](const MeshPoint &point) {
    if (!filter.covers(point.layer)) return true;
    EDPointInfo info{};
    info.pnt = point.id;
    info.layer = point.layer;
    info.flags = point.selected ? EDDF_SELECT : 0;
    for (int k = 0; k < 3; ++k) info.position[k] = point.position[static_cast<size_t>(k)];
    result = callback(userData, &info);
    return result == EDERR_NONE;
  });
  return result;
}

EDError editPolyScan(EDStateRef state, EDPolyScanFunc *callback, void *userData, int layerMode) {
  LayerFilter filter{};
  if (!usable(state, "polyScan") || !layerFilter(state, "polyScan", layerMode, &filter))
    return EDERR_BADARGS;
  if (callback == nullptr) {
    diagnose(state, "polyScan", "no callback");
    return EDERR_BADARGS;
  }
  const MeshObject &object = hostOf(state).object();
  EDError result = EDERR_NONE;
  // Surface names never move and runs of polygons share one: the last
  // name's text is kept.
  int lastSurface = -1;
  const char *lastSurfaceText = nullptr;
  object.forEachPolygonWhile([&](const MeshPolygon &polygon) {
    if (!filter.covers(polygon.layer)) return true;
    EDPolygonInfo info{};
    info.pol = polygon.id;
    info.layer = polygon.layer;
    info.flags = polygon.selected ? EDDF_SELECT : 0;
    info.numPnts = polygon.points.size;
    info.points = polygon.points.data;
    if (polygon.surface != lastSurface) {
      lastSurface = polygon.surface;
      lastSurfaceText = object.surfaceName(polygon.surface).c_str();
    }
    info.surface = lastSurfaceText;
    info.type = polygon.type;
    result = callback(userData, &info);
    return result == EDERR_NONE;
  });
  return result;
}

const EDPointInfo *editPointInfo(EDStateRef state, LWPntID id) {
  if (!usable(state, "pointInfo")) return nullptr;
  const Position *position = nullptr;
  int layer = 0;
  bool selected = false;
  if (!hostOf(state).object().readPoint(id, &position, &layer, &selected)) return nullptr;
  EDPointInfo &info = state->pointInfoRecord;
  info.pnt = id;
  info.layer = layer;
  info.flags = selected ? EDDF_SELECT : 0;
  for (int k = 0; k < 3; ++k) info.position[k] = (*position)[static_cast<size_t>(k)];
  return &info;
}

int editPolyNormal(EDStateRef state, LWPolID id, double normal[3]) {
  if (normal == nullptr) return 0;
  normal[0] = normal[1] = normal[2] = 0.0;
  if (!usable(state, "polyNormal")) return 0;
  const MeshObject &object = hostOf(state).object();
  // A live polygon has at least one point: none means it is not live.
  const PointIdSpan points = object.livePolygonPoints(id);
  if (points.size == 0) return 0;
  // The positions are read where they lie, with no copy.
  const auto at = [&](int k) -> const Position & { return object.pointPosition(points[k]); };
  return newellNormalAt(points.size, at, normal) ? 1 : 0;
}

LWPntID editAddPoint(EDStateRef state, const double position[3]) {
  if (!usable(state, "addPoint")) return 0;
  if (position == nullptr) {
    diagnose(state, "addPoint", "no position");
    return 0;
  }
  assert(state->firstPointId + state->addedPoints < UINT32_MAX);
  const LWPntID id = state->firstPointId + state->addedPoints;
  const LWPntID staged = hostOf(state).object().stagePoint(position, state->layer);
  assert(staged == state->firstStagedPoint + state->addedPoints);
  (void)staged;
  ++state->addedPoints;
  return id;
}

// Why a point cannot carry a new polygon in this edit.
enum class PointRefusal { kNone, kZero, kUnknown, kOtherLayer, kRemoved };

PointRefusal pointRefusal(st_EDState *edit, LWPntID id) {
  if (id == 0) return PointRefusal::kZero;
  if (isProvisionalPoint(edit, id)) return PointRefusal::kNone;
  const MeshObject &object = hostOf(edit).object();
  if (id >= kFirstProvisionalId || !object.hasPoint(id)) return PointRefusal::kUnknown;
  if (object.pointLayer(id) != edit->layer) return PointRefusal::kOtherLayer;
  if (object.pointRemovalMarked(id)) return PointRefusal::kRemoved;
  return PointRefusal::kNone;
}

std::string refusalText(PointRefusal why, LWPntID id) {
  switch (why) {
    case PointRefusal::kZero:
      return "point ID 0";
    case PointRefusal::kUnknown:
      return pointText(id) + " is unknown in this edit";
    case PointRefusal::kOtherLayer:
      return pointText(id) + " is on another layer";
    case PointRefusal::kRemoved:
      return pointText(id) + " was removed in this edit";
    case PointRefusal::kNone:
      break;
  }
  return "";
}

// Whether a text that holds no NUL is the same as a C string, compared here
// for the short names of surfaces rather than by a library call.
bool sameText(const std::string &text, const char *other) {
  const size_t size = text.size();
  const char *chars = text.data();
  // Stops at the first difference, so at the end of other when it is shorter.
  for (size_t i = 0; i < size; ++i)
    if (chars[i] != other[i]) return false;
  return other[size] == '\0';
}

// The surface index addPoly records for a name: an object surface, or
// -(k + 1) for entry k of the edit's new surfaces.
int pendingSurface(st_EDState *edit, const char *surface) {
  // The last name was copied from a C string, so it holds no NUL.
  if (edit->lastSurfaceKnown && sameText(edit->lastSurfaceName, surface)) return edit->lastSurface;
  int index = hostOf(edit).object().findSurface(surface);
  if (index < 0) {
    auto found = edit->newSurfaceIndex.find(surface);
    if (found == edit->newSurfaceIndex.end()) {
      edit->newSurfaces.push_back(surface);
      found =
          edit->newSurfaceIndex.emplace(surface, static_cast<int>(edit->newSurfaces.size())).first;
    }
    index = -found->second;
  }
  // Object surfaces are never removed and new ones are found again by name
  // when the edit applies, so the answer stays right for the edit's life.
  edit->lastSurfaceName = surface;
  edit->lastSurface = index;
  edit->lastSurfaceKnown = true;
  return index;
}

LWPolID editAddPoly(EDStateRef state, LWID type, LWPolID, const char *surface, int numPnts,
                    const LWPntID *points) {
  if (!usable(state, "addPoly")) return 0;
  if (numPnts < 1 || points == nullptr) {
    diagnose(state, "addPoly", "no points");
    return 0;
  }
  if (surface == nullptr || surface[0] == '\0') {
    diagnose(state, "addPoly", "no surface name");
    return 0;
  }
  if (type == 0) {
    diagnose(state, "addPoly", "polygon type 0");
    return 0;
  }
  // The points as the polygon will hold them: the new points of this edit
  // are staged already, so it names their staged IDs now and nothing is
  // renumbered at done.
  MeshObject &object = hostOf(state).object();
  // Most polygons are small enough for their points on the stack.
  constexpr int kOnStack = 8;
  LWPntID onStack[kOnStack];
  LWPntID *stored = onStack;
  if (numPnts > kOnStack) {
    state->polygonPoints.resize(static_cast<size_t>(numPnts));
    stored = state->polygonPoints.data();
  }
  const LWPntID firstProvisional = state->firstPointId;
  const uint32_t provisionalCount = state->addedPoints;
  const LWPntID stagedOffset = state->firstStagedPoint - firstProvisional;  // wraps, as IDs do
  const int layer = state->layer;
  for (int i = 0; i < numPnts; ++i) {
    const LWPntID id = points[i];
    if (id - firstProvisional < provisionalCount) {  // a new point of this edit
      stored[i] = id + stagedOffset;
      continue;
    }
    if (!object.pointKeptOnLayer(id, layer)) {
      diagnose(state, "addPoly", refusalText(pointRefusal(state, id), id));
      return 0;
    }
    stored[i] = id;
  }
  const int surfaceIndex = pendingSurface(state, surface);
  const LWPolID staged = object.stagePolygon(stored, numPnts, type, layer, surfaceIndex);
  assert(staged == state->firstStagedPolygon + state->addedPolygons);
  (void)staged;
  assert(state->firstPolygonId + state->addedPolygons < UINT32_MAX);
  return state->firstPolygonId + state->addedPolygons++;
}

EDError editRemPoint(EDStateRef state, LWPntID id) {
  if (!usable(state, "remPoint")) return EDERR_BADARGS;
  MeshObject &object = hostOf(state).object();
  const int layer = id < kFirstProvisionalId ? object.liveLayerOfPoint(id) : 0;
  if (layer == 0) {  // ID 0 is never live
    diagnose(state, "remPoint", pointText(id) + " is unknown in this edit");
    return EDERR_BADARGS;
  }
  if (layer != state->layer) {
    diagnose(state, "remPoint", pointText(id) + " is on another layer");
    return EDERR_BADLAYER;
  }
  if (object.markPointRemoval(id)) {
    state->removedPoints.push_back(id);
    state->addedPolygonsAtLastPointRemoval = state->addedPolygons;
  }
  return EDERR_NONE;
}

EDError editRemPoly(EDStateRef state, LWPolID id) {
  if (!usable(state, "remPoly")) return EDERR_BADARGS;
  MeshObject &object = hostOf(state).object();
  const int layer = id < kFirstProvisionalId ? object.liveLayerOfPolygon(id) : 0;
  if (layer == 0) {
    diagnose(state, "remPoly", polygonText(id) + " is unknown in this edit");
    return EDERR_BADARGS;
  }
  if (layer != state->layer) {
    diagnose(state, "remPoly", polygonText(id) + " is on another layer");
    return EDERR_BADLAYER;
  }
  if (object.markPolygonRemoval(id)) state->removedPolygons.push_back(id);
  return EDERR_NONE;
}

// Drops the buffered writes: the staged elements stay dead, the elements
// marked for removal stay as they are.
void discardEdit(st_EDState &edit) {
  MeshObject &object = edit.host->object();
  object.discardStaged();
  object.clearRemovalMarks(edit.removedPoints, edit.removedPolygons);
}

// Applies the buffered writes in the modeler's order.
void applyEdit(st_EDState &edit, int selm) {
  Host &host = *edit.host;
  MeshObject &object = host.object();
  EditJournal &journal = host.mutableJournal();

  for (LWPolID id : edit.removedPolygons)
    if (object.removePolygon(id)) journal.removedPolygons.push_back(id);
  for (LWPntID id : edit.removedPoints) journal.removedPoints.push_back(id);
  std::vector<LWPolID> takenAlong;
  object.removePoints(edit.removedPoints, &takenAlong);
  for (LWPolID id : takenAlong) journal.removedPolygons.push_back(id);

  if (selm & EDSELM_CLEARCURRENT) object.clearPolygonSelection(edit.layer);

  // A polygon added before a later remPoint may have lost a point to it:
  // it is dropped. The others were checked by addPoly against every removal.
  const bool selectNew = (selm & EDSELM_SELECTNEW) != 0;
  const LWPolID firstPolygon = edit.firstStagedPolygon;
  std::vector<bool> dropped;
  for (uint32_t i = 0; i < edit.addedPolygonsAtLastPointRemoval; ++i) {
    LWPntID lostPoint = 0;
    if (!object.stagedPolygonLostPoint(firstPolygon + i, &lostPoint)) continue;
    diagnose(&edit, "done",
             "new polygon dropped: " + pointText(lostPoint) + " was removed in this edit");
    object.dropStagedPolygon(firstPolygon + i);
    if (dropped.empty()) dropped.resize(edit.addedPolygonsAtLastPointRemoval);
    dropped[i] = true;
  }
  // Surfaces the object lacks are added for the polygons that stay, in the
  // order of their first use.
  if (!edit.newSurfaces.empty()) {
    std::vector<int> resolved(edit.newSurfaces.size(), -1);  // object index of each
    object.setStagedSurfaces([&](int32_t tag) {
      const size_t entry = static_cast<size_t>(-tag - 1);
      int &index = resolved[entry];
      if (index < 0) index = object.addSurface(edit.newSurfaces[entry]);
      return index;
    });
  }
  // The staged points and polygons become live under their staged IDs.
  object.commitStaged(selectNew);
  journal.addedPoints.appendRun(edit.firstStagedPoint, edit.addedPoints);
  for (uint32_t i = 0; i < dropped.size(); ++i)
    if (!dropped[i]) journal.addedPolygons.push_back(firstPolygon + i);
  const uint32_t checked = static_cast<uint32_t>(dropped.size());
  journal.addedPolygons.appendRun(firstPolygon + checked, edit.addedPolygons - checked);
  if (selectNew) host.setPolygonSelectionMode(true);
}

}  // namespace

std::unique_ptr<st_EDState> createMeshEdit(Host &host, LWPntID firstPointId, LWPolID firstPolygonId,
                                           size_t journalIndex) {
  auto edit = std::make_unique<st_EDState>();
  edit->host = &host;
  edit->journalIndex = journalIndex;
  edit->layer = host.object().primaryLayer();
  edit->firstPointId = firstPointId;
  edit->firstPolygonId = firstPolygonId;
  edit->firstStagedPoint = host.object().lastPointId() + 1;
  edit->firstStagedPolygon = host.object().lastPolygonId() + 1;
  MeshEditOp &op = edit->op;
  op.state = edit.get();
  op.done = &editDone;
  op.polyCount = &editPolyCount;
  op.pointScan = &editPointScan;
  op.polyScan = &editPolyScan;
  op.pointInfo = &editPointInfo;
  op.polyNormal = &editPolyNormal;
  op.addPoint = &editAddPoint;
  op.addPoly = &editAddPoly;
  op.remPoint = &editRemPoint;
  op.remPoly = &editRemPoly;
  return edit;
}

LWPntID nextProvisionalPointId(const st_EDState &edit) {
  if (!edit.open) return edit.endPointId;
  return edit.firstPointId + edit.addedPoints;
}

LWPolID nextProvisionalPolygonId(const st_EDState &edit) {
  if (!edit.open) return edit.endPolygonId;
  return edit.firstPolygonId + edit.addedPolygons;
}

void endMeshEdit(st_EDState &edit, EDError error, int selm) {
  assert(edit.open);
  if (error == EDERR_NONE)
    applyEdit(edit, selm);
  else
    discardEdit(edit);
  EditRecord &record = edit.host->mutableJournal().edits[edit.journalIndex];
  record.end = error == EDERR_NONE ? EditRecord::End::kApplied : EditRecord::End::kDiscarded;
  record.doneError = error;
  record.doneSelm = selm;
  edit.endPointId = nextProvisionalPointId(edit);
  edit.endPolygonId = nextProvisionalPolygonId(edit);
  edit.open = false;
  // The record lives on so that a late call is safe; its buffers need not.
  edit.removedPolygons = {};
  edit.removedPoints = {};
  edit.newSurfaces = {};
  edit.newSurfaceIndex = {};
  edit.polygonPoints = {};
  edit.host->editEnded(&edit);
}

}  // namespace ewhost
