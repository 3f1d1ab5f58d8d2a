// The travel clamp through whole bevel runs on the stand-in host: on shapes
// where the plain bevel throws points out of their polygons or turns faces
// over, and on one where it has nothing to limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/vector_math.h"
#include "support/bevel_run.h"
#include "support/mesh_check.h"

using namespace edgewright;

namespace {

using ewhost::Host;
using testsel::InputMesh;
using testsel::Snapshot;

// Whether p lies in polygon (or within a hair of its sides), in the xy plane.
bool insidePolygon(const Vector3 &p, const std::vector<Vector3> &polygon) {
  bool inside = false;
  const size_t n = polygon.size();
  for (size_t a = 0, b = n - 1; a < n; b = a++) {
    const Vector3 &u = polygon[a], &v = polygon[b];
    const Vector3 side = subtract(v, u), toP = subtract(p, u);
    const double length = side.x * side.x + side.y * side.y;
    const double t = std::clamp((toP.x * side.x + toP.y * side.y) / length, 0.0, 1.0);
    if (std::hypot(toP.x - t * side.x, toP.y - t * side.y) < 1e-9) return true;
    if ((u.y > p.y) != (v.y > p.y) && p.x < u.x + (p.y - u.y) / (v.y - u.y) * (v.x - u.x))
      inside = !inside;
  }
  return inside;
}

// What a result breaks: points outside every source polygon (in the plane)
// or below it, and new polygons whose normal points down, against the
// sources' +z.
struct Faults {
  int pointsOutside = 0;
  int polygonsTurned = 0;
  bool any() const { return pointsOutside + polygonsTurned > 0; }
};

Faults faultsOf(const InputMesh &input, const Snapshot &after) {
  std::vector<std::vector<Vector3>> sources;
  for (const testsel::InputPolygon &polygon : input.polygons) {
    sources.emplace_back();
    for (int index : polygon.points) sources.back().push_back(input.points[index]);
  }
  Faults faults;
  for (const Vector3 &p : after.points) {
    const bool inside = std::any_of(sources.begin(), sources.end(),
                                    [&p](const auto &source) { return insidePolygon(p, source); });
    if (!inside || p.z < 0.0) ++faults.pointsOutside;
  }
  for (const testsel::SnapshotPolygon &polygon : after.polygons) {
    Vector3 normal(0, 0, 0);
    const size_t n = polygon.points.size();
    const Vector3 &origin = after.points[polygon.points[0]];
    for (size_t k = 0; k < n; ++k)
      normal = add(normal, cross(subtract(after.points[polygon.points[k]], origin),
                                 subtract(after.points[polygon.points[(k + 1) % n]], origin)));
    if (normal.z < -1e-12 * vectorLength(normal)) ++faults.polygonsTurned;
  }
  return faults;
}

// Counter-clockwise about +z, all selected.
InputMesh polygonOf(std::vector<Vector3> points) {
  InputMesh mesh;
  mesh.points = std::move(points);
  std::vector<int> all;
  for (int k = 0; k < static_cast<int>(mesh.points.size()); ++k) all.push_back(k);
  mesh.polygons.push_back({all, "Default", true});
  return mesh;
}

// Triangles from the origin to a star of eight spikes: the outline has
// sixteen corners, spike tips folded almost flat onto themselves and the
// valleys between them.
InputMesh spikedFan() {
  InputMesh mesh;
  mesh.points.emplace_back(0, 0, 0);
  constexpr int kCorners = 16;
  for (int k = 0; k < kCorners; ++k) {
    const double angle = 2 * M_PI * k / kCorners, radius = k % 2 == 0 ? 1.0 : 0.2;
    mesh.points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
  }
  for (int k = 0; k < kCorners; ++k)
    mesh.polygons.push_back({{0, 1 + k, 1 + (k + 1) % kCorners}, "Default", true});
  return mesh;
}

// A circle of many sides (more than the clamp looks through one by one).
InputMesh circle(int sides, double radius) {
  std::vector<Vector3> points;
  for (int k = 0; k < sides; ++k)
    points.emplace_back(radius * std::cos(2 * M_PI * k / sides),
                        radius * std::sin(2 * M_PI * k / sides), 0);
  return polygonOf(points);
}

struct ClampCase {
  const char *name;
  InputMesh mesh;
  double inset;
};

const ClampCase kClampCases[] = {
    {"ThinSliver", polygonOf({Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 0.1, 0)}), 0.3},
    {"SpikedFan", spikedFan(), 0.15},
    {"SmallerThanTheInset",
     polygonOf({Vector3(0, 0, 0), Vector3(0.1, 0, 0), Vector3(0.1, 0.1, 0), Vector3(0, 0.1, 0)}),
     0.3},
    {"ManySidedSmallerThanTheInset", circle(200, 0.1), 0.3},
    // The repeated point's vertex takes the column of the one it repeats,
    // clamped alike, or its face would name a point the second edit lacks.
    {"SmallWithARepeatedPoint",
     polygonOf({Vector3(0, 0, 0), Vector3(0.3, 0, 0), Vector3(0.3, 0, 0), Vector3(0.3, 0.1, 0),
                Vector3(0, 0.1, 0)}),
     0.3},
};

RunParameters clampRun(double inset, int solo, int clamp) {
  return testsel::parameters([=](RunParameters *run) {
    run->pointCount = 3;
    run->insets[1] = inset / 2;
    run->shifts[1] = 0.02;
    run->insets[2] = inset;
    run->shifts[2] = 0.04;
    run->soloBevel = solo;
    run->clamp = clamp;
  });
}

TEST(TravelClampTest, KeepsPointsInsideAndFacesUpWhereThePlainBevelDoesNot) {
  for (const ClampCase &c : kClampCases) {
    for (int solo : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (solo ? " Solo" : " Group"));
      Faults plain, clamped;
      for (int clamp : {0, 1}) {
        Host host;
        testsel::load(host, c.mesh);
        testsel::runBevel(host, clampRun(c.inset, solo, clamp));
        EXPECT_EQ(host.diagnosticCount(), 0u) << "the host refused a call";
        (clamp ? clamped : plain) = faultsOf(c.mesh, testsel::snapshotOf(host.object()));
      }
      // The case shows the fault the clamp is for.
      EXPECT_TRUE(plain.any());
      EXPECT_EQ(clamped.pointsOutside, 0);
      EXPECT_EQ(clamped.polygonsTurned, 0);
    }
  }
}

// A plate whose bevel stays well inside its quads: the clamp leaves every
// position as the plain bevel gives it, bit for bit, in both forms and with
// "Outer" too.
TEST(TravelClampTest, ChangesNothingWhereNothingNeedsLimiting) {
  for (int solo : {0, 1}) {
    for (int edges : {0, 1}) {
      SCOPED_TRACE(std::string(solo ? "Solo" : "Group") + (edges ? " Outer" : " Inner"));
      std::vector<Vector3> results[2];
      for (int clamp : {0, 1}) {
        Host host;
        testsel::load(host, testsel::plate(3));
        RunParameters run = clampRun(0.2, solo, clamp);
        run.edges = edges;
        testsel::runBevel(host, run);
        results[clamp] = testsel::snapshotOf(host.object()).points;
      }
      ASSERT_EQ(results[0].size(), results[1].size());
      for (size_t k = 0; k < results[0].size(); ++k)
        EXPECT_TRUE(samePosition(results[0][k], results[1][k])) << "point " << k;
    }
  }
}

}  // namespace
