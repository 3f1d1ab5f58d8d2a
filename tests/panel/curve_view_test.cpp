// The view's mappings and zoom limits, and the point operations: pick,
// insert, delete, clear, snap and fit.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "panel/curve_view.h"

namespace ewtest {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Both calls reach the same area pixel, (33, 71): the control's corner moves 12 right and 2 down
// from build 415 to 416, and the smaller offsets inside it make up for that.
TEST(CurveViewMapping, PanelToAreaOffsetsOfBothHostBuilds) {
  // Up to build 415 the area starts 12 and 6 pixels inside its control,
  // from 416 on 0 and 4.
  const AreaPixel old = panelToArea(300, 100, 255, 23, 415);
  EXPECT_EQ(old.x, 300 - 255 - 12);
  EXPECT_EQ(old.y, 100 - 23 - 6);
  const AreaPixel current = panelToArea(300, 100, 267, 25, 416);
  EXPECT_EQ(current.x, 300 - 267);
  EXPECT_EQ(current.y, 100 - 25 - 4);
  // Both edges count as inside.
  EXPECT_TRUE(insideArea({0, 0}, 330, 425));
  EXPECT_TRUE(insideArea({330, 425}, 330, 425));
  EXPECT_FALSE(insideArea({-1, 10}, 330, 425));
  EXPECT_FALSE(insideArea({10, 426}, 330, 425));
}

TEST(CurveViewMapping, AreaToProfileIsCentredOnThePanWithShiftGrowingUp) {
  CurveView view;
  view.zoom = 100.0;
  view.panX = 1.0;
  view.panY = -2.0;
  const ProfilePoint centre = areaToProfile(view, 165, 200, 330, 400);
  EXPECT_DOUBLE_EQ(centre.x, 1.0);
  EXPECT_DOUBLE_EQ(centre.y, -2.0);
  // One pixel spans 2 / 100 = 0.02 units here. The corner is 165 pixels left of the centre and 200
  // above it, so it differs from the pan by -3.3 and +4.0; y changes sign because pixel rows grow
  // downward.
  const ProfilePoint corner = areaToProfile(view, 0, 0, 330, 400);
  EXPECT_DOUBLE_EQ(corner.x, 1.0 - 3.3);
  EXPECT_DOUBLE_EQ(corner.y, -2.0 + 4.0);
  EXPECT_DOUBLE_EQ(pixelsToUnits(view, 5.0), 0.1);
  // Without a positive zoom a pixel spans 2 units.
  view.zoom = 0.0;
  EXPECT_DOUBLE_EQ(areaToProfile(view, 166, 200, 330, 400).x, 1.0 + 2.0);
}

// The limits scale with the third argument; for 25 the zoom runs from 50 / 9999999 to 50 / 1e-8 =
// 5e9. The comparison is exact, so a request out of range has to land on the limit itself.
TEST(CurveViewMapping, SetZoomHoldsItsLimits) {
  const double g = 25.0;
  struct Case {
    double requested, expected;
  } cases[] = {
      {1e-30, 2 * g / 9999999.0},
      {2 * g / 1e7, 2 * g / 9999999.0},  // the lower bound itself is refused
      {2 * g / 9999999.0, 2 * g / 9999999.0},
      {100.0, 100.0},
      {2 * g / 1e-8, 2 * g / 1e-8},
      {1e30, 2 * g / 1e-8},
  };
  for (const Case &c : cases) {
    CurveView view;
    setZoom(&view, c.requested, g);
    EXPECT_EQ(view.zoom, c.expected) << c.requested;
  }
}

class PointOperationTest : public EditorTest {};

TEST_F(PointOperationTest, PickSkipsPointZeroAndPrefersTheLowerIndexOnTies) {
  // The coordinates are binary fractions, so the distances at the radius and in the tie below
  // carry no rounding.
  view.zoom = 80.0;  // 5 pixels are 0.125 units
  setProfile({{0, 0}, {0.25, 0}, {0.5, 0}, {1, 1}});
  EXPECT_EQ(pickPoint(settings(), view, 0.0625, 0.0), -1);  // point 0 is never picked
  // 0.375 lies 0.125 from both point 1 and point 2; the offset of 0.0625 on the next line takes it
  // further off, to about 0.14.
  EXPECT_EQ(pickPoint(settings(), view, 0.375, 0.0), -1);   // at the radius: not below it
  EXPECT_EQ(pickPoint(settings(), view, 0.375, 0.0625), -1);
  setProfile({{0, 0}, {0.25, 0}, {0.375, 0}, {1, 1}});
  EXPECT_EQ(pickPoint(settings(), view, 0.3125, 0.0), 1);  // equal distances: the lower index
  // Point 2 is 0.03125 away and point 1 0.09375. Both are within reach, so the nearer one wins
  // over the lower index.
  EXPECT_EQ(pickPoint(settings(), view, 0.34375, 0.0), 2);
  EXPECT_EQ(pickPoint(settings(), view, 1.0, 1.0625), 3);
}

TEST_F(PointOperationTest, InsertOnTheNearestSegmentFootOrElseTheNearestMidpoint) {
  struct Case {
    const char *what;
    Points before;
    double x, y;
    // The index the new point gets. In the first case the foot on the first segment is 0.5 away
    // and the one on the second 0.1, which gives 2. For (3, 3) no segment has a foot; the
    // midpoints (0.5, 0) and (1, 0.5) are about 3.9 and 3.2 away, so it is 2 again.
    int index;
  } cases[] = {
      {"foot on the second segment", {{0, 0}, {1, 0}, {1, 1}}, 0.9, 0.5, 2},
      {"foot on a sloped segment", {{0, 0}, {1, 1}, {2, 1}}, 0.4, 0.6, 1},
      {"vertical segment, shift between its ends", {{0, 0}, {0, 1}, {3, 1}}, -0.5, 0.5, 1},
      {"tie between two feet: the first", {{0, 0}, {1, 0}, {2, 0}}, 1.0, 0.3, 1},
      {"beyond every segment: nearest midpoint", {{0, 0}, {1, 0}, {1, 1}}, 3.0, 3.0, 2},
      {"beyond both ends of one segment", {{0, 0}, {1, 0}}, -2.0, 0.5, 1},
  };
  for (const Case &c : cases) {
    setProfile(c.before);
    EXPECT_EQ(insertPoint(&settings(), c.x, c.y, host), c.index) << c.what;
    Points expected = c.before;
    // The point goes in at the position given, not at its foot on the segment.
    expected.insert(expected.begin() + c.index, {c.x, c.y});
    EXPECT_EQ(profile(), expected) << c.what;
  }
  EXPECT_TRUE(host.warnings.empty());
}

TEST_F(PointOperationTest, AFullProfileTakesNoPointAndWarns) {
  Points full;
  // Points 0.01 apart leave (0.005, 0.1) a foot on the first segment, so the -1 comes from the
  // full profile and not from the position.
  for (int i = 0; i < kMaxProfilePoints; ++i) full.emplace_back(i * 0.01, 0.0);
  setProfile(full);
  EXPECT_EQ(insertPoint(&settings(), 0.005, 0.1, host), -1);
  EXPECT_EQ(settings().pointCount, kMaxProfilePoints);
  EXPECT_EQ(profile(), full);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_STREQ(host.warnings[0].c_str(), kProfileFullMessage);
}

TEST_F(PointOperationTest, DeleteAndClearKeepTheSelectionOnARealPoint) {
  struct Case {
    const char *what;
    Points before;
    // Removing a point at or below the selection lowers the selection by one, but not under 1:
    // with 3 selected, removing 1 gives 2, while a selected point 1 stays 1.
    int selected, remove;
    Points after;
    int selectedAfter;
  } cases[] = {
      {"the selected last of 3", {{0, 0}, {1, 1}, {2, 2}}, 2, 2, {{0, 0}, {1, 1}}, 1},
      {"before the selection", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 3, 1, {{0, 0}, {2, 2}, {3, 3}}, 2},
      {"after the selection", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 1, 2, {{0, 0}, {1, 1}, {3, 3}}, 1},
      {"point 1 selected: stays 1", {{0, 0}, {1, 1}, {2, 2}}, 1, 1, {{0, 0}, {2, 2}}, 1},
      {"two points: nothing", {{0, 0}, {1, 1}}, 1, 1, {{0, 0}, {1, 1}}, 1},
      {"out of range: nothing", {{0, 0}, {1, 1}, {2, 2}}, 2, 3, {{0, 0}, {1, 1}, {2, 2}}, 2},
      {"point 0: nothing", {{0, 0}, {1, 1}, {2, 2}}, 2, 0, {{0, 0}, {1, 1}, {2, 2}}, 2},
  };
  for (const Case &c : cases) {
    setProfile(c.before);
    selectedPoint = c.selected;
    deletePoint(&settings(), c.remove, &selectedPoint);
    EXPECT_EQ(profile(), c.after) << c.what;
    EXPECT_EQ(selectedPoint, c.selectedAfter) << c.what;
  }

  setProfile({{0, 0}, {1, 1}, {2, 2}, {3, 4}});
  selectedPoint = 2;
  // The first and last points remain, so the last one becomes point 1 and the selection goes to
  // it. The second clear finds nothing between them.
  clearCurve(&settings(), &selectedPoint);
  EXPECT_EQ(profile(), (Points{{0, 0}, {3, 4}}));
  EXPECT_EQ(selectedPoint, 1);
  clearCurve(&settings(), &selectedPoint);
  EXPECT_EQ(profile(), (Points{{0, 0}, {3, 4}}));
}

TEST(CurveViewSnap, SnapsToATenthOfTheGridStepWithHalvesAwayFromZero) {
  CurveView view;
  view.gridStep = 10.0;
  const std::pair<double, double> cases[] = {
      {2.4, 2.0}, {2.5, 3.0}, {-2.5, -3.0}, {-2.6, -3.0}, {0.0, 0.0}};
  for (const auto &c : cases) EXPECT_EQ(snapToStep(view, c.first), c.second) << c.first;
  view.gridStep = 0.5;
  // The step is 0.05: 0.124 is 2.48 steps and rounds to 2, 0.126 is 2.52 steps and rounds to 3.
  EXPECT_DOUBLE_EQ(snapToStep(view, 0.124), 0.1);
  EXPECT_DOUBLE_EQ(snapToStep(view, 0.126), 0.15);
}

TEST_F(PointOperationTest, FitCentresTheProfileAndFillsFourFifthsOfTheArea) {
  setProfile({{0, 0}, {2, 0.5}, {1, 1}});
  fitView(settings(), &view, 400, 300);
  EXPECT_DOUBLE_EQ(view.panX, 1.0);
  EXPECT_DOUBLE_EQ(view.panY, 0.5);
  // The width asks for 800 / 2.5 = 320 and the height for 600 / 1.25 = 480; the smaller zoom is
  // taken so that both fit.
  EXPECT_DOUBLE_EQ(view.zoom, 2 * 400 / (1.25 * 2));
  setProfile({{0, 0}, {0.5, 3}});  // taller than wide: the height decides
  fitView(settings(), &view, 400, 300);
  EXPECT_DOUBLE_EQ(view.zoom, 2 * 300 / (1.25 * 3));
  // Every point at one place: centred on it at the initial zoom.
  setProfile({{0.3, -0.2}, {0.3, -0.2}, {0.3, -0.2}});
  // Any value but 100 would do: it makes the check below show that fitView set the zoom itself.
  view.zoom = 5.0;
  fitView(settings(), &view, 400, 300);
  EXPECT_DOUBLE_EQ(view.panX, 0.3);
  EXPECT_DOUBLE_EQ(view.panY, -0.2);
  EXPECT_EQ(view.zoom, 100.0);
  // An extent so small that the zoom would overflow is treated alike.
  setProfile({{0, 0}, {1e-320, 0}});
  fitView(settings(), &view, 400, 300);
  EXPECT_EQ(view.zoom, 100.0);
}

}  // namespace
}  // namespace ewtest
