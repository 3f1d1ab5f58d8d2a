// The step geometry at a vertex: directions, stretch factors, the selected-
// point slide, the shift direction, the step position and the variation.
#include "construction/profile_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "analysis/polygon_records.h"
#include "analysis/vector_math.h"
#include "settings/bevel_settings.h"
#include "support/selection_builder.h"
#include "analysis/analysis_run.h"

using namespace edgewright;

namespace {

using testsel::expectNear;

// Room for rounding in the square roots and sines below; values that must come out exactly are
// compared with EXPECT_EQ instead.
constexpr double kTight = 1e-12;

// The run parameters live outside the fixture and the tests overwrite them, so SetUp puts the
// defaults back before each test. Tests that never call drawStepVariation use variation_ as
// constructed and expect it to add nothing.
class ProfileGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { setRunParameterDefaults(&runParameters); }
  AnalysisRun analysis;
  StepVariation variation_;
};

const Vector3 kUp(0, 0, 1);

// The in-plane vector of a vertex under the three rules, from its edge
// directions in the XY plane.
struct VertexShape {
  // Both edge directions point away from the vertex, so a straight outline has opposite vectors
  // and a fold-back has equal ones.
  const char *name;
  Vector3 ePrev, eNext;
  Vector3 direction;  // d
  Vector3 inPlane;    // w, the same under every rule here
};

const double kHalfRoot2 = 1.0 / std::sqrt(2.0);
// The length of w carries the stretch: (1, 1, 0) at the square corner moves both adjoining edges
// in by one unit per unit of inset, while the straight vertex needs length 1. On the straight
// outline the two edges sum to zero, so the direction has to come from the normal. Fold-back and
// zero edges have no usable direction and must give zero vectors.
const VertexShape kShapes[] = {
    // Corner (0, 0, 0) of the unit square.
    {"SquareCorner", Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(kHalfRoot2, kHalfRoot2, 0),
     Vector3(1, 1, 0)},
    {"Straight", Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 1, 0)},
    {"FoldBack", Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)},
    {"ZeroEdges", Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)},
};

TEST_F(ProfileGeometryTest, InPlaneVectorUnderEveryRule) {
  for (const VertexShape &shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const Vector3 d = cornerDirection(kUp, shape.ePrev, shape.eNext);
    expectNear(d, shape.direction, "direction");
    expectNear(pinchPointInPlane(d, shape.ePrev), shape.inPlane, "pinch-point rule");
    expectNear(outlineCornerInPlane(d, shape.ePrev), shape.inPlane, "outline-corner rule");
    expectNear(soloInPlane(d, shape.ePrev, shape.eNext), shape.inPlane, "solo rule");
  }
}

// With the default inset and shift of step 1, w = (1, 1, 0) adds 0.1 in x and in y, and kUp adds
// 0.1 in z.
TEST_F(ProfileGeometryTest, SquareCornerStepsUnderInsetAndShift) {
  const Vector3 v(0, 0, 0);
  const Vector3 w = soloInPlane(cornerDirection(kUp, Vector3(0, 1, 0), Vector3(1, 0, 0)),
                                Vector3(0, 1, 0), Vector3(1, 0, 0));
  EXPECT_NEAR(soloCornerFactor(Vector3(0, 1, 0), Vector3(1, 0, 0)), std::sqrt(2.0), kTight);
  expectNear(stepPosition(variation_, v, w, kUp, 0), Vector3(0, 0, 0), "step 0");
  expectNear(stepPosition(variation_, v, w, kUp, 1), Vector3(0.1, 0.1, 0.1), "step 1");
}

