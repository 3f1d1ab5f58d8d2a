// The view keys over the curve area and the Shift and Ctrl keys that the
// point drag's modes follow.
#include "panel/curve_keys.h"

#include "modeler_panels.h"

namespace edgewright {

bool curveKeyDown(EditorContext &context, int key, bool mouseOverArea, AreaPixel mouse) {
  CurveEditorState &editor = context.editor;
  if (key == LWDK_SHIFT) {
    // A Shift scaling starts from the profile as it is when Shift goes down;
    // the key repeats while held, and those repeats change nothing.
    if (editor.fastKeys == 0) {
      editor.fastKeys = 1;
      if (editor.dragHandler != DragHandler::kNone)
        snapshotProfile(context.settings, &editor.profileSnapshot);
    }
    return true;
  }
  if (key == LWDK_CTRL) {
    editor.ctrlKeys = 1;
    return false;
  }
  // Ctrl+Z steps back through the profile's edits, Ctrl+Shift+Z and Ctrl+Y
  // forward again, wherever the mouse is.
  const bool z = key == 'z' || key == 'Z', y = key == 'y' || key == 'Y';
  if (editor.ctrlKeys != 0 && (z || y)) {
    stepThroughEdits(context, y || editor.fastKeys != 0);
    return true;
  }
  if (!mouseOverArea) return false;
  CurveView &view = context.view;
  const double g = context.settings.minGridPix;
  const double step = editor.fastKeys != 0 ? 4.0 * view.gridStep : view.gridStep;
  switch (key) {
    case 'g': {
      const ProfilePoint p =
          areaToProfile(view, mouse.x, mouse.y, context.area.width, context.area.height);
      view.panX = p.x;
      view.panY = p.y;
      break;
    }
    case 'a':
      fitView(context.settings, &view, context.area.width, context.area.height);
      break;
    case ',':
      setZoom(&view, view.zoom * 0.75, g);
      break;
    case '.':
      setZoom(&view, view.zoom * 1.333333333333, g);
      break;
    case '<':
      setZoom(&view, view.zoom * 0.25, g);
      break;
    case '>':
      setZoom(&view, view.zoom * 4.0, g);
      break;
    case LWDK_LEFT:
      view.panX -= step;
      break;
    case LWDK_RIGHT:
      view.panX += step;
      break;
    case LWDK_UP:
      view.panY += step;
      break;
    case LWDK_DOWN:
      view.panY -= step;
      break;
    default:
      return false;
  }
  context.host.redrawArea();
  return true;
}

void curveKeyUp(EditorContext &context, int key) {
  CurveEditorState &editor = context.editor;
  if (key == LWDK_SHIFT) {
    editor.fastKeys = 0;
  } else if (key == LWDK_CTRL) {
    editor.ctrlKeys = 0;
    // Dropping Ctrl during a Ctrl with Shift drag rescales from the profile
    // as it is now.
    if (editor.dragHandler != DragHandler::kNone)
      snapshotProfile(context.settings, &editor.profileSnapshot);
  }
}

}  // namespace edgewright
