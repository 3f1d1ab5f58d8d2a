// The polygon and point scans that copy the selection into the plug-in's records.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "analysis/analysis_run.h"
#include "analysis/polygon_records.h"
#include "analysis/position_keys.h"
#include "analysis/selection_index.h"
#include "analysis/vector_math.h"
#include "host_link/host_access.h"

namespace edgewright {

namespace {

// Whether a held name is the C string `name`. Names are short and most
// polygons repeat the last one, so they are compared a character at a time
// here rather than by measuring `name` first and comparing in a call.
bool sameName(const std::string &held, const char *name) {
  const char *chars = held.c_str();  // made from a C string: no NUL inside
  size_t k = 0;
  while (chars[k] != '\0' && chars[k] == name[k]) ++k;
  return chars[k] == name[k];
}

}  // namespace

const std::string *heldSurfaceName(const char *name) {
  // Deque entries never move; polygons mostly repeat the name before.
  struct HeldNames {
    std::deque<std::string> held;
    std::unordered_map<std::string, const std::string *> byName;
    const std::string *last = nullptr;
  };
  static HeldNames names;
  if (names.last != nullptr && sameName(*names.last, name)) return names.last;
  const auto found = names.byName.find(name);
  if (found != names.byName.end()) return names.last = found->second;
  names.held.emplace_back(name);
  names.byName.emplace(names.held.back(), &names.held.back());
  return names.last = &names.held.back();
}

namespace {

// Polygons of up to this many points are searched pair by pair.
constexpr int kShortPolygon = 16;

bool isSelected(int flags) { return (flags & EDDF_SELECT) != 0; }

// The unit vector of a normal the host gave. The host's unit normals mostly
// have squares that sum to exactly 1: normalize would then take a root of 1
// and divide by 1, which changes nothing, so such a normal is taken as it
// is and the scan does not wait for a root and three divisions.
Vector3 unitNormalOf(const double normal[3]) {
  const Vector3 v(normal);
  if (v.z * v.z + v.y * v.y + v.x * v.x == 1.0) return v;
  return normalize(v);
}

// Whether the polygon's points lie at three or more places.
bool hasThreePlaces(const PolygonRecord &polygon) {
  const EdgeList &edges = polygon.edges;
  const Vector3 &first = edges[0].start.position;
  size_t second = 0;
  while (second < edges.size() && samePosition(edges[second].start.position, first)) ++second;
  for (size_t k = second + 1; k < edges.size(); ++k) {
    const Vector3 &p = edges[k].start.position;
    if (!samePosition(p, first) && !samePosition(p, edges[second].start.position)) return true;
  }
  return false;
}

// Whether the polygon's points lie at three or more places and span an area.
bool hasShape(const PolygonRecord &polygon) {
  return !samePosition(polygon.normal, Vector3(0.0, 0.0, 0.0)) && hasThreePlaces(polygon);
}

// Whether a polygon without a shape has one once its coordinates are scaled
// down: then only a coordinate too large for its area to be computed hid it.
bool tooLargeForArea(const PolygonRecord &polygon) {
  double largest = 0.0;
  for (const EdgeRecord &edge : polygon.edges) {
    const Vector3 &p = edge.start.position;
    largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  }
  if (!(largest > kLargestAreaCoordinate) || !std::isfinite(largest)) return false;
  // Newell's sums on the positions scaled into [-1, 1].
  const double scale = 1.0 / largest;
  double nx = 0.0, ny = 0.0, nz = 0.0;
  const EdgeList &edges = polygon.edges;
  for (size_t i = 0; i < edges.size(); ++i) {
    const Vector3 &a = edges[i].start.position;
    const Vector3 &b = edges[(i + 1) % edges.size()].start.position;
    nx += (a.y - b.y) * scale * (a.z + b.z) * scale;
    ny += (a.z - b.z) * scale * (a.x + b.x) * scale;
    nz += (a.x - b.x) * scale * (a.y + b.y) * scale;
  }
  return (nx != 0.0 || ny != 0.0 || nz != 0.0) && hasThreePlaces(polygon);
}

// The polygon scan's data is the run's analysis, which the records are added to.
EDError recordPolygon(void *data, const EDPolygonInfo *info) {
  if (!isSelected(info->flags)) return 0;
  AnalysisRun &analysis = *static_cast<AnalysisRun *>(data);
  // A polygon without points has no side to bevel.
  if (info->numPnts <= 0 || info->points == nullptr) return 0;
  MeshEditOp *edit = currentEdit();

  // The normal first: the host's root and divisions then run while the
  // points are read and the sides written, which do not wait for them.
  double normal[3] = {0.0, 0.0, 0.0};
  edit->polyNormal(edit->state, info->pol, normal);

  PolygonRecord record;
  record.edges.resize(static_cast<size_t>(info->numPnts));
  for (int j = 0; j < info->numPnts; ++j) {
    const EDPointInfo *point = edit->pointInfo(edit->state, info->points[j]);
    // A point the host cannot describe leaves the polygon without a shape.
    if (point == nullptr) return 0;
    EdgeRecord &edge = record.edges[static_cast<size_t>(j)];
    edge.start.position = Vector3(point->position);
    // The side is new and its list empty: the list is made anew in place,
    // so that nothing of the fresh record is read back before it is written.
    new (&edge.start.pointIds) PointIdList(point->pnt);
    edge.sourcePoint = point->pnt;
  }

  record.normal = unitNormalOf(normal);
  record.surfaceName = heldSurfaceName(info->surface != nullptr ? info->surface : "");
  record.polygonType = info->type;
  record.polygonId = info->pol;

  while (removeRepeatedSegment(&record) != 0) {
  }
  if (!hasShape(record)) ++analysis.shapelessPolygonsScanned;
  // The helper that indexes the scan reads the records in place: the list
  // may not move under it.
  const bool indexed = scanIsIndexed(analysis);
  if (indexed && !scanIndexingHasRoomFor(analysis, analysis.selectedPolygons.size() + 1))
    forgetScannedStartIds(analysis);
  analysis.selectedPolygons.push_back(std::move(record));
  if (indexed) noteScannedPolygons(analysis, analysis.selectedPolygons.size());
  return 0;
}

// The point scan's data: the run's analysis and the positions of its
// selectedPointPositions while the scan fills it.
struct PointScan {
  AnalysisRun &analysis;
  PositionKeys knownPointPositions;
};

EDError recordPoint(void *data, const EDPointInfo *info) {
  if (!isSelected(info->flags)) return 0;
  PointScan &scan = *static_cast<PointScan *>(data);
  AnalysisRun &analysis = scan.analysis;
  PositionKeys &knownPointPositions = scan.knownPointPositions;
  const Vector3 position(info->position);
  // A position that equals nothing (not a number) is never found again.
  const int32_t before = knownPointPositions.size();
  if (knownPointPositions.add(position) == PositionKeys::kNone) {
    analysis.selectedPointPositions.push_back(position);
    return 0;
  }
  if (knownPointPositions.size() == before) return 0;
  analysis.selectedPointPositions.push_back(position);
  return 0;
}

}  // namespace

int scanSelectedPolygons(AnalysisRun &analysis, bool indexForGroup) {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the polygon scan needs an open mesh edit");
  if (edit == nullptr) return 0;
  // Room for the selected polygons the host counts (a count past 4 million
  // is not taken on trust), so that the records are not moved as the list
  // grows.
  const int selected =
      edit->polyCount != nullptr ? edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_SELECT) : 0;
  if (selected > 0) {
    const size_t trusted = std::min<size_t>(selected, size_t{1} << 22);
    analysis.selectedPolygons.reserve(analysis.selectedPolygons.size() + trusted);
    // Three sides a polygon, which every polygon with a shape has, so that
    // a mesh of triangles makes no memory present that it will not use.
    expectRecordPoolUse(trusted * 3 * sizeof(EdgeRecord));
    if (indexForGroup) startIndexingScan(analysis, trusted);
  }
  // The helper stops on every way out, before the records can go.
  struct EndIndexing {
    AnalysisRun &analysis;
    ~EndIndexing() { endIndexingScan(analysis); }
  } endIndexing{analysis};
  edit->polyScan(edit->state, recordPolygon, &analysis, OPLYR_PRIMARY);
  return 0;
}

