// The polygon and point scans that copy the selection into the plug-in's records.
#include <algorithm>
#include <cassert>
#include <utility>

#include "support/reference_bevel/analysis/polygon_records.h"
#include "analysis/vector_math.h"
#include "host_link/host_access.h"

namespace edgewright::reference {

std::vector<PolygonRecord> selectedPolygons;
std::vector<Vector3> selectedPointPositions;
int leftOutPolygonCount = 0;

namespace {

bool isSelected(int flags) { return (flags & EDDF_SELECT) != 0; }

// Whether the polygon's points lie at three or more places and span an area.
bool hasShape(const PolygonRecord &polygon) {
  if (samePosition(polygon.normal, Vector3(0.0, 0.0, 0.0))) return false;
  const std::vector<EdgeRecord> &edges = polygon.edges;
  const Vector3 &first = edges[0].start.position;
  size_t second = 0;
  while (second < edges.size() && samePosition(edges[second].start.position, first)) ++second;
  for (size_t k = second + 1; k < edges.size(); ++k) {
    const Vector3 &p = edges[k].start.position;
    if (!samePosition(p, first) && !samePosition(p, edges[second].start.position)) return true;
  }
  return false;
}

// Each side j runs from point j to point j + 1, point 0 after the last.
void closeChainOfSides(PolygonRecord *polygon) {
  std::vector<EdgeRecord> &edges = polygon->edges;
  const size_t n = edges.size();
  for (size_t i = 0; i + 1 < n; ++i) edges[i].end.position = edges[i + 1].start.position;
  edges[n - 1].end.position = edges[0].start.position;
}

EDError recordPolygon(void *, const EDPolygonInfo *info) {
  if (!isSelected(info->flags)) return 0;
  // A polygon without points has no side to bevel.
  if (info->numPnts <= 0 || info->points == nullptr) return 0;
  MeshEditOp *edit = currentEdit();

  PolygonRecord record;
  record.edges.resize(static_cast<size_t>(info->numPnts));
  for (int j = 0; j < info->numPnts; ++j) {
    const EDPointInfo *point = edit->pointInfo(edit->state, info->points[j]);
    // A point the host cannot describe leaves the polygon without a shape.
    if (point == nullptr) return 0;
    EdgeRecord &edge = record.edges[static_cast<size_t>(j)];
    edge.start.position = Vector3(point->position);
    edge.start.pointIds.assign(1, point->pnt);
    edge.sourcePoint = point->pnt;
    edge.end.position = Vector3(0.0, 0.0, 0.0);
    edge.end.pointIds.assign(1, 0);
  }

  double normal[3] = {0.0, 0.0, 0.0};
  edit->polyNormal(edit->state, info->pol, normal);
  record.normal = normalize(Vector3(normal));
  record.surfaceName = info->surface != nullptr ? info->surface : "";
  record.polygonType = info->type;
  record.polygonId = info->pol;

  while (removeRepeatedSegment(&record) != 0) {
  }
  closeChainOfSides(&record);
  selectedPolygons.push_back(std::move(record));
  return 0;
}

EDError recordPoint(void *, const EDPointInfo *info) {
  if (!isSelected(info->flags)) return 0;
  const Vector3 position(info->position);
  for (const Vector3 &known : selectedPointPositions)
    if (samePosition(known, position)) return 0;
  selectedPointPositions.push_back(position);
  return 0;
}

}  // namespace

int scanSelectedPolygons() {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the polygon scan needs an open mesh edit");
  if (edit == nullptr) return 0;
  edit->polyScan(edit->state, recordPolygon, currentRun.editCell, OPLYR_PRIMARY);
  return 0;
}

int leaveOutShapelessPolygons() {
  // Such a polygon would give faces of one or two points and points no
  // polygon uses: it is not beveled, and stays in the mesh as it is.
  const size_t before = selectedPolygons.size();
  selectedPolygons.erase(std::remove_if(selectedPolygons.begin(), selectedPolygons.end(),
                                        [](const PolygonRecord &p) { return !hasShape(p); }),
                         selectedPolygons.end());
  leftOutPolygonCount = static_cast<int>(before - selectedPolygons.size());
  return leftOutPolygonCount;
}

int scanSelectedPoints() {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the point scan needs an open mesh edit");
  if (edit == nullptr) return 0;
  edit->pointScan(edit->state, recordPoint, currentRun.editCell, OPLYR_PRIMARY);
  return 0;
}

int removeRepeatedSegment(PolygonRecord *polygon) {
  std::vector<EdgeRecord> &edges = polygon->edges;
  const int n = static_cast<int>(edges.size());
  auto startOf = [&edges](int k) -> const Vector3 & { return edges[k].start.position; };
  for (int p = 0; p < n - 2; ++p) {
    for (int q = p + 1; q < n - 1; ++q) {
      if (samePosition(startOf(p), startOf(q)) && samePosition(startOf(p + 1), startOf(q + 1))) {
        edges.erase(edges.begin() + q, edges.begin() + q + 2);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace edgewright::reference
