// Reading the stand-in host's mesh back for the end-to-end bevel tests: a
// snapshot by creation order, and the checks of a mesh a modeler accepts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/vector3.h"
#include "host/host.h"

using namespace edgewright;

namespace testsel {

struct SnapshotPolygon {
  std::vector<int> points;  // indices into Snapshot::points
  std::string surface;
  bool selected = false;
};

// The live points and polygons in creation order.
struct Snapshot {
  std::vector<Vector3> points;
  std::vector<LWPntID> pointIds;
  std::vector<SnapshotPolygon> polygons;
  std::vector<LWPolID> polygonIds;
};

inline Snapshot snapshotOf(const ewhost::MeshObject &object) {
  Snapshot s;
  std::map<LWPntID, int> index;
  object.forEachPoint([&](const ewhost::MeshPoint &p) {
    index[p.id] = static_cast<int>(s.points.size());
    s.points.emplace_back(p.position[0], p.position[1], p.position[2]);
    s.pointIds.push_back(p.id);
  });
  object.forEachPolygon([&](const ewhost::MeshPolygon &p) {
    SnapshotPolygon polygon;
    for (LWPntID id : p.points) polygon.points.push_back(index.count(id) ? index[id] : -1);
    polygon.surface = object.surfaceName(p.surface);
    polygon.selected = p.selected;
    s.polygons.push_back(polygon);
    s.polygonIds.push_back(p.id);
  });
  return s;
}

// How often each side of the mesh is used, by its two points: the side as a
// sorted pair, and the number of uses in each direction.
inline std::map<std::pair<int, int>, std::pair<int, int>> sideUses(const Snapshot &s) {
  std::map<std::pair<int, int>, std::pair<int, int>> uses;
  for (const SnapshotPolygon &polygon : s.polygons) {
    const size_t n = polygon.points.size();
    if (n < 2) continue;
    for (size_t k = 0; k < n; ++k) {
      const int a = polygon.points[k], b = polygon.points[(k + 1) % n];
      if (a == b) continue;
      auto &use = uses[{std::min(a, b), std::max(a, b)}];
      (a < b ? use.first : use.second)++;
    }
  }
  return uses;
}

inline int openSideCount(const Snapshot &s) {
  int open = 0;
  for (const auto &entry : sideUses(s)) open += entry.second.first + entry.second.second == 1;
  return open;
}

// The checks of a mesh a modeler accepts after a run that started from
// before: the host refused and dropped nothing, only source polygons went,
// no polygon uses a missing point, every point is finite and near the input,
// every polygon the run added stands on at least three distinct points,
// every point the run added is used and so is every point that was used
// before (points that were unused stay as they were).
// With oriented (an input whose neighbours run their shared sides both ways)
// also: no side is used by more than two polygons, every side used twice is
// used once in each direction, and no new hole opened.
inline void expectSoundMesh(const ewhost::Host &host, const Snapshot &before, const Snapshot &after,
                            const std::vector<LWPolID> &sourcePolygons, bool oriented) {
  EXPECT_EQ(host.diagnosticCount(), 0u)
      << (host.diagnostics().empty() ? "" : host.diagnostics()[0]);
  for (LWPolID removed : host.journal().removedPolygons)
    EXPECT_NE(std::find(sourcePolygons.begin(), sourcePolygons.end(), removed),
              sourcePolygons.end())
        << "polygon " << removed << " was not a source polygon";
  std::vector<bool> used(after.points.size(), false);
  for (const SnapshotPolygon &polygon : after.polygons) {
    for (int p : polygon.points) {
      ASSERT_GE(p, 0) << "a polygon uses a point that does not exist";
      used[p] = true;
    }
  }
  // Far: more than ten units outside the box of the input's points.
  double low = 0.0, high = 0.0;
  for (size_t k = 0; k < before.points.size(); ++k) {
    for (double c : {before.points[k].x, before.points[k].y, before.points[k].z}) {
      low = k == 0 ? c : std::min(low, c);
      high = k == 0 ? c : std::max(high, c);
    }
  }
  for (size_t k = 0; k < after.points.size(); ++k) {
    for (double c : {after.points[k].x, after.points[k].y, after.points[k].z}) {
      EXPECT_TRUE(std::isfinite(c)) << "point " << k << " is not finite";
      EXPECT_TRUE(c >= low - 10.0 && c <= high + 10.0) << "point " << k << " is far away: " << c;
    }
  }
  for (size_t k = 0; k < after.polygons.size(); ++k) {
    if (std::find(host.journal().addedPolygons.begin(), host.journal().addedPolygons.end(),
                  after.polygonIds[k]) == host.journal().addedPolygons.end())
      continue;
    std::vector<int> distinct = after.polygons[k].points;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 3u) << "new polygon " << k << " has fewer than three points";
  }
  std::vector<bool> usedBefore(before.points.size(), false);
  for (const SnapshotPolygon &polygon : before.polygons)
    for (int p : polygon.points)
      if (p >= 0) usedBefore[p] = true;
  for (size_t k = 0; k < before.points.size(); ++k) {
    if (!usedBefore[k]) continue;
    const auto at = std::find(after.pointIds.begin(), after.pointIds.end(), before.pointIds[k]);
    if (at == after.pointIds.end()) continue;  // removed by the run
    EXPECT_TRUE(used[at - after.pointIds.begin()])
        << "source point " << before.pointIds[k] << " is left without a polygon";
  }
  for (LWPntID added : host.journal().addedPoints) {
    const auto at = std::find(after.pointIds.begin(), after.pointIds.end(), added);
    if (at == after.pointIds.end()) continue;  // added, then replaced
    EXPECT_TRUE(used[at - after.pointIds.begin()]) << "new point " << added << " is unused";
  }
  if (!oriented) return;
  for (const auto &[side, use] : sideUses(after)) {
    EXPECT_LE(use.first + use.second, 2) << "side " << side.first << "-" << side.second;
    if (use.first + use.second == 2) {
      EXPECT_EQ(use.first, 1) << "side " << side.first << "-" << side.second
                              << " runs one way twice";
    }
  }
  EXPECT_EQ(openSideCount(after), openSideCount(before)) << "the outline of the mesh changed";
}

}  // namespace testsel
