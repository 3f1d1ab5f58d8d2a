// The group path's computation on hand-built selections: vertex classes, step
// positions, fan numbers at pinch points and the walks around a vertex.
#include "construction/group_bevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "settings/bevel_settings.h"
#include "support/selection_builder.h"
#include "analysis/analysis_run.h"

using namespace edgewright;

namespace {

using testsel::expectNear;

using testsel::PolygonPoints;

class GroupBevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setRunParameterDefaults(&runParameters);
    run_ = ConstructionRun();
  }
  AnalysisRun analysis;
  ConstructionRun run_;

  const EdgeRecord &edge(int i, int j) const { return analysis.selectedPolygons[i].edges[j]; }
  const Vector3 &step(int i, int j, int k) const {
    return analysis.selectedPolygons[i].edges[j].start.stepPositions.at(k);
  }
};

TEST_F(GroupBevelTest, OneQuadIsAllOutlineCorners) {
  testsel::setSelection(analysis, testsel::gridPoints(1), testsel::gridQuads(1));
  buildGroupBevel(analysis, run_);
  const Vector3 expected[] = {Vector3(0.1, 0.1, 0.1), Vector3(0.9, 0.1, 0.1),
                              Vector3(0.9, 0.9, 0.1), Vector3(0.1, 0.9, 0.1)};
  for (int j = 0; j < 4; ++j) {
    const EdgeRecord &e = edge(0, j);
    EXPECT_EQ(vertexClassOf(analysis, 0, j), VertexClass::kOutlineCorner);
    EXPECT_EQ(vertexNumberOf(analysis, 0, j), 0);
    ASSERT_EQ(e.start.stepPositions.count(), 2);
    EXPECT_TRUE(samePosition(step(0, j, 0), e.start.position));
    expectNear(step(0, j, 1), expected[j], "step 1 of vertex " + std::to_string(j));
    EXPECT_EQ(e.start.pointIds, (std::vector<LWPntID>{e.start.pointIds[0], 0, 0}));
  }
}

TEST_F(GroupBevelTest, SharedPointsMoveOnceWithTheCommonNormal) {
  // Quads 0 1 4 3 and 1 2 5 4 of a 2 x 1 strip share points 1 and 4.
  const std::vector<Vector3> points = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0),
                                       Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(2, 1, 0)};
  testsel::setSelection(analysis, points, {{0, 1, 4, 3}, {1, 2, 5, 4}});
  buildGroupBevel(analysis, run_);
  // Vertex 1 of the first quad and vertex 0 of the second sit at (1, 0, 0);
  // vertex 2 and vertex 3 at (1, 1, 0).
  for (const auto &[first, second] : {std::pair<int, int>{1, 0}, {2, 3}}) {
    EXPECT_EQ(vertexClassOf(analysis, 0, first), VertexClass::kOutlineCorner);
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(samePosition(step(0, first, k), step(1, second, k)));
  }
  // A straight outline vertex moves straight in, exactly one shift up.
  EXPECT_TRUE(samePosition(step(0, 1, 1), Vector3(1, 0.1, 0.1)));
  EXPECT_TRUE(samePosition(step(0, 2, 1), Vector3(1, 0.9, 0.1)));
}

TEST_F(GroupBevelTest, PlateInteriorPointsRiseWithInnerAndStayWithOuter) {
  for (int edges : {0, 1}) {
    SCOPED_TRACE(edges == 0 ? "Inner" : "Outer");
    SetUp();
    runParameters.edges = edges;
    runParameters.shifts[1] = 0.25;
    testsel::setSelection(analysis, testsel::gridPoints(3), testsel::gridQuads(3));
    buildGroupBevel(analysis, run_);
    int interior = 0;
    for (int i = 0; i < 9; ++i) {
      for (int j = 0; j < 4; ++j) {
        const EdgeRecord &e = edge(i, j);
        const Vector3 &v = e.start.position;
        const bool inside = v.x > 0 && v.x < 3 && v.y > 0 && v.y < 3;
        if (!inside) {
          EXPECT_EQ(vertexClassOf(analysis, i, j), VertexClass::kOutlineCorner);
          EXPECT_EQ(e.start.stepPositions.count(), 2);
          continue;
        }
        ++interior;
        EXPECT_EQ(vertexClassOf(analysis, i, j), VertexClass::kInterior);
        ASSERT_EQ(e.start.stepPositions.count(), 1);
        EXPECT_EQ(e.start.pointIds.size(), 2u);
        const Vector3 want = edges == 0 ? Vector3(v.x, v.y, 0.25) : v;
        EXPECT_TRUE(samePosition(step(i, j, 0), want));
      }
    }
    EXPECT_EQ(interior, 16);  // four points, each in four quads
    TearDown();
  }
}

