// The fuzz targets' oracle on the host's mesh after a command run: what a
// modeler accepts, as the end-to-end tests check it, giving the first fault
// found as text ("" when the mesh is sound).
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace ewfuzz {

struct MeshPicture {
  std::vector<LWPntID> pointIds;
  std::vector<std::array<double, 3>> positions;
  std::vector<std::vector<int>> polygons;  // indices into pointIds, -1 for a missing point
  std::vector<LWPolID> polygonIds;
};

inline MeshPicture pictureOf(const ewhost::MeshObject &object) {
  MeshPicture s;
  std::map<LWPntID, int> index;
  object.forEachPoint([&](const ewhost::MeshPoint &p) {
    index[p.id] = static_cast<int>(s.pointIds.size());
    s.pointIds.push_back(p.id);
    s.positions.push_back({p.position[0], p.position[1], p.position[2]});
  });
  object.forEachPolygon([&](const ewhost::MeshPolygon &p) {
    std::vector<int> points;
    for (LWPntID id : p.points) {
      const auto at = index.find(id);
      points.push_back(at != index.end() ? at->second : -1);
    }
    s.polygons.push_back(points);
    s.polygonIds.push_back(p.id);
  });
  return s;
}

// The mesh as text, for the report of a finding.
inline std::string describe(const MeshPicture &s) {
  std::string text;
  char line[160];
  for (size_t k = 0; k < s.positions.size(); ++k) {
    std::snprintf(line, sizeof line, "  p%zu (%g %g %g)\n", k, s.positions[k][0], s.positions[k][1],
                  s.positions[k][2]);
    text += line;
  }
  for (const std::vector<int> &polygon : s.polygons) {
    text += "  f";
    for (int p : polygon) text += " " + std::to_string(p);
    text += "\n";
  }
  return text;
}

// Uses of each side by its two points: (uses from low to high, high to low).
inline std::map<std::pair<int, int>, std::pair<int, int>> sideUses(const MeshPicture &s) {
  std::map<std::pair<int, int>, std::pair<int, int>> uses;
  for (const std::vector<int> &polygon : s.polygons) {
    const size_t n = polygon.size();
    if (n < 2) continue;
    for (size_t k = 0; k < n; ++k) {
      const int a = polygon[k], b = polygon[(k + 1) % n];
      if (a == b) continue;
      auto &use = uses[{std::min(a, b), std::max(a, b)}];
      (a < b ? use.first : use.second)++;
    }
  }
  return uses;
}

// True when every side is used at most twice and, when twice, once each way.
inline bool orientedManifold(const MeshPicture &s) {
  for (const auto &entry : sideUses(s)) {
    const auto &use = entry.second;
    if (use.first > 1 || use.second > 1) return false;
  }
  return true;
}

inline int openSideCount(const MeshPicture &s) {
  int open = 0;
  for (const auto &entry : sideUses(s)) open += entry.second.first + entry.second.second == 1;
  return open;
}

// The checks: no host call refused or repaired, only source polygons removed,
// no polygon on a missing point, every coordinate finite (not near the input:
// the corner factors reach 10000 at nearly folded corners), every new polygon
// on at least three distinct points, no point left unused that was used or is
// new; and, when the input was an oriented manifold, no side over-shared or
// run one way twice, and no side opened or closed. A bevel of one step
// builds no sides: its faces stand apart from the outline they leave, so
// with attached false the checks of used points and of sides are left out.
// An "Outer" bevel hangs its sides from the source outline, beside whatever
// else uses those sides: with inner false the side checks are left out.
inline std::string meshFault(const ewhost::Host &host, const MeshPicture &before,
                             const MeshPicture &after, const std::vector<LWPolID> &sources,
                             bool attached = true, bool inner = true) {
  if (host.diagnosticCount() != 0)
    return "host refused a call: " + (host.diagnostics().empty() ? "" : host.diagnostics()[0]);
  for (LWPolID removed : host.journal().removedPolygons)
    if (std::find(sources.begin(), sources.end(), removed) == sources.end())
      return "a polygon that was not a source polygon was removed";
  std::vector<bool> used(after.pointIds.size(), false);
  for (const std::vector<int> &polygon : after.polygons)
    for (int p : polygon) {
      if (p < 0) return "a polygon uses a point that does not exist";
      used[p] = true;
    }
  for (const auto &p : after.positions)
    for (double c : p)
      if (!std::isfinite(c)) return "a point is not finite";
  const std::set<LWPolID> added(host.journal().addedPolygons.begin(),
                                host.journal().addedPolygons.end());
  for (size_t k = 0; k < after.polygons.size(); ++k) {
    if (added.count(after.polygonIds[k]) == 0) continue;
    std::vector<int> distinct = after.polygons[k];
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() < 3) return "a new polygon has fewer than three distinct points";
  }
  if (!attached) return "";
  std::map<LWPntID, int> afterIndex;
  for (size_t k = 0; k < after.pointIds.size(); ++k) afterIndex[after.pointIds[k]] = int(k);
  std::vector<bool> usedBefore(before.pointIds.size(), false);
  for (const std::vector<int> &polygon : before.polygons)
    for (int p : polygon)
      if (p >= 0) usedBefore[p] = true;
  for (size_t k = 0; k < before.pointIds.size(); ++k) {
    if (!usedBefore[k]) continue;
    const auto at = afterIndex.find(before.pointIds[k]);
    if (at != afterIndex.end() && !used[at->second])
      return "a source point is left without a polygon";
  }
  for (LWPntID id : host.journal().addedPoints) {
    const auto at = afterIndex.find(id);
    if (at != afterIndex.end() && !used[at->second]) return "a new point is unused";
  }
  if (!inner || !orientedManifold(before)) return "";
  for (const auto &entry : sideUses(after)) {
    const auto &use = entry.second;
    if (use.first + use.second > 2) return "a side is used by more than two polygons";
    if (use.first > 1 || use.second > 1) return "a side runs one way twice";
  }
  if (openSideCount(after) != openSideCount(before)) return "the outline of the mesh changed";
  return "";
}

// What is wrong with what a host that serves "Edgewright Element Origins"
// was told, or "": every point and polygon the run added must come from a
// beveled polygon, each polygon as its face or a side, at a finite place.
inline std::string originFault(const ewhost::Host &host, const std::vector<LWPolID> &selected) {
  const ewhost::ElementOrigins &origins = host.elementOrigins();
  const auto beveled = [&selected](LWPolID id) {
    return std::find(selected.begin(), selected.end(), id) != selected.end();
  };
  for (LWPntID id : host.journal().addedPoints) {
    const ewhost::PointOrigin *origin = origins.point(id);
    if (origin == nullptr) return "a new point has no origin";
    if (!beveled(origin->source)) return "a new point comes from a polygon not beveled";
    for (double c : origin->place)
      if (!std::isfinite(c)) return "a new point's place is not finite";
  }
  for (LWPolID id : host.journal().addedPolygons) {
    const ewhost::PolygonOrigin *origin = origins.polygon(id);
    if (origin == nullptr) return "a new polygon has no origin";
    if (!beveled(origin->source)) return "a new polygon comes from a polygon not beveled";
  }
  return "";
}

}  // namespace ewfuzz