// The corner angle is 60 degrees, so the factor is 1 / sin(30°) = 2.
TEST_F(ProfileGeometryTest, EquilateralTriangleStretchesByTwo) {
  const Vector3 a(0, 0, 0), b(1, 0, 0), c(0.5, std::sqrt(3.0) / 2.0, 0);
  const Vector3 ePrev = normalize(subtract(c, a)), eNext = normalize(subtract(b, a));
  EXPECT_NEAR(soloCornerFactor(ePrev, eNext), 2.0, kTight);
  const Vector3 d = cornerDirection(kUp, ePrev, eNext);
  const Vector3 w = soloInPlane(d, ePrev, eNext);
  // Without the shift, the distance moved is the in-plane part alone: inset 0.1 times 2 gives 0.2.
  runParameters.shifts[1] = 0.0;
  const Vector3 moved = stepPosition(variation_, a, w, kUp, 1);
  EXPECT_NEAR(vectorLength(moved), 0.2, kTight);
  expectNear(normalize(moved), d, "along the bisector");
}

TEST_F(ProfileGeometryTest, SelectedPointSlidesTowardItsSelectedNeighbour) {
  const Vector3 v(0, 0, 0), p(0, 1, 0), q(1, 0, 0);
  runParameters.esp = 1;
  // The vertex itself and p are selected but q is not, so the slide runs along the edge to p.
  analysis.selectedPointPositions = {v, p};
  const Vector3 w = selectedPointSlide(analysis, v, p, q, 0.0001);
  expectNear(w, Vector3(0, 1, 0), "slide");
  // A zero shift direction leaves only the slide in the result: 0.1 along y.
  expectNear(stepPosition(variation_, v, w, Vector3(0, 0, 0), 1), Vector3(0, 0.1, 0), "step 1");
  // Both or neither neighbour selected: no move.
  analysis.selectedPointPositions = {v, p, q};
  expectNear(selectedPointSlide(analysis, v, p, q, 0.0001), Vector3(0, 0, 0), "both");
  analysis.selectedPointPositions = {v};
  expectNear(selectedPointSlide(analysis, v, p, q, 0.0001), Vector3(0, 0, 0), "neither");
  // With "ESP" off nothing counts as selected.
  runParameters.esp = 0;
  analysis.selectedPointPositions = {v, p};
  EXPECT_FALSE(isSelectedPoint(analysis, p));
}

// The factor is one over the cosine between the direction and the face normal: 1 at 0 degrees, 2
// at 60.
TEST_F(ProfileGeometryTest, ShiftDirectionFollowsTheFaceNormal) {
  ShiftDirection same = scaleToFaceNormal(kUp, kUp);
  EXPECT_EQ(same.factor, 1.0);
  EXPECT_TRUE(samePosition(same.direction, kUp));
  const Vector3 tilted(std::sin(M_PI / 3.0), 0, std::cos(M_PI / 3.0));
  ShiftDirection at60 = scaleToFaceNormal(tilted, kUp);
  EXPECT_NEAR(at60.factor, 2.0, kTight);
  EXPECT_NEAR(at60.direction.z, 1.0, kTight);  // one unit along N per unit of shift
  // At a right angle the cosine is zero and there is nothing to divide by, so the factor stays 1.
  ShiftDirection across = scaleToFaceNormal(Vector3(1, 0, 0), kUp);
  EXPECT_EQ(across.factor, 1.0);
}

// The last step must land on v although its own inset, shift and variation are not zero. With five
// points, step 4 has inset 1.58 and shift -1.46. With one point, the only step is also the last.
TEST_F(ProfileGeometryTest, OuterLastStepIsTheSourcePositionExactly) {
  seedStepVariation(7);
  runParameters.edges = 1;
  runParameters.insetVar = 0.3;
  runParameters.shiftVar = -0.7;
  for (int pointCount : {1, 2, 5, 255}) {
    runParameters.pointCount = pointCount;
    for (int k = 0; k < pointCount; ++k) {
      runParameters.insets[k] = 0.37 * k + 0.1;
      runParameters.shifts[k] = -0.11 * k * k + 0.3;
    }
    // Drawn after pointCount is set, because a draw fills only the steps of the current profile.
    drawStepVariation(&variation_);
    const Vector3 v(0.1, 0.7, -3.3), w(1.23456, -0.98765, 0.5), s(0.333, 0.444, 1.111);
    EXPECT_TRUE(samePosition(stepPosition(variation_, v, w, s, pointCount - 1), v)) << pointCount;
  }
}