TEST_F(GroupBevelTest, SelectedInteriorPointStaysWithInner) {
  testsel::setSelection(analysis, testsel::gridPoints(3), testsel::gridQuads(3));
  runParameters.esp = 1;
  analysis.selectedPointPositions = {Vector3(1, 1, 0)};
  buildGroupBevel(analysis, run_);
  // Quad 0's vertex 2 is (1, 1, 0); quad 4's vertex 0 is (1, 1, 0) too...
  EXPECT_TRUE(samePosition(step(0, 2, 0), Vector3(1, 1, 0)));
  // ...while the unselected interior points rise.
  EXPECT_TRUE(samePosition(step(4, 1, 0), Vector3(2, 1, 0.1)));
}

TEST_F(GroupBevelTest, OnePointProfileGivesOneStepEverywhere) {
  runParameters.pointCount = 1;
  testsel::setSelection(analysis, testsel::gridPoints(2), testsel::gridQuads(2));
  buildGroupBevel(analysis, run_);
  for (const PolygonRecord &polygon : analysis.selectedPolygons) {
    for (const EdgeRecord &e : polygon.edges) {
      EXPECT_EQ(e.start.stepPositions.count(), 1);
      EXPECT_EQ(e.start.pointIds.size(), 2u);
    }
  }
}

// A 5 x 5 grid whose points (2, 2) and (3, 2) stand up by 1 and 0.3: the
// polygons round them lean in different ways, the outline stays flat.
std::vector<Vector3> bumpedGridPoints() {
  std::vector<Vector3> points = testsel::gridPoints(5);
  points[2 * 6 + 2].z = 1.0;
  points[2 * 6 + 3].z = 0.3;
  return points;
}

TEST_F(GroupBevelTest, InteriorVerticesAtOnePositionShowTheFirstsStep) {
  const std::vector<PolygonPoints> quads = testsel::gridQuads(5);
  // With the clamp every vertex keeps the step of its own polygon.
  runParameters.clamp = 1;
  testsel::setSelection(analysis, bumpedGridPoints(), quads);
  buildGroupBevel(analysis, run_);
  std::vector<Vector3> own;
  for (const PolygonRecord &polygon : analysis.selectedPolygons)
    for (const EdgeRecord &e : polygon.edges) own.push_back(e.start.stepPositions.at(0));

  runParameters.clamp = 0;
  AnalysisRun shared;
  ConstructionRun run;
  testsel::setSelection(shared, bumpedGridPoints(), quads);
  buildGroupBevel(shared, run);
  std::vector<std::pair<Vector3, size_t>> firstAt;  // a position, its first vertex
  bool stepsDiffer = false;
  size_t g = 0;
  for (const PolygonRecord &polygon : shared.selectedPolygons) {
    for (const EdgeRecord &e : polygon.edges) {
      const size_t side = g++;
      if (vertexClassAt(shared, static_cast<int32_t>(side)) != VertexClass::kInterior) continue;
      auto first = std::find_if(firstAt.begin(), firstAt.end(), [&](const auto &known) {
        return samePosition(known.first, e.start.position);
      });
      if (first == firstAt.end()) first = firstAt.insert(firstAt.end(), {e.start.position, side});
      ASSERT_EQ(e.start.stepPositions.count(), 1);
      EXPECT_TRUE(samePosition(e.start.stepPositions.at(0), own[first->second])) << side;
      stepsDiffer = stepsDiffer || !samePosition(own[side], own[first->second]);
    }
  }
  EXPECT_EQ(firstAt.size(), 16u);
  EXPECT_TRUE(stepsDiffer);
}

