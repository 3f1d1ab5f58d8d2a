// The five view buttons: hit areas, tracking of the pressed look, the Fit,
// Smaller and Bigger actions on release, and the Zoom and Pan drags.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "panel/view_buttons.h"

namespace ewtest {
namespace {

// Drives the view buttons through synthetic mouse events and checks the shared editor, view,
// settings and host state afterwards. A press claims the editor's drag handler, moves with the
// button held go to that handler, and a release ends it. Fit, Smaller and Bigger act only if the
// release lands on the button, while Zoom and Pan change the view during the moves. Each sequence
// therefore has to run press, moves, release, and a finished one leaves the handler at kNone for
// the next.
class ViewButtonTest : public EditorTest {
 protected:
  // The middle of a button, in panel pixels.
  int middleX(ViewButton b) const { return viewButtonLeft(b, kAreaSize) + viewButtonWidth(b) / 2; }
  // Lies inside the rows 11 to 28 that the hit test accepts, so only x decides which button is
  // hit.
  static constexpr int kMiddleY = 20;
  void pressButton(ViewButton b) {
    panelMouse(true, middleX(b), kMiddleY, MOUSE_DOWN | MOUSE_LEFT);
  }
  // Leaving out MOUSE_DOWN makes this a release; the first argument is true as for a press,
  // whereas moves during a drag pass false.
  void releaseAt(int x, int y) { panelMouse(true, x, y, MOUSE_LEFT); }
};

TEST_F(ViewButtonTest, HitAreasAreExclusiveOnEverySide) {
  const int w = kAreaSize;
  struct Case {
    int x, y, button;
  } cases[] = {
      {w + 182, 20, -1},
      {w + 183, 20, kFitButton},
      {w + 200, 20, kFitButton},
      {w + 201, 20, kPanButton},
      {w + 218, 20, kPanButton},
      {w + 219, 20, kZoomButton},
      {w + 236, 20, kZoomButton},
      {w + 237, 20, -1},
      {w + 245, 20, -1},
      {w + 246, 20, kSmallerButton},
      {w + 256, 20, kSmallerButton},
      {w + 257, 20, kBiggerButton},
      {w + 267, 20, kBiggerButton},
      {w + 268, 20, -1},
      {w + 190, 10, -1},
      {w + 190, 11, kFitButton},
      {w + 190, 28, kFitButton},
      {w + 190, 29, -1},
  };
  for (const Case &c : cases) EXPECT_EQ(viewButtonAt(w, c.x, c.y), c.button) << c.x << "," << c.y;
  // A press on the gap between two buttons starts nothing.
  panelMouse(true, w + 240, 20, MOUSE_DOWN | MOUSE_LEFT);
  // The gap runs from w + 237 to w + 245, so x = w + 240 hits no button.
  EXPECT_EQ(editor.dragHandler, DragHandler::kNone);
}

TEST_F(ViewButtonTest, FitIsTrackedWhileHeldAndActsOnAReleaseOverIt) {
  setProfile({{0, 0}, {2, 1}});
  pressButton(kFitButton);
  EXPECT_EQ(viewButtonLook(editor, kFitButton, 1), ButtonLook::kPressed);
  panelMouse(false, 10, 200, MOUSE_DOWN | MOUSE_LEFT);
  EXPECT_EQ(viewButtonLook(editor, kFitButton, 1), ButtonLook::kNormal);
  panelMouse(false, middleX(kFitButton), kMiddleY, MOUSE_DOWN | MOUSE_LEFT);
  EXPECT_EQ(viewButtonLook(editor, kFitButton, 1), ButtonLook::kPressed);
  releaseAt(middleX(kFitButton), kMiddleY);
  EXPECT_EQ(viewButtonLook(editor, kFitButton, 1), ButtonLook::kNormal);
  EXPECT_EQ(editor.dragHandler, DragHandler::kNone);
  // The profile spans 0 to 2 in x, so fitting centres the view on 1.
  EXPECT_DOUBLE_EQ(view.panX, 1.0);
  EXPECT_DOUBLE_EQ(view.zoom, 2.0 * kAreaSize / 2.5);

  // Released elsewhere it does nothing.
  view = CurveView();
  // The profile is still set, so a Fit that ran by mistake would move panX from 0 to 1.
  pressButton(kFitButton);
  releaseAt(10, 200);
  EXPECT_EQ(view.panX, 0.0);
  EXPECT_EQ(editor.dragHandler, DragHandler::kNone);
  EXPECT_EQ(viewButtonLook(editor, kFitButton, 1), ButtonLook::kNormal);
}

TEST_F(ViewButtonTest, SmallerAndBiggerChangeTheSizeThroughAReopenOrDoNothingAtTheEnds) {
  struct Case {
    ViewButton button;
    int step, stepAfter, reopens;
  } cases[] = {
      {kSmallerButton, 0, 0, 0},
      {kSmallerButton, 2, 1, 1},
      {kBiggerButton, 3, 3, 0},
      {kBiggerButton, 1, 2, 1},
  };
  for (const Case &c : cases) {
    settings().openglStep = c.step;
    // Both counters add up across cases, so they are cleared to let each case expect exactly 0 or
    // 1.
    reopenRequested = 0;
    host.escapes = 0;
    pressButton(c.button);
    releaseAt(middleX(c.button), kMiddleY);
    EXPECT_EQ(settings().openglStep, c.stepAfter) << c.button << " at " << c.step;
    EXPECT_EQ(reopenRequested, c.reopens) << c.button << " at " << c.step;
    // A size change comes with one escape per requested reopen; at the end steps 0 and 3 neither
    // happens.
    EXPECT_EQ(host.escapes, c.reopens) << c.button << " at " << c.step;
    EXPECT_EQ(editor.dragHandler, DragHandler::kNone);
  }
  // A release off the button changes nothing.
  settings().openglStep = 1;
  pressButton(kBiggerButton);
  // Bigger covers w + 257 to w + 267, so 20 pixels past its middle is clear of it.
  releaseAt(middleX(kBiggerButton) + 20, kMiddleY);
  EXPECT_EQ(settings().openglStep, 1);

  // The look follows the step passed in, not the stored one, which is still 1 here.
  EXPECT_EQ(viewButtonLook(editor, kSmallerButton, 0), ButtonLook::kDisabled);
  EXPECT_EQ(viewButtonLook(editor, kSmallerButton, 1), ButtonLook::kNormal);
  EXPECT_EQ(viewButtonLook(editor, kBiggerButton, 3), ButtonLook::kDisabled);
  EXPECT_EQ(viewButtonLook(editor, kBiggerButton, 2), ButtonLook::kNormal);
}

TEST_F(ViewButtonTest, ZoomAndPanButtonsDragWithTheCursorHidden) {
  view.zoom = 128.0;
  pressButton(kZoomButton);
  EXPECT_TRUE(host.cursorHidden);
  EXPECT_EQ(viewButtonLook(editor, kZoomButton, 1), ButtonLook::kPressed);
  panelMouse(false, middleX(kZoomButton) + 10, kMiddleY, MOUSE_DOWN | MOUSE_LEFT);
  // Ten pixels to the right scale the zoom by 1.1, from 128 to 140.8.
  EXPECT_DOUBLE_EQ(view.zoom, 128.0 * 1.1);
  releaseAt(middleX(kZoomButton) + 10, kMiddleY);
  EXPECT_FALSE(host.cursorHidden);
  EXPECT_EQ(viewButtonLook(editor, kZoomButton, 1), ButtonLook::kNormal);
  EXPECT_EQ(editor.dragHandler, DragHandler::kNone);

  // The Pan button moves the view the other way from the area's pan drag.
  view.zoom = 128.0;
  pressButton(kPanButton);
  panelMouse(false, middleX(kPanButton) + 10, kMiddleY + 6, MOUSE_DOWN | MOUSE_LEFT);
  EXPECT_DOUBLE_EQ(view.panX, 10.0 / 128);
  // Pixel moves are divided by the zoom, and y flips: 6 pixels down give -6 / 128 = -0.046875.
  EXPECT_DOUBLE_EQ(view.panY, -6.0 / 128);
  // Unlike Fit, a drag ends wherever the release falls, and the cursor must come back even off the
  // button.
  releaseAt(0, 0);
  EXPECT_FALSE(host.cursorHidden);
  EXPECT_EQ(viewButtonLook(editor, kPanButton, 1), ButtonLook::kNormal);
}

}  // namespace
}  // namespace ewtest
