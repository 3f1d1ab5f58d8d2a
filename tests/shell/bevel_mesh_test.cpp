// Whole bevels through the stand-in host, compared point by point and
// polygon by polygon after both mesh edits, with the checks of a mesh a
// modeler accepts.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/bevel_run.h"
#include "support/mesh_check.h"

namespace {

using ewhost::Host;
using testsel::InputMesh;
using testsel::plate;
using testsel::Snapshot;

const std::vector<Vector3> kQuad = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0),
                                    Vector3(0, 1, 0)};
const std::vector<Vector3> kStrip = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0),
                                     Vector3(0, 1, 0), Vector3(2, 0, 0), Vector3(2, 1, 0)};

struct ExpectedPolygon {
  std::vector<int> points;
  const char *surface;
  bool selected;
};

// One whole-mesh case, built by name: the input, then what differs from the
// default run, then the expected result.
struct MeshCase {
  const char *name = "";
  InputMesh input;
  std::function<void(RunParameters *)> change;  // null: the default run
  bool throughCommand = false;  // run activate itself (default settings only)
  bool oriented = true;         // the input's neighbours run their shared sides both ways
  size_t pointCount = 0, polygonCount = 0;
  // The whole result, in creation order; left empty where the counts and the
  // soundness checks say enough.
  std::vector<Vector3> points;
  std::vector<ExpectedPolygon> polygons;

  MeshCase(const char *caseName, InputMesh mesh) : name(caseName), input(std::move(mesh)) {}
  MeshCase &run(std::function<void(RunParameters *)> how) {
    change = std::move(how);
    return *this;
  }
  MeshCase &viaTheCommand() {
    throughCommand = true;
    return *this;
  }
  MeshCase &mixedWinding() {
    oriented = false;
    return *this;
  }
  MeshCase &counts(size_t points_, size_t polygons_) {
    pointCount = points_;
    polygonCount = polygons_;
    return *this;
  }
  MeshCase &result(std::vector<Vector3> points_, std::vector<ExpectedPolygon> polygons_) {
    points = std::move(points_);
    polygons = std::move(polygons_);
    return *this;
  }
};

void solo(RunParameters *run) { run->soloBevel = 1; }
void outer(RunParameters *run) { run->edges = 1; }
void onePoint(RunParameters *run) {
  run->pointCount = 1;
  run->insets[0] = 0.1;
  run->shifts[0] = 0.1;
}

const std::vector<Vector3> kQuadStepOne = {Vector3(0.1, 0.1, 0.1), Vector3(0.9, 0.1, 0.1),
                                           Vector3(0.9, 0.9, 0.1), Vector3(0.1, 0.9, 0.1)};

