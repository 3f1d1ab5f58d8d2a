// Share counts of the selection's sides and the outline corners with their
// neighbours, on hand-built selections.
#include "analysis/outline.h"
#include "analysis/selection_index.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/selection_builder.h"
#include "analysis/analysis_run.h"

using namespace edgewright;

namespace {

using testsel::PolygonPoints;

struct OutlineCase {
  const char *name;
  std::vector<Vector3> points;
  std::vector<PolygonPoints> polygons;
  std::vector<std::vector<int>> shareCounts;  // per polygon, per edge
  std::vector<CornerRecord> corners;          // in list order
};

const Vector3 A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0), E(2, 0, 0), F(2, 1, 0);
const Vector3 G(2, 2, 0), H(1, 2, 0);
const Vector3 kNone(0, 0, 0);

const OutlineCase kCases[] = {
    {"OneQuad",
     {A, B, C, D},
     {{0, 1, 2, 3}},
     {{1, 1, 1, 1}},
     {{D, B, A}, {A, C, B}, {B, D, C}, {C, A, D}}},
    // The second quad runs the shared side C -> B; B and C are listed once.
    {"TwoQuadsSharingASide",
     {A, B, C, D, E, F},
     {{0, 1, 2, 3}, {1, 4, 5, 2}},
     {{1, 2, 1, 1}, {1, 1, 1, 2}},
     {{D, B, A}, {F, D, C}, {C, A, D}, {A, E, B}, {B, F, E}, {E, C, F}}},
    // The same side run the same way by both still counts 2; no outline side
    // starts at B, and none ends at C.
    {"SharedSideRunTheSameWay",
     {A, B, C, D, E, F},
     {{0, 1, 2, 3}, {2, 5, 4, 1}},
     {{1, 2, 1, 1}, {1, 1, 1, 2}},
     {{D, B, A}, {kNone, F, C}, {C, A, D}, {C, E, F}, {F, B, E}}},
    // Touching only in C: the later polygon supplies C's neighbours.
    {"TouchingInOnePoint",
     {A, B, C, D, F, G, H},
     {{0, 1, 2, 3}, {2, 4, 5, 6}},
     {{1, 1, 1, 1}, {1, 1, 1, 1}},
     {{D, B, A}, {A, C, B}, {H, F, C}, {C, A, D}, {C, G, F}, {F, H, G}, {G, C, H}}},
    // The middle triangle of a split triangle shares all its sides and adds
    // no corner.
    {"FullySharedPolygonAddsNoCorner",
     {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 2, 0), Vector3(1, 0, 0), Vector3(1.5, 1, 0),
      Vector3(0.5, 1, 0)},
     {{3, 4, 5}, {0, 3, 5}, {3, 1, 4}, {5, 4, 2}},
     {{2, 2, 2}, {1, 2, 1}, {1, 1, 2}, {2, 1, 1}},
     {{Vector3(0.5, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 0)},
      {Vector3(1, 2, 0), Vector3(0, 0, 0), Vector3(0.5, 1, 0)},
      {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 0, 0)},
      {Vector3(1, 0, 0), Vector3(1.5, 1, 0), Vector3(2, 0, 0)},
      {Vector3(2, 0, 0), Vector3(1, 2, 0), Vector3(1.5, 1, 0)},
      {Vector3(1.5, 1, 0), Vector3(0.5, 1, 0), Vector3(1, 2, 0)}}},
    // Sides of zero length are outline sides but give no neighbour.
    {"ZeroLengthSides", {A, B}, {{0}, {1, 1}}, {{1}, {2, 2}}, {{kNone, kNone, A}}},
};

// Test names and failure lines show the case by its name.
void PrintTo(const OutlineCase &c, std::ostream *os) { *os << c.name; }

class OutlineTest : public ::testing::TestWithParam<OutlineCase> {
 protected:
  AnalysisRun analysis;
};

TEST_P(OutlineTest, ShareCountsAndCorners) {
  const OutlineCase &c = GetParam();
  testsel::setSelection(analysis, c.points, c.polygons);
  ASSERT_EQ(analysis.selectedPolygons.size(), c.shareCounts.size());
  for (size_t i = 0; i < analysis.selectedPolygons.size(); ++i) {
    ASSERT_EQ(analysis.selectedPolygons[i].edges.size(), c.shareCounts[i].size());
    for (size_t j = 0; j < c.shareCounts[i].size(); ++j)
      EXPECT_EQ(
          shareCountOf(analysis, sideNumber(analysis, static_cast<int>(i), static_cast<int>(j))),
          c.shareCounts[i][j])
          << "polygon " << i << " edge " << j;
  }
  ASSERT_EQ(analysis.outlineCorners.size(), c.corners.size());
  for (size_t k = 0; k < c.corners.size(); ++k) {
    const CornerRecord &got = analysis.outlineCorners[k], &want = c.corners[k];
    EXPECT_TRUE(samePosition(got.corner, want.corner)) << "corner " << k;
    EXPECT_TRUE(samePosition(got.previous, want.previous)) << "previous of corner " << k;
    EXPECT_TRUE(samePosition(got.next, want.next)) << "next of corner " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Selections, OutlineTest, ::testing::ValuesIn(kCases),
                         [](const auto &entry) { return std::string(entry.param.name); });

}  // namespace