TEST_F(ProfileGeometryTest, VariationTakesTwentyValuesAndNeverTwoNegativeSigns) {
  runParameters.insetVar = 0.2;
  runParameters.shiftVar = 0.4;
  runParameters.pointCount = kMaxProfilePoints;
  seedStepVariation(11);
  drawStepVariation(&variation_);
  bool sawNegative = false;
  for (int i = 0; i < kMaxProfilePoints; ++i) {
    // Undoes the scaling: an amplitude is a whole number of twentieths, 0 to 19, of the setting.
    // The largest inset variation here is 0.2 * 0.95 = 0.19.
    const double inset = variation_.inset[i] / 0.2 / 0.05, shift = variation_.shift[i] / 0.4 / 0.05;
    EXPECT_NEAR(inset, std::round(inset), 1e-9);
    EXPECT_LE(std::fabs(inset), 19.0 + 1e-9);
    EXPECT_LE(std::fabs(shift), 19.0 + 1e-9);
    EXPECT_FALSE(variation_.inset[i] < 0 && variation_.shift[i] < 0) << i;
    sawNegative = sawNegative || variation_.inset[i] < 0 || variation_.shift[i] < 0;
  }
  // Without a negative value in the sample, the check against two negative signs would pass
  // without testing anything.
  EXPECT_TRUE(sawNegative);

  // Only zero switches a variation off; its sign never matters.
  double positive[kMaxProfilePoints];
  // The next draw overwrites variation_, so the first result is copied out. The same seed then
  // repeats the same draws, and only the sign of insetVar differs.
  std::copy(variation_.inset, variation_.inset + kMaxProfilePoints, positive);
  runParameters.insetVar = -0.2;
  seedStepVariation(11);
  drawStepVariation(&variation_);
  for (int i = 0; i < kMaxProfilePoints; ++i) EXPECT_EQ(variation_.inset[i], positive[i]) << i;
}

TEST_F(ProfileGeometryTest, VariationDrawsOnlyTheStepsOfTheProfile) {
  runParameters.insetVar = 0.2;
  runParameters.shiftVar = 0.0;
  // A full-length draw first fills the entries past step 3, so the zeros checked later show that
  // the shorter draw cleared them.
  runParameters.pointCount = kMaxProfilePoints;
  seedStepVariation(3);
  drawStepVariation(&variation_);
  runParameters.pointCount = 3;
  seedStepVariation(5);
  drawStepVariation(&variation_);
  // The next number marks how far the generator has advanced; the replay below must arrive at the
  // same one.
  const int after = nextVariationDraw();
  // Entries past the profile are zero again, whatever an earlier refill left.
  for (int i = 3; i < kMaxProfilePoints; ++i) EXPECT_EQ(variation_.inset[i], 0.0) << i;
  // Three steps, each two sign draws, a third when both came out odd, and
  // one draw for the inset amplitude.
  seedStepVariation(5);
  // Both signs are drawn even though shiftVar is zero, but no shift amplitude is. That makes three
  // or four draws a step, 9 to 12 in all.
  for (int i = 0; i < 3; ++i) {
    const bool insetNegative = nextVariationDraw() % 2 != 0;
    const bool shiftNegative = nextVariationDraw() % 2 != 0;
    if (insetNegative && shiftNegative) nextVariationDraw();
    nextVariationDraw();
  }
  EXPECT_EQ(nextVariationDraw(), after);
}

TEST_F(ProfileGeometryTest, NoVariationDrawsNothing) {
  runParameters.insetVar = 0.0;
  runParameters.shiftVar = 0.0;
  seedStepVariation(5);
  drawStepVariation(&variation_);
  // If drawStepVariation took no numbers, this is the first one after the seed, which the
  // reseeding below reproduces.
  const int after = nextVariationDraw();
  for (int i = 0; i < kMaxProfilePoints; ++i) {
    EXPECT_EQ(variation_.inset[i], 0.0);
    EXPECT_EQ(variation_.shift[i], 0.0);
  }
  seedStepVariation(5);
  EXPECT_EQ(nextVariationDraw(), after);
}

}  // namespace