template <class T>
std::vector<T> join(std::vector<T> a, const std::vector<T> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void threePoints(RunParameters *run) {
  run->pointCount = 3;
  run->insets[1] = run->shifts[1] = 0.05;
  run->insets[2] = run->shifts[2] = 0.1;
}

// One quad: its four side quads from source points (step 0) to step 1, and
// the face on step 1, whichever path builds it.
const std::vector<ExpectedPolygon> kQuadBevel = {{{1, 5, 4, 0}, "Default", false},
                                                 {{2, 6, 5, 1}, "Default", false},
                                                 {{3, 7, 6, 2}, "Default", false},
                                                 {{0, 4, 7, 3}, "Default", false},
                                                 {{4, 5, 6, 7}, "Default", true}};

// Drawings: points by their index in the input, seen from +z; ">" marks a
// polygon's winding, "*" a selected polygon, "." an unselected one.
const std::vector<MeshCase> kMeshCases = {
    //  3---2
    //  | * |   one selected quad
    //  0---1
    MeshCase("OneQuadGroupInnerThroughTheCommand", {kQuad, {{{0, 1, 2, 3}, "Default", true}}})
        .viaTheCommand()
        .counts(8, 5)
        .result(join(kQuad, kQuadStepOne), kQuadBevel),
    //  3---2
    //  | * |
    //  0---1
    MeshCase("OneQuadSoloInner", {kQuad, {{{0, 1, 2, 3}, "Default", true}}})
        .run(solo)
        .counts(8, 5)
        .result(join(kQuad, kQuadStepOne), kQuadBevel),
    //  3---2
    //  | * |   the source points are the last step; step 0 lies outside and below
    //  0---1
    MeshCase("OneQuadGroupOuter", {kQuad, {{{0, 1, 2, 3}, "Default", true}}})
        .run(outer)
        .counts(8, 5)
        .result(join(kQuad, {Vector3(-0.1, -0.1, -0.1), Vector3(1.1, -0.1, -0.1),
                             Vector3(1.1, 1.1, -0.1), Vector3(-0.1, 1.1, -0.1)}),
                {{{5, 1, 0, 4}, "Default", false},
                 {{6, 2, 1, 5}, "Default", false},
                 {{7, 3, 2, 6}, "Default", false},
                 {{4, 0, 3, 7}, "Default", false},
                 {{0, 1, 2, 3}, "Default", true}}),
    //  3---2---5
    //  | R | B |   Red and Blue, both selected: no side along 1-2, one column
    //  0---1---4   at 1 and at 2 used by both faces, each keeping its surface
    MeshCase("TwoQuadsGroupInnerKeepTheirSurfaces",
             {kStrip, {{{0, 1, 2, 3}, "Red", true}, {{1, 4, 5, 2}, "Blue", true}}})
        .counts(12, 8)
        .result(join(kStrip, {Vector3(0.1, 0.1, 0.1), Vector3(1, 0.1, 0.1), Vector3(1, 0.9, 0.1),
                              Vector3(0.1, 0.9, 0.1), Vector3(1.9, 0.1, 0.1),
                              Vector3(1.9, 0.9, 0.1)}),
                {{{1, 7, 6, 0}, "Red", false},
                 {{3, 9, 8, 2}, "Red", false},
                 {{0, 6, 9, 3}, "Red", false},
                 {{4, 10, 7, 1}, "Blue", false},
                 {{5, 11, 10, 4}, "Blue", false},
                 {{2, 8, 11, 5}, "Blue", false},
                 {{6, 7, 8, 9}, "Red", true},
                 {{7, 10, 11, 8}, "Blue", true}}),
    //  3---2---5
    //  | R | B |   every polygon by itself: sides along 1-2 from both, on the
    //  0---1---4   run's surfaces, which the host adds to the object
    MeshCase("TwoQuadsSoloOnNewSurfaces",
             {kStrip, {{{0, 1, 2, 3}, "Red", true}, {{1, 4, 5, 2}, "Blue", true}}})
        .run([](RunParameters *run) {
          solo(run);
          run->bevelSurface = "Chrome";
          run->faceSurface = "Gold";
        })
        .counts(14, 10)
        .result(join(kStrip, {Vector3(0.1, 0.1, 0.1), Vector3(0.9, 0.1, 0.1),
                              Vector3(0.9, 0.9, 0.1), Vector3(0.1, 0.9, 0.1),
                              Vector3(1.1, 0.1, 0.1), Vector3(1.9, 0.1, 0.1),
                              Vector3(1.9, 0.9, 0.1), Vector3(1.1, 0.9, 0.1)}),
                {{{1, 7, 6, 0}, "Chrome", false},
                 {{2, 8, 7, 1}, "Chrome", false},
                 {{3, 9, 8, 2}, "Chrome", false},
                 {{0, 6, 9, 3}, "Chrome", false},
                 {{4, 11, 10, 1}, "Chrome", false},
                 {{5, 12, 11, 4}, "Chrome", false},
                 {{2, 13, 12, 5}, "Chrome", false},
                 {{1, 10, 13, 2}, "Chrome", false},
                 {{6, 7, 8, 9}, "Gold", true},
                 {{10, 11, 12, 13}, "Gold", true}}),
    //  3---2
    //  | * |   one step: no sides; the group rebuilds the face on new points
    //  0---1   and removes the source points, which no polygon uses any more
    MeshCase("OneQuadGroupOnePointProfile", {kQuad, {{{0, 1, 2, 3}, "Default", true}}})
        .run(onePoint)
        .counts(4, 1)
        .result(kQuadStepOne, {{{0, 1, 2, 3}, "Default", true}}),
    //  3---2
    //  | * |   one step: the solo path rebuilds the face on the source points
    //  0---1
    MeshCase("OneQuadSoloOnePointProfile", {kQuad, {{{0, 1, 2, 3}, "Default", true}}})
        .run([](RunParameters *run) {
          onePoint(run);
          solo(run);
          run->faceSurface = "Gold";
        })
        .counts(4, 1)
        .result(kQuad, {{{0, 1, 2, 3}, "Gold", true}}),
    //  3---2---5---7
    //  | . | * | . |   the unselected neighbours keep their points and stay
    //  0---1---4---6   joined to the bevel
    MeshCase("MiddleOfAStripOfThree",
             {join(kStrip, {Vector3(3, 0, 0), Vector3(3, 1, 0)}),
              {{{0, 1, 2, 3}, "Default", false},
               {{1, 4, 5, 2}, "Default", true},
               {{4, 6, 7, 5}, "Default", false}}})
        .counts(12, 7),
    //      6---5
    //      | * |
    //  3---2---4   the two quads meet in 2 = (1, 1, 0) only: a column of
    //  | * |       points for each
    //  0---1
    MeshCase("TwoQuadsTouchingInOnePoint",
             {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0),
               Vector3(2, 1, 0), Vector3(2, 2, 0), Vector3(1, 2, 0)},
              {{{0, 1, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}})
        .counts(15, 10),
    //      6---5
    //      | * |
    //  3---2---4   the same, "Outer"
    //  | * |
    //  0---1
    MeshCase("TwoQuadsTouchingInOnePointOuter",
             {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0),
               Vector3(2, 1, 0), Vector3(2, 2, 0), Vector3(1, 2, 0)},
              {{{0, 1, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}})
        .run(outer)
        .counts(15, 10),
    //  6---7---8
    //  | * | * |   a 2 x 2 plate closes a fan round 4 = (1, 1, 0), where two
    //  3---4---5   more quads (4 9 10 11 above the plate, 4 12 13 14 below)
    //  | * | * |   touch it: the closed fan's column needs its last step only
    //  0---1---2
    MeshCase("ClosedFanAtAPinchPoint",
             {join(plate(2).points, {Vector3(1.5, 1.5, 1), Vector3(1, 2, 2), Vector3(0.5, 1.5, 1),
                                     Vector3(0.5, 0.5, -1), Vector3(1, 0, -2),
                                     Vector3(1.5, 0.5, -1)}),
              join(plate(2).polygons,
                   {{{4, 9, 10, 11}, "Default", true}, {{4, 12, 13, 14}, "Default", true}})})
        .run(threePoints)
        .counts(15 + 16 + 1 + 2 + 2 + 6 + 6, 32 + 6),
    //  3---2---5
    //  | * | * |   shift without inset: the neighbours' last steps meet in the
    //  0---1---4   same places, yet each face takes its own side polygons' points
    MeshCase("TwoQuadsSoloExtrude",
             {kStrip, {{{0, 1, 2, 3}, "Default", true}, {{1, 4, 5, 2}, "Default", true}}})
        .run([](RunParameters *run) {
          solo(run);
          run->insets[1] = 0.0;
        })
        .counts(14, 10),
    //      6---5
    //      | * |
    //  3---2---4   shift without inset, grouped: the columns at 2 end on one
    //  | * |       position
    //  0---1
    MeshCase("TouchingQuadsGroupExtrude",
             {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0),
               Vector3(2, 1, 0), Vector3(2, 2, 0), Vector3(1, 2, 0)},
              {{{0, 1, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}})
        .run([](RunParameters *run) { run->insets[1] = 0.0; })
        .counts(15, 10),
    //  3---2---5
    //  | > | < |   the second quad (2 5 4 1) runs the shared side the same way
    //  0---1---4   as the first: 1 and 2 are pinch points and keep their source
    //              points; at 2 both fans have 1 as their previous outline
    //              point, so they share one column
    MeshCase("NeighboursOfOppositeWinding",
             {kStrip, {{{0, 1, 2, 3}, "Default", true}, {{2, 5, 4, 1}, "Default", true}}})
        .mixedWinding()
        .counts(13, 10),
    //  3---2---5
    //  | > | < |   the same, "Outer"
    //  0---1---4
    MeshCase("NeighboursOfOppositeWindingOuter",
             {kStrip, {{{0, 1, 2, 3}, "Default", true}, {{2, 5, 4, 1}, "Default", true}}})
        .run(outer)
        .mixedWinding()
        .counts(13, 10),
};

// Test names and failure lines show the case by its name.
void PrintTo(const MeshCase &c, std::ostream *os) { *os << c.name; }

class MeshCaseTest : public testsel::BevelRunTest,
                     public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshCaseTest, ResultingMesh) {
  const MeshCase &c = GetParam();
  Host host;
  const std::vector<LWPolID> sources = testsel::load(host, c.input);
  const Snapshot before = testsel::snapshotOf(host.object());
  if (c.throughCommand) {
    testsel::runCommandWith(host);
  } else {
    testsel::runBevel(host, testsel::parameters(c.change));
  }
  EXPECT_TRUE(host.messages().empty());
  ASSERT_EQ(host.journal().edits.size(), 2u);
  EXPECT_EQ(host.journal().edits[1].selMode, OPSEL_USER);
  EXPECT_FALSE(host.editOpen());

  const Snapshot after = testsel::snapshotOf(host.object());
  EXPECT_EQ(after.points.size(), c.pointCount);
  EXPECT_EQ(after.polygons.size(), c.polygonCount);
  testsel::expectSoundMesh(host, before, after, sources, c.oriented);
  for (LWPolID source : sources) EXPECT_FALSE(host.object().hasPolygon(source));

  if (c.points.empty()) return;
  ASSERT_EQ(after.points.size(), c.points.size());
  for (size_t k = 0; k < c.points.size(); ++k) {
    EXPECT_NEAR(after.points[k].x, c.points[k].x, 1e-12) << "point " << k;
    EXPECT_NEAR(after.points[k].y, c.points[k].y, 1e-12) << "point " << k;
    EXPECT_NEAR(after.points[k].z, c.points[k].z, 1e-12) << "point " << k;
  }
  ASSERT_EQ(after.polygons.size(), c.polygons.size());
  for (size_t k = 0; k < c.polygons.size(); ++k) {
    EXPECT_EQ(after.polygons[k].points, c.polygons[k].points) << "polygon " << k;
    EXPECT_EQ(after.polygons[k].surface, c.polygons[k].surface) << "polygon " << k;
    EXPECT_EQ(after.polygons[k].selected, c.polygons[k].selected) << "polygon " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshCaseTest, ::testing::ValuesIn(kMeshCases),
                         [](const auto &entry) { return std::string(entry.param.name); });

}  // namespace
