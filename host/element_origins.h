// What the host was told of where the new elements of a command run come
// from: per new point its source polygon and its place in the source's
// plane, per new polygon its source polygon and whether it is the source's
// face or a side polygon.
#pragma once

#include <cstdint>

#include "host/mesh_object.h"
#include "modeler_host.h"
#include "host/paged_array.h"

namespace ewhost {

// Plain records, all zero for an element nothing was told of.
struct PointOrigin {
  LWPolID source;  // 0: nothing was told
  Position place;
};

struct PolygonOrigin {
  LWPolID source;  // 0: nothing was told
  int kind;        // EWORIGIN_FACE or EWORIGIN_SIDE
};

// The records by permanent ID. The new elements of one run have IDs above
// every ID before the run, and each later edit's above the earlier's, so
// each kind is one array from the run's first ID, in pages that never move:
// constant time a record, nothing copied as it grows.
class ElementOrigins {
 public:
  void clear() {
    points_ = PagedArray<PointOrigin>();
    polygons_ = PagedArray<PolygonOrigin>();
    pointBase_ = polygonBase_ = 1;
  }
  // The first ID the run's edits may hand out; IDs below it are never told of.
  void setFirstIds(LWPntID firstPoint, LWPolID firstPolygon);
  void notePoint(LWPntID id, LWPolID source, const Position &place);
  void notePolygon(LWPolID id, LWPolID source, int kind);
  // The record of an element, or null when nothing was told of it.
  const PointOrigin *point(LWPntID id) const { return find(points_, pointBase_, id); }
  const PolygonOrigin *polygon(LWPolID id) const { return find(polygons_, polygonBase_, id); }
  bool empty() const { return points_.empty() && polygons_.empty(); }

 private:
  template <class Record>
  static const Record *find(const PagedArray<Record> &records, uint32_t base, uint32_t id) {
    if (id < base || id - base >= records.size()) return nullptr;
    const Record &record = records[id - base];
    return record.source != 0 ? &record : nullptr;
  }
  // The record of an ID at or above base; IDs skipped on the way get zeros.
  template <class Record>
  static Record &slot(PagedArray<Record> &records, uint32_t base, uint32_t id) {
    const size_t at = id - base;
    if (at == records.size()) return records.appendOne();
    if (at > records.size()) records.append(at - records.size(), Record{});
    if (at == records.size()) return records.appendOne();
    return records[at];
  }

  uint32_t pointBase_ = 1;
  uint32_t polygonBase_ = 1;
  PagedArray<PointOrigin> points_;
  PagedArray<PolygonOrigin> polygons_;
};

// The "Edgewright Element Origins" record that the host hands out.
const EWElementOriginFuncs *elementOriginFuncs();

}  // namespace ewhost