int leaveOutShapelessPolygons(AnalysisRun &analysis) {
  // Such a polygon would give faces of one or two points and points no
  // polygon uses: it is not beveled, and stays in the mesh as it is.
  const size_t before = analysis.selectedPolygons.size();
  analysis.leftOutTooLargeCount = 0;
  analysis.selectedPolygons.erase(
      std::remove_if(analysis.selectedPolygons.begin(), analysis.selectedPolygons.end(),
                     [&analysis](const PolygonRecord &p) {
                       if (hasShape(p)) return false;
                       if (tooLargeForArea(p)) ++analysis.leftOutTooLargeCount;
                       return true;
                     }),
      analysis.selectedPolygons.end());
  analysis.leftOutPolygonCount = static_cast<int>(before - analysis.selectedPolygons.size());
  analysis.shapelessPolygonsScanned = 0;
  // The ids of the scan count the polygons taken out.
  if (analysis.leftOutPolygonCount != 0) forgetScannedStartIds(analysis);
  return analysis.leftOutPolygonCount;
}

int scanSelectedPoints(AnalysisRun &analysis) {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the point scan needs an open mesh edit");
  if (edit == nullptr) return 0;
  PointScan scan{analysis, {}};
  for (const Vector3 &p : analysis.selectedPointPositions) scan.knownPointPositions.add(p);
  edit->pointScan(edit->state, recordPoint, &scan, OPLYR_PRIMARY);
  return 0;
}