TEST_F(GroupBevelTest, EveryInteriorVertexIsCheckedForFiniteSteps) {
  // A shift this large overflows only where a polygon leans far from the
  // shift direction: in list order, at (2, 2) alone, and not in the first
  // polygon there. The vertices that share a step are refused exactly as
  // those that keep their own, whichever polygon comes first.
  runParameters.shifts[1] = std::numeric_limits<double>::max() / 1.22;
  for (bool reversed : {false, true}) {
    std::vector<PolygonPoints> quads = testsel::gridQuads(5);
    if (reversed) std::reverse(quads.begin(), quads.end());
    for (int clamp : {1, 0}) {
      SCOPED_TRACE(std::string(reversed ? "reversed" : "in order") + (clamp ? ", clamp" : ""));
      runParameters.clamp = clamp;
      AnalysisRun selection;
      ConstructionRun run;
      testsel::setSelection(selection, bumpedGridPoints(), quads);
      buildGroupBevel(selection, run);
      EXPECT_TRUE(run.stepsChecked);
      EXPECT_FALSE(run.stepsFinite);
    }
  }
}

// Fan numbers where outlines touch in one point.
struct PinchCase {
  const char *name;
  std::vector<Vector3> points;
  std::vector<PolygonPoints> polygons;
  Vector3 pinch;
  std::vector<int> fanNumbers;  // per polygon, of its vertex at the pinch point
};

const PinchCase kPinchCases[] = {
    {"TwoQuadsTouchingInOnePoint",
     {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Vector3(2, 1, 0),
      Vector3(2, 2, 0), Vector3(1, 2, 0)},
     {{0, 1, 2, 3}, {2, 4, 5, 6}},
     Vector3(1, 1, 0),
     {1, 2}},
    // Quads 0 and 1 share an edge; quad 2 touches its end (1, 1, 0) only.
    {"ThirdQuadTouchingASharedEdgesEnd",
     {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Vector3(2, 0, 0),
      Vector3(2, 1, 0), Vector3(1.5, 2, 0), Vector3(1, 3, 0), Vector3(0.5, 2, 0)},
     {{0, 1, 2, 3}, {1, 4, 5, 2}, {2, 6, 7, 8}},
     Vector3(1, 1, 0),
     {1, 1, 2}},
};

// Test names and failure lines show the case by its name.
void PrintTo(const PinchCase &c, std::ostream *os) { *os << c.name; }

class PinchPointTest : public GroupBevelTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchPointTest, EveryFanGetsItsOwnNumber) {
  const PinchCase &c = GetParam();
  testsel::setSelection(analysis, c.points, c.polygons);
  EXPECT_TRUE(isPinchPoint(analysis, c.pinch));
  buildGroupBevel(analysis, run_);
  std::vector<const EdgeRecord *> atPinch;
  std::vector<int32_t> pinchNumbers;
  for (int i = 0; i < static_cast<int>(analysis.selectedPolygons.size()); ++i) {
    for (int j = 0; j < edgeCountOf(analysis, i); ++j) {
      const EdgeRecord &e = edge(i, j);
      if (samePosition(e.start.position, c.pinch)) {
        atPinch.push_back(&e);
        pinchNumbers.push_back(vertexNumberOf(analysis, i, j));
        EXPECT_EQ(vertexClassOf(analysis, i, j), VertexClass::kPinchPoint);
        EXPECT_FALSE(fanClosedOf(analysis, i, j));
      } else {
        EXPECT_EQ(vertexNumberOf(analysis, i, j), 0);
      }
    }
  }
  ASSERT_EQ(atPinch.size(), c.fanNumbers.size());
  for (size_t k = 0; k < atPinch.size(); ++k) {
    EXPECT_EQ(pinchNumbers[k], c.fanNumbers[k]) << "polygon " << k;
    // One fan, one column: a vertex of an earlier fan's number takes its steps.
    for (size_t earlier = 0; earlier < k; ++earlier) {
      const bool sameFan = c.fanNumbers[earlier] == c.fanNumbers[k];
      EXPECT_EQ(samePosition(atPinch[earlier]->start.stepPositions.at(1),
                             atPinch[k]->start.stepPositions.at(1)),
                sameFan);
    }
  }
  EXPECT_EQ(run_.nextVertexNumber, c.fanNumbers.back() + 1);
}

INSTANTIATE_TEST_SUITE_P(Selections, PinchPointTest, ::testing::ValuesIn(kPinchCases),
                         [](const auto &entry) { return std::string(entry.param.name); });

