// Reading the stand-in host's mesh back for the end-to-end bevel tests: a
// snapshot by creation order, and the checks of a mesh a modeler accepts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/vector3.h"
#include "host.h"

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
// no polygon uses a missing point and every point the run added is used.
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
