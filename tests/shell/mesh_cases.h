// The table of whole-mesh cases: inputs drawn point by point, the run of
// each, and the result expected; shared by the whole-mesh test and the
// comparison with the literal searches.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/bevel_run.h"

namespace meshcases {

using testsel::InputMesh;
using testsel::plate;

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
  bool throughCommand = false;                  // run activate itself (default settings only)
  bool oriented = true;  // the input's neighbours run their shared sides both ways
  size_t pointCount = 0, polygonCount = 0;
  int leftOut = 0;  // selected polygons without a shape, which stay as they are
  // When set: the result equals, bit for bit, that of this input.
  std::shared_ptr<InputMesh> reference;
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
  // The input's own sides are not those of a closed, oriented surface (open
  // seams between unwelded copies, zero-length or repeated sides), which the
  // bevel may close: the side checks are left out.
  MeshCase &irregularInput() {
    oriented = false;
    return *this;
  }
  MeshCase &leavesOut(int polygons_) {
    leftOut = polygons_;
    return *this;
  }
  MeshCase &sameAs(InputMesh mesh) {
    reference = std::make_shared<InputMesh>(std::move(mesh));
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

inline void solo(RunParameters *run) { run->soloBevel = 1; }
inline void outer(RunParameters *run) { run->edges = 1; }
inline void onePoint(RunParameters *run) {
  run->pointCount = 1;
  run->insets[0] = 0.1;
  run->shifts[0] = 0.1;
}

const std::vector<Vector3> kQuadStepOne = {Vector3(0.1, 0.1, 0.1), Vector3(0.9, 0.1, 0.1),
                                           Vector3(0.9, 0.9, 0.1), Vector3(0.1, 0.9, 0.1)};

template <class T>
inline std::vector<T> join(std::vector<T> a, const std::vector<T> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline void threePoints(RunParameters *run) {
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

// An n x n plate of selected unit quads, each on four points of its own.
inline InputMesh unweldedPlate(int n) {
  InputMesh mesh;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int a = static_cast<int>(mesh.points.size());
      mesh.points.insert(mesh.points.end(), {Vector3(x, y, 0), Vector3(x + 1, y, 0),
                                             Vector3(x + 1, y + 1, 0), Vector3(x, y + 1, 0)});
      mesh.polygons.push_back({{a, a + 1, a + 2, a + 3}, "Default", true});
    }
  return mesh;
}

const InputMesh kOneQuad = {kQuad, {{{0, 1, 2, 3}, "Default", true}}};
const InputMesh kTouchingQuads = {
    {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Vector3(2, 1, 0),
     Vector3(2, 2, 0), Vector3(1, 2, 0)},
    {{{0, 1, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}};

// A 3 x 3 plate with an unselected fin standing on its inner point 5.
inline InputMesh plateWithAFin() {
  InputMesh mesh = plate(3);
  mesh.points.emplace_back(1, 1, 1);
  mesh.points.emplace_back(1.5, 1, 1);
  mesh.polygons.push_back({{5, 17, 16}, "Fin", false});
  return mesh;
}

// A 2 x 2 plate whose first quad names its inner point 4 twice.
inline InputMesh plateRepeatingItsInnerPoint() {
  InputMesh mesh = plate(2);
  mesh.polygons[0].points = {0, 1, 4, 4, 3};
  return mesh;
}

// Drawings: points by their index in the input, seen from +z; ">" marks a
// polygon's winding, "*" a selected polygon, "." an unselected one.
inline const std::vector<MeshCase> kMeshCases = {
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
        .result(
            join(kStrip, {Vector3(0.1, 0.1, 0.1), Vector3(1, 0.1, 0.1), Vector3(1, 0.9, 0.1),
                          Vector3(0.1, 0.9, 0.1), Vector3(1.9, 0.1, 0.1), Vector3(1.9, 0.9, 0.1)}),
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
        .result(
            join(kStrip, {Vector3(0.1, 0.1, 0.1), Vector3(0.9, 0.1, 0.1), Vector3(0.9, 0.9, 0.1),
                          Vector3(0.1, 0.9, 0.1), Vector3(1.1, 0.1, 0.1), Vector3(1.9, 0.1, 0.1),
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
    MeshCase("MiddleOfAStripOfThree", {join(kStrip, {Vector3(3, 0, 0), Vector3(3, 1, 0)}),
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
    MeshCase(
        "ClosedFanAtAPinchPoint",
        {join(plate(2).points, {Vector3(1.5, 1.5, 1), Vector3(1, 2, 2), Vector3(0.5, 1.5, 1),
                                Vector3(0.5, 0.5, -1), Vector3(1, 0, -2), Vector3(1.5, 0.5, -1)}),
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
    //  3---2
    //  | * |   0 is repeated (0 0 1 2 3): the zero-length side has no
    //  0---1   direction; the result is that of the plain quad
    MeshCase("RepeatedPointGroup", {kQuad, {{{0, 0, 1, 2, 3}, "Default", true}}})
        .counts(8, 5)
        .sameAs(kOneQuad),
    MeshCase("RepeatedPointSolo", {kQuad, {{{0, 1, 2, 2, 3}, "Default", true}}})
        .run(solo)
        .counts(8, 5)
        .sameAs(kOneQuad),
    MeshCase("RepeatedPointSoloOuter", {kQuad, {{{0, 1, 2, 3, 3}, "Default", true}}})
        .run([](RunParameters *run) {
          solo(run);
          outer(run);
        })
        .counts(8, 5)
        .sameAs(kOneQuad),
    //      6---5
    //      | * |
    //  3---2---4   2 is repeated in the first quad (0 1 2 2 3), at the
    //  | * |       point where the two quads touch
    //  0---1
    MeshCase("RepeatedPointAtAPinchPoint",
             {kTouchingQuads.points,
              {{{0, 1, 2, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}})
        .counts(15, 10)
        .sameAs(kTouchingQuads),
    MeshCase("RepeatedPointAtAPinchPointSolo",
             {kTouchingQuads.points,
              {{{0, 1, 2, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}})
        .run(solo)
        .counts(15, 10)
        .sameAs(kTouchingQuads),
    //  3---2
    //  | * |   4 lies on 0 (0 4 1 2 3): the copy takes the column of 0 and,
    //  0---1   used by nothing else, goes
    MeshCase("CoincidentPointsGroup",
             {join(kQuad, {Vector3(0, 0, 0)}), {{{0, 4, 1, 2, 3}, "Default", true}}})
        .irregularInput()
        .counts(8, 5)
        .sameAs(kOneQuad),
    MeshCase("CoincidentPointsSoloOuter",
             {join(kQuad, {Vector3(0, 0, 0)}), {{{0, 4, 1, 2, 3}, "Default", true}}})
        .run([](RunParameters *run) {
          solo(run);
          outer(run);
        })
        .irregularInput()
        .counts(8, 5)
        .sameAs(kOneQuad),
    //  6---7---8
    //  | * | * |   the first quad repeats the inner point 4 (0 1 4 4 3): its
    //  3---4---5   zero-length side puts 4 on no outline, it stays inside
    //  | * | * |
    //  0---1---2
    MeshCase("RepeatedInnerPointOfAPlate", plateRepeatingItsInnerPoint())
        .counts(17, 12)
        .sameAs(plate(2)),
    //  3---2
    //  | * |   4---5---6 on a line: the triangle 4 5 6 has no area, 1 4 has
    //  0---1   two points, 4 5 4 5 two places; they stay as they are
    MeshCase("PolygonsWithoutAShapeStay",
             {join(kQuad, {Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0)}),
              {{{0, 1, 2, 3}, "Default", true},
               {{4, 5, 6}, "Default", true},
               {{1, 4}, "Default", true},
               {{4, 5, 4, 5}, "Default", true}}})
        .irregularInput()
        .leavesOut(3)
        .counts(11, 8),
    //  6---7---8
    //  | * | * |   a two-point polygon 4 9 up from the inner point 4 keeps
    //  3---4---5   that point
    //  | * | * |
    //  0---1---2
    MeshCase("PolygonWithoutAShapeOnAnInnerPoint",
             {join(plate(2).points, {Vector3(1, 1, 1)}),
              join(plate(2).polygons, {{{4, 9}, "Default", true}})})
        .leavesOut(1)
        .counts(19, 13)
        .viaTheCommand(),
    //  3---2 7---6
    //  | * | | * |   two quads on points of their own that meet along 1-2 and
    //  0---1 4---5   4-7: one group, whose seam copies go
    MeshCase("UnweldedCopiesGroup",
             {join(kStrip, {Vector3(1, 0, 0), Vector3(1, 1, 0)}),
              {{{0, 1, 2, 3}, "Default", true}, {{6, 4, 5, 7}, "Default", true}}})
        .irregularInput()
        .counts(12, 8),
    MeshCase("UnweldedPlateGroupOuter", unweldedPlate(3))
        .run(outer)
        .irregularInput()
        .counts(36 - 16 - 8 + 12 + 4, 12 + 9),
    MeshCase("UnweldedPlateGroupOnePointProfile", unweldedPlate(2))
        .run(onePoint)
        .irregularInput()
        .counts(9, 4),
    //  3---2
    //  | * |   one step, "Outer": the step lies on the source points, which
    //  0---1   carry the face again
    MeshCase("OneQuadGroupOuterOnePointProfile", kOneQuad)
        .run([](RunParameters *run) {
          onePoint(run);
          outer(run);
        })
        .counts(4, 1)
        .result(kQuad, {{{0, 1, 2, 3}, "Default", true}}),
    //  12--13--14--15
    //  | * | * | * |   the fin 5 17 16 stands on the inner point 5, which
    //  8---9---10--11  stays; with "Outer" it is also the faces' point there
    //  | * | * | * |
    //  4---5---6---7
    //  | * | * | * |
    //  0---1---2---3
    MeshCase("KeptInnerPointOuter", plateWithAFin()).run(outer).counts(18 - 3 + 12 + 3, 12 + 9 + 1),
};

// Test names and failure lines show the case by its name.
inline void PrintTo(const MeshCase &c, std::ostream *os) { *os << c.name; }

}  // namespace meshcases
