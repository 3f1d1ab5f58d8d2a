// The "Edgewright Element Origins" service and the records it keeps.
#include "host/element_origins.h"

#include <cassert>
#include <string>

#include "host/mesh_edit.h"

namespace ewhost {

// The records are stored by their distance from these bases, so changing a base while records
// exist would move each of them to another ID. Hence the array must be empty here.
void ElementOrigins::setFirstIds(LWPntID firstPoint, LWPolID firstPolygon) {
  assert(empty());
  pointBase_ = firstPoint;
  polygonBase_ = firstPolygon;
}

void ElementOrigins::notePoint(LWPntID id, LWPolID source, const Position &place) {
  // Without this test, id minus the base would wrap to a huge index and slot would try to fill the
  // array up to it.
  if (id < pointBase_) return;
  // With base 101 and an empty array, ID 104 gives index 3: slot appends three zero records, then
  // this one. A second call for the same ID overwrites the first.
  slot(points_, pointBase_, id) = PointOrigin{source, place};
}

void ElementOrigins::notePolygon(LWPolID id, LWPolID source, int kind) {
  if (id < polygonBase_) return;
  slot(polygons_, polygonBase_, id) = PolygonOrigin{source, kind};
}

namespace {

// The edit the call names, when it is the current host's open edit.
st_EDState *openEditOf(EDStateRef state, const char *call) {
  Host *host = Host::current();
  // With no current host there is nowhere to put a diagnostic, so the call is dropped silently.
  if (host == nullptr) return nullptr;
  if (state == nullptr || state->host != host || !state->open) {
    host->addDiagnostic(std::string("Edgewright Element Origins ") + call +
                        ": no open edit of this host");
    return nullptr;
  }
  return state;
}

void tellPoint(EDStateRef state, LWPntID point, LWPolID source, const double place[3]) {
  st_EDState *edit = openEditOf(state, "point");
  if (edit == nullptr) return;
  Host &host = *edit->host;
  // One unsigned comparison covers both ends of the range, as an ID below firstPointId wraps to a
  // large difference. Source 0 is refused because ElementOrigins reads it as nothing told.
  if (point - edit->firstPointId >= edit->addedPoints || source == 0 || place == nullptr) {
    host.addDiagnostic("Edgewright Element Origins point: point " + std::to_string(point) +
                       " is not a new point of this edit, or no source or place");
    return;
  }
  // The caller's ID and the staged ID differ only in their base: with firstPointId 50 and
  // firstStagedPoint 900, point 52 is recorded as 902.
  const LWPntID staged = edit->firstStagedPoint + (point - edit->firstPointId);
  host.mutableElementOrigins().notePoint(staged, source, Position{place[0], place[1], place[2]});
}

void tellPolygon(EDStateRef state, LWPolID polygon, LWPolID source, int kind) {
  st_EDState *edit = openEditOf(state, "polygon");
  if (edit == nullptr) return;
  Host &host = *edit->host;
  if (polygon - edit->firstPolygonId >= edit->addedPolygons || source == 0 ||
      (kind != EWORIGIN_FACE && kind != EWORIGIN_SIDE)) {
    host.addDiagnostic("Edgewright Element Origins polygon: polygon " + std::to_string(polygon) +
                       " is not a new polygon of this edit, or no source or kind");
    return;
  }
  // The same change of base as in tellPoint, with the polygon counters.
  const LWPolID staged = edit->firstStagedPolygon + (polygon - edit->firstPolygonId);
  host.mutableElementOrigins().notePolygon(staged, source, kind);
}

// The initializers go by position, so they must keep the member order of EWElementOriginFuncs.
const EWElementOriginFuncs kOriginFuncs = {&tellPoint, &tellPolygon};

}  // namespace

const EWElementOriginFuncs *elementOriginFuncs() { return &kOriginFuncs; }

}  // namespace ewhost
