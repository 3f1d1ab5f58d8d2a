// The curve area's drawing: the grid spacing and label, the clipping, and
// what lands on the pixels of an OSMesa area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "host/panels/osmesa_area.h"
#include "panel/curve_drawing.h"

namespace ewtest {
namespace {

using namespace edgewright;
using ewhost::panels::OsMesaArea;
using ewhost::panels::Rgb;

bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}
::testing::AssertionResult colourIs(Rgb actual, Rgb expected) {
  if (near(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour " << actual.r << "," << actual.g << "," << actual.b << " instead of "
         << expected.r << "," << expected.g << "," << expected.b;
}

constexpr Rgb kBackground = {128, 128, 128}, kMinor = {112, 112, 112}, kMajor = {0, 0, 0};
constexpr Rgb kRed = {255, 0, 0}, kBlue = {51, 51, 255}, kWhite = {255, 255, 255},
              kSelected = {255, 255, 128};

TEST(GridStep, DecadeAndMultipleOfTheSmallestSpacing) {
  const double g = 25.0;
  struct Case {
    double s, step;
    const char *label;
  } cases[] = {
      {0.5, 0.5, "Grid: 500 mm"},   {0.6, 1.0, "Grid: 1 m"},      {1.5, 2.0, "Grid: 2 m"},
      {2.5, 5.0, "Grid: 5 m"},      {3e-7, 5e-7, "Grid: 0.5 um"}, {2e-6, 5e-6, "Grid: 5 um"},
      {0.004, 0.005, "Grid: 5 mm"}, {40.0, 50.0, "Grid: 50 m"},   {600.0, 1000.0, "Grid: 1 km"},
      {1.2e6, 2e6, "Grid: 2 Mm"},   {2e7, 5e7, "Grid: 50 Mm"},
  };
  for (const Case &c : cases) {
    const GridChoice choice = chooseGridStep(2 * g / c.s, g);
    EXPECT_DOUBLE_EQ(choice.step, c.step) << c.s;
    EXPECT_STREQ(choice.label, c.label) << c.s;
  }
  EXPECT_EQ(chooseGridStep(100.0, 25.0).step, 0.5);  // s = 0.5 exactly: b 0.1, d 5
}

TEST(CurveClipping, CutsLinesAtTheBorderAndDropsInvisibleOnes) {
  const ViewRect rect = {-1.0, 1.0, 1.0, -1.0};
  struct Case {
    const char *what;
    ProfilePoint a, b;
    bool visible;
    ProfilePoint clippedA, clippedB;
  } cases[] = {
      {"inside", {-0.5, 0}, {0.5, 0.5}, true, {-0.5, 0}, {0.5, 0.5}},
      {"on the border", {-1, 1}, {1, 1}, true, {-1, 1}, {1, 1}},
      {"crossing the left edge", {-3, 0}, {0, 0}, true, {-1, 0}, {0, 0}},
      {"through two corners", {-2, -2}, {2, 2}, true, {-1, -1}, {1, 1}},
      {"from above to below", {0.5, 5}, {0.5, -5}, true, {0.5, 1}, {0.5, -1}},
      {"far outside", {100, 100}, {101, 102}, false, {}, {}},
      {"past a corner", {-2, 0.5}, {-0.5, 2}, false, {}, {}},
      {"huge ends", {-1e30, 0.25}, {1e30, 0.25}, true, {-1, 0.25}, {1, 0.25}},
  };
  for (const Case &c : cases) {
    ProfilePoint a = c.a, b = c.b;
    ASSERT_EQ(clipLine(rect, &a, &b), c.visible) << c.what;
    if (!c.visible) continue;
    EXPECT_DOUBLE_EQ(a.x, c.clippedA.x) << c.what;
    EXPECT_DOUBLE_EQ(a.y, c.clippedA.y) << c.what;
    EXPECT_DOUBLE_EQ(b.x, c.clippedB.x) << c.what;
    EXPECT_DOUBLE_EQ(b.y, c.clippedB.y) << c.what;
  }
}

class CurveDrawingTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 330;
  CurveDrawingTest() {
    settings_->minGridPix = 25.0;
    // Pixel centres: at zoom 100 one unit is 50 pixels, and this pan puts the
    // profile's points of the tests on the middles of pixels.
    view.zoom = 100.0;
    view.panX = 0.75;
    view.panY = 0.01;
  }
  BevelSettings &settings() { return *settings_; }
  void setProfile(std::initializer_list<ProfilePoint> points) {
    int i = 0;
    for (const ProfilePoint &p : points) {
      settings().insets[i] = p.x;
      settings().shifts[i] = p.y;
      ++i;
    }
    settings().pointCount = i;
  }
  bool draw(int selected, int dimmed = 0) {
    const bool drawn = drawCurveArea(settings(), &view, selected, kSize, kSize, dimmed, label);
    area.finish();
    return drawn;
  }
  int column(double x) const {
    return int(std::floor(kSize / 2.0 + (x - view.panX) * view.zoom / 2));
  }
  int row(double y) const {
    return kSize - 1 - int(std::floor(kSize / 2.0 + (y - view.panY) * view.zoom / 2));
  }
  Rgb at(double x, double y) const { return area.at(column(x), row(y)); }
  // Pixels of none of the background and grid colours.
  int curvePixels() const {
    int count = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const Rgb p = area.at(x, y);
        if (!near(p, kBackground) && !near(p, kMinor) && !near(p, kMajor)) ++count;
      }
    return count;
  }

  OsMesaArea area{kSize, kSize};
  std::unique_ptr<BevelSettings> settings_ = std::make_unique<BevelSettings>();
  CurveView view;
  char label[kGridLabelSize] = "untouched";
};

TEST_F(CurveDrawingTest, PointsShowInTheirColoursWithTheSelectedOneOnTop) {
  ASSERT_TRUE(area.ready());
  setProfile({{0, 0}, {0.5, 0.5}, {1.0, -0.5}, {1.5, 0}});
  ASSERT_TRUE(draw(2));
  EXPECT_TRUE(colourIs(at(0, 0), kRed));
  EXPECT_TRUE(colourIs(at(0.5, 0.5), kWhite));
  EXPECT_TRUE(colourIs(at(1.0, -0.5), kSelected));
  EXPECT_TRUE(colourIs(at(1.5, 0), kBlue));
  // The selected point is 5 pixels wide, the others 3.
  EXPECT_TRUE(colourIs(area.at(column(1.0) + 2, row(-0.5)), kSelected));
  EXPECT_FALSE(near(area.at(column(0) + 2, row(0)), kRed));

  // The last point selected: drawn in both lists, the selected look on top;
  // with two points as well.
  setProfile({{0, 0}, {1.5, 0}});
  ASSERT_TRUE(draw(1));
  EXPECT_TRUE(colourIs(at(0, 0), kRed));
  EXPECT_TRUE(colourIs(at(1.5, 0), kSelected));
}

TEST_F(CurveDrawingTest, GridLinesAndLabelFollowTheZoom) {
  setProfile({{0, 0}, {1.5, 0}});
  ASSERT_TRUE(draw(1));
  EXPECT_STREQ(label, "Grid: 500 mm");
  EXPECT_EQ(view.gridStep, 0.5);
  const double top = 1.6;                       // far from the curve
  EXPECT_TRUE(colourIs(at(0.0, top), kMajor));  // every 10 steps
  EXPECT_TRUE(colourIs(at(0.5, top), kMinor));
  EXPECT_TRUE(colourIs(at(0.25, top), kBackground));
  EXPECT_TRUE(colourIs(at(-0.5, 1.0), kMinor));  // a horizontal line
}

TEST_F(CurveDrawingTest, SegmentsOutsideTheViewDrawNothingAndCrossingOnesReachTheBorder) {
  setProfile({{100, 100}, {101, 100}, {102, 101}});
  ASSERT_TRUE(draw(1));
  EXPECT_EQ(curvePixels(), 0);

  // From inside to far beyond the right edge, on a row of pixel middles.
  setProfile({{0, 0}, {1e12, 0}});
  ASSERT_TRUE(draw(1));
  const Rgb edge = area.at(kSize - 1, row(0));
  EXPECT_GT(edge.r, 200) << "the segment reaches the right border";
  EXPECT_TRUE(near({edge.r, edge.r, edge.r}, edge));
  // The lead line in from the left edge shades from black to white.
  const Rgb left = area.at(0, row(0)), middle = area.at(column(0) / 2, row(0));
  EXPECT_LT(left.r, 40);
  EXPECT_GT(middle.r, left.r + 60);
  EXPECT_LT(middle.r, 220);

  // The lead line out of a last point far left of the view is cut at the
  // left border, which keeps the last point's white and shades from there.
  setProfile({{-2000, 0}, {-1000, 0}});
  view.panX = 0.0;
  ASSERT_TRUE(draw(1));
  EXPECT_GT(area.at(0, row(0)).r, 200);
  EXPECT_LT(area.at(kSize - 1, row(0)).r, 150);
}

TEST_F(CurveDrawingTest, NothingIsDrawnWhileDimmed) {
  setProfile({{0, 0}, {1.5, 0}});
  view.gridStep = 7.0;
  area.fill(10, 20, 30);
  EXPECT_FALSE(draw(1, 1));
  EXPECT_TRUE(colourIs(at(0, 0), {10, 20, 30}));
  EXPECT_TRUE(colourIs(area.at(5, 5), {10, 20, 30}));
  EXPECT_STREQ(label, "untouched");
  EXPECT_EQ(view.gridStep, 7.0);
}

TEST_F(CurveDrawingTest, AnExtremeViewOrGridPreferenceStillDrawsTheCurve) {
  // A profile of enormous extent fitted, and a grid preference below zero,
  // would each ask for more grid lines than the area has pixels.
  setProfile({{-1e300, 0}, {0, 0}, {1e300, 0}});
  fitView(settings(), &view, kSize, kSize);
  ASSERT_TRUE(draw(1));
  setProfile({{0, 0}, {0.5, 0.5}});
  view = CurveView();
  view.panX = 0.75;
  view.panY = 0.01;
  settings().minGridPix = -25.0;
  ASSERT_TRUE(draw(1));
  EXPECT_TRUE(colourIs(at(0, 0), kRed));
  EXPECT_TRUE(colourIs(at(0.25, 1.6), kBackground));
}

}  // namespace
}  // namespace ewtest
