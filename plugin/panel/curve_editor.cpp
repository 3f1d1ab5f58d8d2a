// The curve editor's state and the routing of the panel's mouse events to the
// drag in progress, the area's press and the view buttons.
#include "panel/curve_editor.h"

#include <utility>

#include "modeler_panels.h"
#include "panel/curve_drag.h"
#include "panel/view_buttons.h"

namespace edgewright {

namespace {

// Hands an event to the active drag.
void continueDrag(EditorContext &context, int qualifiers, int x, int y) {
  // A reference is enough here because the handlers change the drag and the profile, while the
  // area's place stays fixed for as long as the context lives.
  const AreaPlace &area = context.area;
  switch (context.editor.dragHandler) {
    case DragHandler::kNone:
      return;
    case DragHandler::kPointDrag:
      dragPoint(context, qualifiers,
                panelToArea(x, y, area.controlX, area.controlY, area.hostBuild));
      // The drag was running on entry, so finding kNone here means that dragPoint has just ended
      // it. Only then is the whole drag recorded, from dragStart to the settings as they stand
      // now; steps before that leave the history alone.
      if (context.editor.dragHandler == DragHandler::kNone)
        recordProfileEdit(&context.editor.history, std::move(context.editor.dragStart),
                          context.settings);
      return;
    case DragHandler::kAreaPan:
      dragViewPan(context, qualifiers, 1.0);
      return;
    case DragHandler::kAreaZoom:
      dragViewZoom(context, qualifiers);
      return;
    // The button cases pass x and y as panel pixels, since the buttons lie outside the area; only
    // the point drag needs area pixels.
    case DragHandler::kZoomButton:
      viewButtonEvent(context, kZoomButton, qualifiers, x, y);
      return;
    case DragHandler::kPanButton:
      viewButtonEvent(context, kPanButton, qualifiers, x, y);
      return;
    case DragHandler::kFitButton:
      viewButtonEvent(context, kFitButton, qualifiers, x, y);
      return;
    case DragHandler::kSmallerButton:
      viewButtonEvent(context, kSmallerButton, qualifiers, x, y);
      return;
    case DragHandler::kBiggerButton:
      viewButtonEvent(context, kBiggerButton, qualifiers, x, y);
      return;
  }
}

}  // namespace

void curveMouseButton(EditorContext &context, int qualifiers, int x, int y) {
  // This test comes before any hit test, so a drag still gets its release when the mouse has left
  // the area, and no second press can start on top of it.
  if (context.editor.dragHandler != DragHandler::kNone) {
    continueDrag(context, qualifiers, x, y);
    return;
  }
  const AreaPlace &area = context.area;
  const AreaPixel pixel = panelToArea(x, y, area.controlX, area.controlY, area.hostBuild);
  if (insideArea(pixel, area.width, area.height)) {
    // An insert or a pick starts a drag, which is one edit with it; a delete
    // is an edit of its own.
    ProfileState before = profileState(context.settings, context.selectedPoint);
    // The copy in before has to be taken ahead of this call, because the press may already change
    // the points.
    pressInArea(context, qualifiers, pixel);
    if (context.editor.dragHandler == DragHandler::kPointDrag)
      context.editor.dragStart = std::move(before);
    else
      recordProfileEdit(&context.editor.history, std::move(before), context.settings);
    return;
  }
  // Outside the area only a button going down counts; a release with no drag active is dropped.
  if ((qualifiers & MOUSE_DOWN) == 0) return;
  const int button = viewButtonAt(area.width, x, y);
  if (button >= 0) pressViewButton(context, static_cast<ViewButton>(button));
}

void curveMouseMove(EditorContext &context, int qualifiers, int x, int y) {
  continueDrag(context, qualifiers, x, y);
}

bool stepThroughEdits(EditorContext &context, bool forward) {
  CurveEditorState &editor = context.editor;
  // A point drag still holds dragStart and perhaps a snapshot of the current points, so replacing
  // the profile under it would mix two states.
  if (editor.dragHandler != DragHandler::kNone) return false;
  const bool stepped =
      forward ? redoProfileEdit(&editor.history, &context.settings, &context.selectedPoint)
              : undoProfileEdit(&editor.history, &context.settings, &context.selectedPoint);
  if (!stepped) return false;
  // The step may have changed both the points and the selection, so the fields are refreshed after
  // it.
  showSelectedPoint(context);
  context.host.redrawArea();
  return true;
}

void showSelectedPoint(EditorContext &context) {
  const int k = context.selectedPoint;
  // An index outside the profile leaves the fields as they were: with 3 points, 0 to 2 are shown,
  // while -1 and 3 are ignored.
  if (k < 0 || k >= context.settings.pointCount) return;
  context.host.showPoint(context.settings.insets[k], context.settings.shifts[k]);
}

}  // namespace edgewright
