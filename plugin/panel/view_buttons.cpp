// The view buttons: hit areas, looks, the Zoom and Pan drags, and the tracked
// Fit, Smaller and Bigger that act on a release over them.
#include "panel/view_buttons.h"

#include "modeler_panels.h"
#include "panel/curve_drag.h"

namespace edgewright {
namespace {

// Places the view buttons to the right of the curve area and follows a press through to its
// release. pressViewButton stores the button's handler in the editor state and shows it pressed;
// viewButtonEvent then takes the mouse events of that press. Zoom and Pan pass each event to their
// drag, while Fit, Smaller and Bigger wait for a release over the button.
DragHandler handlerOf(ViewButton button) {
  switch (button) {
    case kZoomButton:
      return DragHandler::kZoomButton;
    case kPanButton:
      return DragHandler::kPanButton;
    case kFitButton:
      return DragHandler::kFitButton;
    case kSmallerButton:
      return DragHandler::kSmallerButton;
    case kBiggerButton:
    case kViewButtonCount:
      break;
  }
  return DragHandler::kBiggerButton;
}

void setLook(EditorContext &context, ViewButton button, int state) {
  // Repeated mouse events with the same look end here, so a redraw happens only when the state
  // changes.
  if (context.editor.buttonState[button] == state) return;
  context.editor.buttonState[button] = state;
  context.host.redrawViewButtons();
}

// A release over Smaller or Bigger: the next size step, when there is one,
// and the main panel closed so that its run rebuilds it at that size.
void changeSize(EditorContext &context, int change) {
  const int step = context.settings.openglStep + change;
  // Tested before anything is stored: Smaller at step 0 gives -1 and leaves the settings and the
  // panel alone.
  if (step < 0 || step > kLargestEditorStep) return;
  context.settings.openglStep = step;
  context.reopenRequested = 1;
  context.host.pressEscape();
}

}  // namespace

int viewButtonLeft(ViewButton button, int areaWidth) {
  switch (button) {
    case kFitButton:
      return areaWidth + 182;
    case kPanButton:
      return areaWidth + 200;
    case kZoomButton:
      return areaWidth + 218;
    case kSmallerButton:
      return areaWidth + 245;
    case kBiggerButton:
    case kViewButtonCount:
      break;
  }
  return areaWidth + 256;
}

int viewButtonWidth(ViewButton button) {
  return button == kSmallerButton || button == kBiggerButton ? 12 : 19;
}

bool overViewButton(ViewButton button, int areaWidth, int x, int y) {
  const int left = viewButtonLeft(button, areaWidth);
  // The left edge is excluded, so adjoining buttons never both match. With an area width of 400,
  // Fit takes x 583 to 600 and Pan starts at 601.
  return x > left && x < left + viewButtonWidth(button) && y > kViewButtonTop &&
         y < kViewButtonTop + kViewButtonHeight;
}

int viewButtonAt(int areaWidth, int x, int y) {
  for (int b = 0; b < kViewButtonCount; ++b)
    if (overViewButton(static_cast<ViewButton>(b), areaWidth, x, y)) return b;
  return -1;
}

ButtonLook viewButtonLook(const CurveEditorState &editor, ViewButton button, int openglStep) {
  // The size limits come before the pressed state, so a button with no step left looks disabled
  // even while held.
  if (button == kSmallerButton && openglStep <= 0) return ButtonLook::kDisabled;
  if (button == kBiggerButton && openglStep >= kLargestEditorStep) return ButtonLook::kDisabled;
  return editor.buttonState[button] != 0 ? ButtonLook::kPressed : ButtonLook::kNormal;
}

void pressViewButton(EditorContext &context, ViewButton button) {
  if (button == kZoomButton || button == kPanButton) startViewDrag(context, handlerOf(button));
  context.editor.dragHandler = handlerOf(button);
  setLook(context, button, 1);
}

void viewButtonEvent(EditorContext &context, ViewButton button, int qualifiers, int x, int y) {
  if (button == kZoomButton || button == kPanButton) {
    const bool going = button == kZoomButton ? dragViewZoom(context, qualifiers)
                                             : dragViewPan(context, qualifiers, -1.0);
    if (!going) setLook(context, button, 0);
    return;
  }
  const bool over = overViewButton(button, context.area.width, x, y);
  if ((qualifiers & MOUSE_DOWN) != 0) {
    // Leaving the button with the mouse held lifts it and coming back presses it again; nothing
    // else happens until the release.
    setLook(context, button, over ? 1 : 0);
    return;
  }
  // The press is ended before the action and also when the release is elsewhere, so no handler or
  // pressed look is left behind.
  context.editor.dragHandler = DragHandler::kNone;
  setLook(context, button, 0);
  if (!over) return;
  if (button == kFitButton) {
    fitView(context.settings, &context.view, context.area.width, context.area.height);
    context.host.redrawArea();
  } else {
    changeSize(context, button == kSmallerButton ? -1 : 1);
  }
}

}  // namespace edgewright