// Four quads close a fan around (1, 1, 0); two more quads touch that point
// from above and below, which makes it a pinch point.
std::vector<Vector3> closedFanPoints() {
  std::vector<Vector3> points = testsel::gridPoints(2);
  for (const Vector3 &p : {Vector3(1.5, 1.5, 1), Vector3(1, 2, 2), Vector3(0.5, 1.5, 1),
                           Vector3(0.5, 0.5, -1), Vector3(1, 0, -2), Vector3(1.5, 0.5, -1)})
    points.push_back(p);
  return points;
}
std::vector<PolygonPoints> closedFanPolygons(bool withLowerQuad) {
  std::vector<PolygonPoints> polygons = testsel::gridQuads(2);
  polygons.push_back({4, 9, 10, 11});
  if (withLowerQuad) polygons.push_back({4, 12, 13, 14});
  return polygons;
}

TEST_F(GroupBevelTest, WalksRoundAClosedFanEnd) {
  const Vector3 p(1, 1, 0);
  testsel::setSelection(analysis, closedFanPoints(), closedFanPolygons(true));
  ASSERT_TRUE(isPinchPoint(analysis, p));
  // Quad 0 meets the point with its vertex 2.
  bool reached = true;
  EXPECT_TRUE(samePosition(previousOutlinePoint(analysis, 0, 2, &reached), p));
  EXPECT_FALSE(reached);
  EXPECT_TRUE(samePosition(nextOutlinePoint(analysis, 0, 2, &reached), p));
  EXPECT_FALSE(reached);
  std::vector<Vector3> normals;
  fanNormals(analysis, 0, 2, &normals);
  EXPECT_FALSE(normals.empty());
  for (const Vector3 &n : normals) EXPECT_TRUE(samePosition(n, Vector3(0, 0, 1)));

  buildGroupBevel(analysis, run_);
  int closedFanNumber = 0;
  for (int i = 0; i < static_cast<int>(analysis.selectedPolygons.size()); ++i) {
    for (int j = 0; j < 4; ++j) {
      const EdgeRecord &e = edge(i, j);
      if (!samePosition(e.start.position, p)) continue;
      EXPECT_EQ(vertexClassOf(analysis, i, j), VertexClass::kPinchPoint);
      EXPECT_EQ(fanClosedOf(analysis, i, j), i < 4) << "polygon " << i;
      if (i >= 4) {
        EXPECT_NE(vertexNumberOf(analysis, i, j), closedFanNumber);
        continue;
      }
      // No sideways move: the steps only follow the shift.
      EXPECT_TRUE(samePosition(step(i, j, 1), Vector3(1, 1, 0.1)));
      if (closedFanNumber == 0) closedFanNumber = vertexNumberOf(analysis, i, j);
      EXPECT_EQ(vertexNumberOf(analysis, i, j), closedFanNumber);
    }
  }
}

TEST_F(GroupBevelTest, SelectedPointInAClosedFanStays) {
  // With one quad touching, the point is an outline corner; selected, its
  // closed-fan vertices walk and find no outline.
  const Vector3 p(1, 1, 0);
  testsel::setSelection(analysis, closedFanPoints(), closedFanPolygons(false));
  ASSERT_FALSE(isPinchPoint(analysis, p));
  runParameters.esp = 1;
  runParameters.shifts[1] = 0.0;
  analysis.selectedPointPositions = {p};
  buildGroupBevel(analysis, run_);
  const int vertexAtP[] = {2, 3, 1, 0};  // of quads 0 to 3
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(vertexClassOf(analysis, i, vertexAtP[i]), VertexClass::kOutlineCorner);
    EXPECT_TRUE(samePosition(step(i, vertexAtP[i], 1), p)) << "polygon " << i;
  }
}

TEST_F(GroupBevelTest, EmptyProfileBuildsNothing) {
  runParameters.pointCount = 0;
  testsel::setSelection(analysis, testsel::gridPoints(1), testsel::gridQuads(1));
  buildGroupBevel(analysis, run_);  // no host: the warning goes nowhere
  for (const EdgeRecord &e : analysis.selectedPolygons[0].edges) {
    EXPECT_EQ(e.start.stepPositions.count(), 0);
    EXPECT_EQ(e.start.pointIds.size(), 1u);
  }
}

}  // namespace
