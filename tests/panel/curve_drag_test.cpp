// The area's press and the drags it starts, and the view keys, through the
// editor's mouse and key entries with a recording host. The view's zoom of
// 128 makes a pixel 1/64 unit, so that positions reached by the mouse are
// exact.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "panel/curve_view.h"

namespace ewtest {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Fixture for the drag tests. Each test drives the editor only through mouse and key events, then
// reads the profile, the view and what the recording host was told.
class CurveDragTest : public EditorTest {
 protected:
  void SetUp() override {
    view.zoom = 128.0;
    // The points lie at multiples of 0.25, which is 16 pixels at this zoom, so profiles can be
    // compared with exact equality.
    setProfile(kSmall);
  }
  // Presses point 2 of the small profile and drags it to (x, y) with the
  // qualifiers.
  void dragPointTwoTo(double x, double y, int qualifiers) {
    // The press carries no qualifiers because Alt held at the press would start a pan or zoom; the
    // modes for the other points are read from the move.
    press(pixelX(0.5), pixelY(0.5));
    ASSERT_EQ(selectedPoint, 2);
    move(pixelX(x), pixelY(y), qualifiers);
  }
  const Points kSmall = {{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {0.75, 0.25}, {1, 0}};
};

TEST_F(CurveDragTest, APressPicksAPointAndADragMovesItUntilTheRelease) {
  // The press is two pixels off the point in both directions. The point is still picked, and it
  // keeps its own position rather than jumping to the cursor.
  press(pixelX(0.5) + 2, pixelY(0.5) - 2);
  EXPECT_EQ(selectedPoint, 2);
  EXPECT_EQ(editor.dragHandler, DragHandler::kPointDrag);
  ASSERT_FALSE(host.shownPoints.empty());
  EXPECT_EQ(host.shownPoints.back(), (std::pair<double, double>(0.5, 0.5)));
  move(pixelX(0.75), pixelY(1.0));
  EXPECT_EQ(profile()[2], (std::pair<double, double>(0.75, 1.0)));
  EXPECT_EQ(host.shownPoints.back(), (std::pair<double, double>(0.75, 1.0)));
  release(pixelX(0.75), pixelY(1.0));
  EXPECT_EQ(editor.dragHandler, DragHandler::kNone);
  move(pixelX(0), pixelY(0), 0);  // a free move changes nothing
  EXPECT_EQ(profile()[2], (std::pair<double, double>(0.75, 1.0)));
}

TEST_F(CurveDragTest, APressNearPointZeroInsertsAPointInstead) {
  setProfile({{0, 0}, {1, 0}});
  // Two pixels right of point 0, a distance at which another point would be picked. Point 0 is
  // passed over, and the new point goes between the two existing ones.
  press(pixelX(0.03125), pixelY(0));
  EXPECT_EQ(profile(), (Points{{0, 0}, {0.03125, 0}, {1, 0}}));
  EXPECT_EQ(selectedPoint, 1);
  EXPECT_EQ(editor.dragHandler, DragHandler::kPointDrag);
  // The snapshot already holds the inserted point, so the drag that follows starts from the
  // profile with it.
  EXPECT_EQ(editor.profileSnapshot.insets[1], 0.03125);
}

TEST_F(CurveDragTest, APressThatWouldAddThe256thPointWarnsAndStartsNoDrag) {
  Points full;
  // All points lie on the line y = -1, so the press at (0.5, 0.5) is 96 pixels above the nearest
  // and can only mean an insertion.
  for (int i = 0; i < kMaxProfilePoints; ++i) full.emplace_back(-1.0 + i / 128.0, -1.0);
  setProfile(full);
  const int redraws = host.areaRedraws;
  press(pixelX(0.5), pixelY(0.5));
  EXPECT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(editor.dragHandler, DragHandler::kNone);
  EXPECT_EQ(selectedPoint, kMaxProfilePoints - 1);
  EXPECT_EQ(host.areaRedraws, redraws);
  move(pixelX(0.6), pixelY(0.6));
  EXPECT_EQ(profile(), full);
}

TEST_F(CurveDragTest, QualifierModesMoveTheOtherPoints) {
  struct Case {
    const char *what;
    int qualifiers;
    Points after;
  } cases[] = {
      {"plain", 0, {{0, 0}, {0.25, 0.25}, {0.75, 1}, {0.75, 0.25}, {1, 0}}},
      {"Ctrl carries the later points",
       IQ_CTRL,
       {{0, 0}, {0.25, 0.25}, {0.75, 1}, {1, 0.75}, {1.25, 0.5}}},
      {"Shift scales both sides",
       IQ_SHIFT,
       {{0, 0}, {0.375, 0.5}, {0.75, 1}, {0.875, 0.5}, {1, 0}}},
      {"Ctrl with Shift",
       IQ_CTRL | IQ_SHIFT,
       {{0, 0}, {0.375, 0.5}, {0.75, 1}, {1, 0.75}, {1.25, 0.5}}},
  };
  // The drag moves point 2 by (0.25, 0.5). Ctrl adds that to the later points, so (0.75, 0.25)
  // becomes (1, 0.75). Shift scales the earlier points about the first and the later ones about
  // the last: x by 1.5 before and 0.5 after, y by 2 on both sides.
  for (const Case &c : cases) {
    setProfile(kSmall);
    dragPointTwoTo(0.75, 1.0, c.qualifiers);
    EXPECT_EQ(profile(), c.after) << c.what;
    release(0, 0);
  }
}

TEST_F(CurveDragTest, AShiftPressedDuringADragScalesFromTheProfileAsItWasThen) {
  dragPointTwoTo(0.75, 0.5, 0);
  EXPECT_TRUE(keyDown(LWDK_SHIFT));
  // The later side scales about the last point at x = 1. Point 2 goes from 0.25 left of it to 0.5
  // right of it, a factor of -2, which takes point 3 from 0.75 to 1.5. Scaling from the press's
  // snapshot would have put point 1 at x = 0.75 instead of 0.5.
  move(pixelX(1.5), pixelY(1.0), IQ_SHIFT);
  // From the snapshot at the Shift: point 2 at (0.75, 0.5) scaled by 2 and 2.
  EXPECT_EQ(profile(), (Points{{0, 0}, {0.5, 0.5}, {1.5, 1}, {1.5, 0.5}, {1, 0}}));
  // A repeated Shift down takes no new snapshot.
  keyDown(LWDK_SHIFT);
  // Point 2 is at 1.5 by now, so 0.75 shows that the snapshot from the first Shift is still in
  // use.
  EXPECT_EQ(editor.profileSnapshot.insets[2], 0.75);
  keyUp(LWDK_SHIFT);
  EXPECT_EQ(editor.fastKeys, 0);
  // Ctrl going up during a drag takes one of the profile as it is now.
  keyUp(LWDK_CTRL);
  EXPECT_EQ(editor.profileSnapshot.insets[2], 1.5);
  EXPECT_EQ(editor.profileSnapshot.insets[1], 0.5);
}

TEST_F(CurveDragTest, SnappingRoundsTheDraggedPointToATenthOfTheGrid) {
  settings().snapToGrid = 1;
  view.gridStep = 1.0;
  // A tenth of the grid is 0.1 here, so 0.75 rounds up to 0.8 and 1.015625, one pixel above 1,
  // falls back to 1.
  dragPointTwoTo(0.75, 1.015625, 0);
  EXPECT_DOUBLE_EQ(settings().insets[2], 0.8);
  EXPECT_DOUBLE_EQ(settings().shifts[2], 1.0);
  EXPECT_DOUBLE_EQ(host.shownPoints.back().first, 0.8);
}

TEST_F(CurveDragTest, EdgeScrollingInMouseModePutsTheCursorBackOnTheEdge) {
  dragPointTwoTo(0.5, 0.5, 0);
  // Ten pixels past the right edge pan the view by those ten pixels, at 2 / zoom units each.
  move(kAreaSize + 10, pixelY(0.5));
  EXPECT_DOUBLE_EQ(view.panX, 2.0 * 10 / 128);
  EXPECT_EQ(host.cursorX, kPanelScreenX + kAreaControlX + kAreaSize);
  // The point takes the place computed before the scroll.
  EXPECT_EQ(settings().insets[2], (2.0 * (kAreaSize + 10) - kAreaSize) / 128);
  move(pixelX(0.5), -8);
  EXPECT_DOUBLE_EQ(view.panY, 2.0 * 8 / 128);
  EXPECT_EQ(host.cursorY, kPanelScreenY + kAreaTop);
  // Past the left and bottom edges at once, both axes scroll back, each by its own overshoot.
  move(-6, kAreaSize + 4);
  EXPECT_DOUBLE_EQ(view.panX, 2.0 * 10 / 128 - 2.0 * 6 / 128);
  EXPECT_DOUBLE_EQ(view.panY, 2.0 * 8 / 128 - 2.0 * 4 / 128);
  EXPECT_EQ(host.cursorX, kPanelScreenX + kAreaControlX);
  EXPECT_EQ(host.cursorY, kPanelScreenY + kAreaTop + kAreaSize);
}

TEST_F(CurveDragTest, EdgeScrollingInTabletModeLeavesTheCursorAndKeepsScrolling) {
  settings().useTablet = 1;
  dragPointTwoTo(0.5, 0.5, 0);
  move(kAreaSize + 10, pixelY(0.5));
  // The same position again scrolls by the same amount again, so a pen held outside the area keeps
  // the view moving.
  move(kAreaSize + 10, pixelY(0.5));
  EXPECT_DOUBLE_EQ(view.panX, 2 * 2.0 * 10 / 128);
  EXPECT_EQ(host.cursorX, kPanelScreenX + kAreaControlX + kAreaSize + 10);
  EXPECT_EQ(host.cursorMoves, 0);
}

TEST_F(CurveDragTest, AltDragsPanAndZoomWithTheCursorHiddenAndHeld) {
  press(100, 100, IQ_ALT);
  EXPECT_EQ(editor.dragHandler, DragHandler::kAreaPan);
  EXPECT_TRUE(host.cursorHidden);
  move(110, 106, IQ_ALT);
  // The pan is the mouse distance divided by the zoom. A pixel is 2 / zoom units, so the view
  // moves at half the mouse's speed.
  EXPECT_DOUBLE_EQ(view.panX, -10.0 / 128);
  EXPECT_DOUBLE_EQ(view.panY, 6.0 / 128);
  EXPECT_EQ(host.cursorX, kPanelScreenX + kAreaControlX + 100);  // back at the origin
  EXPECT_EQ(host.cursorY, kPanelScreenY + kAreaTop + 100);
  const int redraws = host.areaRedraws;
  // Putting the cursor back can itself cause a move event at the origin; it must not pan or
  // redraw.
  move(100, 100, IQ_ALT);  // at the origin: nothing
  EXPECT_EQ(host.areaRedraws, redraws);
  release(100, 100);
  EXPECT_EQ(editor.dragHandler, DragHandler::kNone);
  EXPECT_FALSE(host.cursorHidden);

  press(100, 100, IQ_ALT | IQ_CTRL);
  EXPECT_EQ(editor.dragHandler, DragHandler::kAreaZoom);
  move(110, 95, IQ_ALT | IQ_CTRL);  // right 10 and up 5: 15 % closer
  EXPECT_DOUBLE_EQ(view.zoom, 128.0 * 1.15);
  release(110, 95);
  EXPECT_FALSE(host.cursorHidden);
}

TEST_F(CurveDragTest, InTabletModeAPanDragMovesItsOriginInstead) {
  settings().useTablet = 1;
  press(100, 100, IQ_ALT);
  move(110, 100, IQ_ALT);
  move(120, 100, IQ_ALT);
  // Each move counts from the previous one, 10 pixels twice. With a fixed origin the second would
  // count 20 and the total would be 30.
  EXPECT_DOUBLE_EQ(view.panX, -20.0 / 128);
  EXPECT_EQ(host.cursorMoves, 0);
  EXPECT_EQ(editor.dragOriginX, kPanelScreenX + kAreaControlX + 120);
}

TEST_F(CurveDragTest, BothButtonsDeleteThePointUnderThem) {
  selectedPoint = 4;
  mouse(true, pixelX(0.5), pixelY(0.5), MOUSE_DOWN | MOUSE_LEFT | MOUSE_RIGHT);
  EXPECT_EQ(profile(), (Points{{0, 0}, {0.25, 0.25}, {0.75, 0.25}, {1, 0}}));
  // The selection stays on the point (1, 0), whose index drops from 4 to 3 when point 2 goes.
  EXPECT_EQ(selectedPoint, 3);
  EXPECT_EQ(editor.dragHandler, DragHandler::kNone);
  const int redraws = host.areaRedraws;
  mouse(true, pixelX(0.25), pixelY(0.25), MOUSE_DOWN | MOUSE_RIGHT);  // secondary alone
  EXPECT_EQ(profile().size(), 4u);
  EXPECT_EQ(host.areaRedraws, redraws + 1);
}

TEST_F(CurveDragTest, ViewKeysZoomWithinTheLimitsAndPanByTheGrid) {
  const double g = settings().minGridPix;
  for (int i = 0; i < 40; ++i) keyDown('<');
  // The limits are grid spacings converted to zooms with 2 * g / spacing; forty presses overrun
  // them, so the zoom must equal the limit exactly.
  EXPECT_EQ(view.zoom, 2 * g / 9999999.0);
  for (int i = 0; i < 40; ++i) keyDown('>');
  EXPECT_EQ(view.zoom, 2 * g / 1e-8);
  view.zoom = 100.0;
  keyDown(',');
  EXPECT_DOUBLE_EQ(view.zoom, 75.0);
  keyDown('.');
  EXPECT_DOUBLE_EQ(view.zoom, 75.0 * 1.333333333333);

  view.gridStep = 0.5;
  keyDown(LWDK_RIGHT);
  keyDown(LWDK_UP);
  EXPECT_DOUBLE_EQ(view.panX, 0.5);
  EXPECT_DOUBLE_EQ(view.panY, 0.5);
  keyDown(LWDK_SHIFT);  // fast: four steps
  keyDown(LWDK_LEFT);
  keyDown(LWDK_DOWN);
  keyUp(LWDK_SHIFT);
  // Four steps of 0.5 back from 0.5 give -1.5.
  EXPECT_DOUBLE_EQ(view.panX, -1.5);
  EXPECT_DOUBLE_EQ(view.panY, -1.5);

  view.zoom = 128.0;
  keyDown('g', 165 + 64, 165 - 32);  // one unit right and half a unit up of the centre
  // The place under the cursor becomes the centre: -1.5 + 1 and -1.5 + 0.5.
  EXPECT_DOUBLE_EQ(view.panX, -0.5);
  EXPECT_DOUBLE_EQ(view.panY, -1.0);
  keyDown('a');
  // The view is now centred on the profile's extent, 0 to 1 across and 0 to 0.5 up.
  EXPECT_DOUBLE_EQ(view.panX, 0.5);
  EXPECT_DOUBLE_EQ(view.panY, 0.25);

  // Away from the area the view keys do nothing.
  EXPECT_FALSE(keyDown('>', 0, 0, false));
  EXPECT_DOUBLE_EQ(view.panX, 0.5);
}

}  // namespace
}  // namespace ewtest
