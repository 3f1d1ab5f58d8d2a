// The solo path's computation on hand-built selections.
#include "construction/solo_bevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "construction/profile_geometry.h"
#include "settings/bevel_settings.h"
#include "support/selection_builder.h"
#include "analysis/analysis_run.h"

using namespace edgewright;

namespace {

using testsel::expectNear;

// Each test fills analysis with a hand-built selection, changes runParameters where it needs to,
// calls buildSoloBevel and reads the resulting step positions back through step().
class SoloBevelTest : public ::testing::Test {
 protected:
  // The parameters live outside the fixture, so a test that sets insetVar, esp or shifts would
  // leak into the next one without this reset.
  void SetUp() override { setRunParameterDefaults(&runParameters); }
  AnalysisRun analysis;
  const Vector3 &step(int i, int j, int k) const {
    return analysis.selectedPolygons[i].edges[j].start.stepPositions.at(k);
  }
};

TEST_F(SoloBevelTest, SquareStepsInsideBothEdges) {
  testsel::setSelection(analysis, testsel::gridPoints(1), testsel::gridQuads(1), false);
  buildSoloBevel(analysis);
  // With the default inset and shift, (0, 0, 0) moves 0.1 away from each of its two edges and 0.1
  // up, to (0.1, 0.1, 0.1).
  const Vector3 expected[] = {Vector3(0.1, 0.1, 0.1), Vector3(0.9, 0.1, 0.1),
                              Vector3(0.9, 0.9, 0.1), Vector3(0.1, 0.9, 0.1)};
  for (int j = 0; j < 4; ++j) {
    const VertexRecord &v = analysis.selectedPolygons[0].edges[j].start;
    ASSERT_EQ(v.stepPositions.count(), 2);
    EXPECT_TRUE(samePosition(step(0, j, 0), v.position));
    expectNear(step(0, j, 1), expected[j], "vertex " + std::to_string(j));
    EXPECT_EQ(v.pointIds.size(), 3u);
  }
}

TEST_F(SoloBevelTest, SharedPointsStepFromTheirOwnPolygon) {
  const std::vector<Vector3> points = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0),
                                       Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(2, 1, 0)};
  testsel::setSelection(analysis, points, {{0, 1, 4, 3}, {1, 2, 5, 4}}, false);
  buildSoloBevel(analysis);
  // (1, 0, 0) is vertex 1 of the first quad and vertex 0 of the second.
  EXPECT_TRUE(samePosition(step(0, 1, 0), step(1, 0, 0)));
  // The shared corner moves back to x = 0.9 in the first quad and on to x = 1.1 in the second.
  expectNear(step(0, 1, 1), Vector3(0.9, 0.1, 0.1), "first quad");
  expectNear(step(1, 0, 1), Vector3(1.1, 0.1, 0.1), "second quad");
}

TEST_F(SoloBevelTest, EveryPolygonDrawsItsOwnVariation) {
  const std::vector<Vector3> points = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0),
                                       Vector3(0, 1, 0), Vector3(5, 0, 0), Vector3(6, 0, 0),
                                       Vector3(6, 1, 0), Vector3(5, 1, 0)};
  testsel::setSelection(analysis, points, {{0, 1, 2, 3}, {4, 5, 6, 7}}, false);
  runParameters.insetVar = 0.2;
  runParameters.pointCount = 5;
  seedStepVariation(3);
  buildSoloBevel(analysis);
  int differing = 0;
  // The second square is the first moved by 5 in x, so equal draws would cancel to within
  // rounding. Step 0 is left out because it is the unmoved corner.
  for (int k = 1; k < 5; ++k)
    differing += std::fabs(step(0, 0, k).x - (step(1, 0, k).x - 5.0)) > 1e-9 ? 1 : 0;
  EXPECT_GT(differing, 0);
}

TEST_F(SoloBevelTest, SelectedNeighboursSlideTowardEachOther) {
  testsel::setSelection(analysis, testsel::gridPoints(1), testsel::gridQuads(1), false);
  runParameters.esp = 1;
  // Without a shift at step 1 the expected positions stay at z = 0.
  runParameters.shifts[1] = 0.0;
  analysis.selectedPointPositions = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
  buildSoloBevel(analysis);
  expectNear(step(0, 0, 1), Vector3(0.1, 0, 0), "toward (1, 0, 0)");
  expectNear(step(0, 1, 1), Vector3(0.9, 0, 0), "toward (0, 0, 0)");
  // Vertex 2 is not among the selected positions and takes the usual inset from both edges.
  expectNear(step(0, 2, 1), Vector3(0.9, 0.9, 0), "unselected");
}

TEST_F(SoloBevelTest, DegeneratePolygonsStayFinite) {
  // A single point and a fold-back sliver: nothing moves sideways, nothing
  // becomes not-a-number.
  const std::vector<Vector3> points = {Vector3(3, 3, 3), Vector3(0, 0, 0), Vector3(1, 0, 0)};
  testsel::setSelection(analysis, points, {{0}, {1, 2}}, false);
  buildSoloBevel(analysis);
  // Step 1 must equal the start, so neither the 0.1 inset nor the 0.1 shift seen on the square
  // applies here.
  for (const PolygonRecord &polygon : analysis.selectedPolygons)
    for (const EdgeRecord &e : polygon.edges)
      EXPECT_TRUE(samePosition(e.start.stepPositions.at(1), e.start.position));
}

}  // namespace