int removeRepeatedSegment(PolygonRecord *polygon) {
  EdgeList &edges = polygon->edges;
  const int n = static_cast<int>(edges.size());
  auto startOf = [&edges](int k) -> const Vector3 & { return edges[k].start.position; };
  int first = -1, second = -1;
  if (n <= kShortPolygon) {
    for (int p = 0; p < n - 2 && first < 0; ++p) {
      for (int q = p + 1; q < n - 1; ++q) {
        if (samePosition(startOf(p), startOf(q)) && samePosition(startOf(p + 1), startOf(q + 1))) {
          first = p;
          second = q;
          break;
        }
      }
    }
  } else {
    // The pairs of consecutive start positions by their position ids: the
    // smallest p whose pair comes again is the first occurrence of a pair
    // that occurs twice, and q is that pair's second occurrence.
    PositionKeys keys;
    keys.reserve(static_cast<size_t>(n));
    std::vector<int32_t> id(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) id[static_cast<size_t>(k)] = keys.add(startOf(k));
    std::unordered_map<uint64_t, std::pair<int, int>> pairs;  // first and second occurrence
    for (int k = 0; k + 1 < n; ++k) {
      const int32_t a = id[static_cast<size_t>(k)], b = id[static_cast<size_t>(k + 1)];
      if (a < 0 || b < 0) continue;  // a position that equals nothing
      const uint64_t key =
          static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b);
      auto found = pairs.emplace(key, std::make_pair(k, -1));
      if (!found.second && found.first->second.second < 0) found.first->second.second = k;
    }
    for (const auto &entry : pairs) {
      const std::pair<int, int> &at = entry.second;
      if (at.second < 0 || at.first >= n - 2) continue;
      if (first < 0 || at.first < first) {
        first = at.first;
        second = at.second;
      }
    }
  }
  if (first < 0) return 0;
  edges.erase(edges.begin() + second, edges.begin() + second + 2);
  return 1;
}

}  // namespace edgewright
