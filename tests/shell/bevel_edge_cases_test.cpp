// Edge cases of the bevel: the "Outer" step positions before the last step, the faces of
// a one-point "Solo" bevel on points that share their places with other
// points, and an unselected polygon on an inner point of a group, which the
// "Outer" faces share.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/vector_math.h"
#include "support/bevel_run.h"
#include "construction/profile_geometry.h"
#include "support/mesh_check.h"

using namespace edgewright;

namespace {

using ewhost::Host;
using testsel::BevelRunTest;
using testsel::InputMesh;
using testsel::Snapshot;

// Step k of an "Outer" profile is the "Inner" position of step k less the
// last step's offset, taken in that order: v + offset_k, then - offset_L.
// Only the last step is the source position itself. Each case is a vertex
// whose coordinates round differently when the two offsets are subtracted
// from each other first.
struct OuterCase {
  const char *name;
  Vector3 v, w, s;
  double insets[2], shifts[2];
};

const OuterCase kOuterCases[] = {
    {"InsetOnly", Vector3(0.1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 0), {0.2, 0.3}, {0, 0}},
    {"ShiftOnly", Vector3(0, 0, 0.7), Vector3(0, 0, 0), Vector3(0, 0, 1), {0, 0}, {0.1, 0.3}},
};

TEST(OuterStepPosition, EarlierStepsAreTheInnerPositionLessTheLastOffset) {
  setRunParameterDefaults(&runParameters);
  const StepVariation none;
  runParameters.edges = 1;
  runParameters.pointCount = 2;
  for (const OuterCase &c : kOuterCases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < 2; ++k) {
      runParameters.insets[k] = c.insets[k];
      runParameters.shifts[k] = c.shifts[k];
    }
    const Vector3 first = add(scale(c.s, c.shifts[0]), scale(c.w, c.insets[0]));
    const Vector3 last = add(scale(c.s, c.shifts[1]), scale(c.w, c.insets[1]));
    const Vector3 want = subtract(add(c.v, first), last);
    const Vector3 got = stepPosition(none, c.v, c.w, c.s, 0);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
    const Vector3 lastStep = stepPosition(none, c.v, c.w, c.s, 1);
    EXPECT_TRUE(samePosition(lastStep, c.v));
  }
}

// Two quads side by side that meet in (1, 0, 0) and (1, 1, 0) on points of
// their own (the second quad's two points there come later in the layer).
// A one-point "Solo" bevel with the profile (0, 0) rebuilds each face on its
// own source points; the later points at the shared places are not taken
// over by the first face, so the two faces stay as apart as they were.
TEST_F(BevelRunTest, SoloOnePointFacesKeepTheirOwnPointsWhereOthersLieToo) {
  const InputMesh seam = {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0),
                           Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(1, 1, 0)},
                          {{{0, 1, 2, 3}, "Default", true}, {{4, 5, 6, 7}, "Default", true}}};
  Host host;
  const std::vector<LWPolID> sources = testsel::load(host, seam);
  const Snapshot before = testsel::snapshotOf(host.object());
  testsel::runBevel(host, testsel::parameters([](RunParameters *run) {
                      run->soloBevel = 1;
                      run->pointCount = 1;
                      run->insets[0] = 0.0;
                      run->shifts[0] = 0.0;
                    }));
  const Snapshot after = testsel::snapshotOf(host.object());
  testsel::expectSoundMesh(host, before, after, sources, true);
  ASSERT_EQ(after.points.size(), 8u);
  ASSERT_EQ(after.polygons.size(), 2u);
  EXPECT_EQ(after.polygons[0].points, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(after.polygons[1].points, (std::vector<int>{4, 5, 6, 7}));
}

// A selected 3 x 3 plate with an unselected triangle, the fin, standing on
// its inner point (1, 1, 0), point kPlateInnerPoint.
constexpr int kPlateInnerPoint = 5;
InputMesh plateWithFin() {
  InputMesh mesh = testsel::plate(3);
  mesh.points.emplace_back(1, 1, 1);
  mesh.points.emplace_back(1.5, 1, 1);
  const int top = static_cast<int>(mesh.points.size()) - 2;
  mesh.polygons.push_back({{kPlateInnerPoint, top + 1, top}, "Fin", false});
  return mesh;
}

// An unselected triangle stands on the inner point (1, 1, 0) of a selected
// 3 x 3 plate. Beveling the plate as a group replaces that point; the
// triangle is not part of the selection and must still be in the mesh.
TEST_F(BevelRunTest, UnselectedPolygonOnAnInnerPointOfAGroupStays) {
  for (int edges : {0, 1}) {
    SCOPED_TRACE(edges == 0 ? "Inner" : "Outer");
    const InputMesh mesh = plateWithFin();
    Host host;
    testsel::load(host, mesh);
    const Snapshot before = testsel::snapshotOf(host.object());
    const LWPolID fin = before.polygonIds.back();
    testsel::runBevel(host,
                      testsel::parameters([edges](RunParameters *run) { run->edges = edges; }));
    EXPECT_TRUE(host.object().hasPolygon(fin)) << "the unselected triangle was removed";
  }
}

// With "Outer" the inner points of a group keep their place. The fin's inner
// point (1, 1, 0) stays for the fin, and the faces take that very point
// instead of a new one beside it, so the fin stays joined to them.
TEST_F(BevelRunTest, OuterFacesUseTheKeptInnerPointOfAnUnselectedPolygon) {
  const InputMesh mesh = plateWithFin();
  const int inner = kPlateInnerPoint;
  Host host;
  const std::vector<LWPolID> sources = testsel::load(host, mesh);
  const Snapshot before = testsel::snapshotOf(host.object());
  const LWPntID kept = before.pointIds[inner];
  testsel::runBevel(host, testsel::parameters([](RunParameters *run) { run->edges = 1; }));
  const Snapshot after = testsel::snapshotOf(host.object());
  testsel::expectSoundMesh(host, before, after, sources, true);
  int atInner = 0;
  for (const Vector3 &p : after.points) atInner += samePosition(p, Vector3(1, 1, 0)) ? 1 : 0;
  EXPECT_EQ(atInner, 1) << "a second point lies beside the kept one";
  const auto at = std::find(after.pointIds.begin(), after.pointIds.end(), kept);
  ASSERT_NE(at, after.pointIds.end());
  const int keptIndex = static_cast<int>(at - after.pointIds.begin());
  int facesOnIt = 0;
  for (const testsel::SnapshotPolygon &polygon : after.polygons)
    if (polygon.surface == "Default")
      facesOnIt += std::count(polygon.points.begin(), polygon.points.end(), keptIndex) > 0;
  EXPECT_EQ(facesOnIt, 4);
}

}  // namespace
