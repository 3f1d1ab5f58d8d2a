// Builds selectedPolygons by hand, without a host, for the analysis and
// construction tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/outline.h"
#include "analysis/polygon_records.h"

using namespace edgewright;

namespace testsel {

// A polygon as indices into a table of points; point i gets the ID i + 1.
using PolygonPoints = std::vector<int>;

// The unit normal by Newell's method, right-handed about the point order.
inline Vector3 newellNormal(const std::vector<Vector3> &points, const PolygonPoints &polygon) {
  Vector3 n(0.0, 0.0, 0.0);
  const size_t count = polygon.size();
  for (size_t k = 0; k < count; ++k) {
    const Vector3 &a = points[polygon[k]], &b = points[polygon[(k + 1) % count]];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return length > 0.0 ? Vector3(n.x / length, n.y / length, n.z / length) : n;
}

// One record as the scan makes it: start positions and IDs, closed chain of
// sides, end IDs 0.
inline PolygonRecord makeRecord(const std::vector<Vector3> &points, const PolygonPoints &polygon,
                                LWPolID id = 1, const std::string &surface = "Default") {
  PolygonRecord record;
  record.normal = newellNormal(points, polygon);
  record.surfaceName = heldSurfaceName(surface.c_str());
  record.polygonType = LWPOLTYPE_FACE;
  record.polygonId = id;
  for (int index : polygon) {
    EdgeRecord edge;
    edge.start.position = points[index];
    edge.start.pointIds = {static_cast<LWPntID>(index + 1)};
    edge.end.pointIds = {0};
    record.edges.push_back(edge);
  }
  return record;
}

// Replaces the selection with these polygons (IDs 1, 2, ...) and, when asked,
// runs the outline analysis on it.
inline void setSelection(AnalysisRun &analysis, const std::vector<Vector3> &points,
                         const std::vector<PolygonPoints> &polygons, bool analyse = true) {
  analysis.selectedPolygons.clear();
  analysis.outlineCorners.clear();
  analysis.selectedPointPositions.clear();
  LWPolID id = 1;
  for (const PolygonPoints &polygon : polygons)
    analysis.selectedPolygons.push_back(makeRecord(points, polygon, id++));
  if (analyse) analyseSelection(analysis);
}

// The points of an n x n grid of unit quads in the XY plane, row by row from
// (0, 0), and its quads counter-clockwise seen from +Z.
inline std::vector<Vector3> gridPoints(int n) {
  std::vector<Vector3> points;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) points.emplace_back(x, y, 0.0);
  return points;
}
inline std::vector<PolygonPoints> gridQuads(int n) {
  std::vector<PolygonPoints> quads;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int a = y * (n + 1) + x;
      quads.push_back({a, a + 1, a + n + 2, a + n + 1});
    }
  }
  return quads;
}

// Expects two vectors equal to within 1e-12 in every coordinate.
inline void expectNear(const Vector3 &got, const Vector3 &want, const std::string &what) {
  EXPECT_NEAR(got.x, want.x, 1e-12) << what;
  EXPECT_NEAR(got.y, want.y, 1e-12) << what;
  EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

}  // namespace testsel
