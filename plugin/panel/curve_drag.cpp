// The area's press, the point drag with its qualifier modes and edge
// scrolling, and the pan and zoom drags with the cursor held in place.
#include "panel/curve_drag.h"

#include "modeler_panels.h"

namespace edgewright {
namespace {

bool held(int qualifiers) { return (qualifiers & MOUSE_DOWN) != 0; }

bool tabletMode(const EditorContext &context) { return context.settings.useTablet != 0; }

// Scrolls the view by the distance the pixel lies beyond the area's edges. In
// mouse mode the cursor goes back onto the edge, so that holding the mouse
// still stops the scroll; a tablet pen cannot be moved, so the view keeps
// scrolling with every event while the pen stays outside.
void scrollAtEdge(EditorContext &context, AreaPixel pixel) {
  CurveView &view = context.view;
  const int w = context.area.width, h = context.area.height;
  int cursorX = 0, cursorY = 0;
  const bool mouse = !tabletMode(context);
  if (mouse) context.host.getCursor(&cursorX, &cursorY);
  if (pixel.x <= 0) {
    view.panX += 2.0 * pixel.x / view.zoom;
    cursorX -= pixel.x;
  } else if (pixel.x > w) {
    view.panX += 2.0 * (pixel.x - w) / view.zoom;
    cursorX += w - pixel.x;
  }
  if (pixel.y < 0) {
    view.panY += 2.0 * -pixel.y / view.zoom;
    cursorY -= pixel.y;
  } else if (pixel.y > h) {
    view.panY += 2.0 * (h - pixel.y) / view.zoom;
    cursorY += h - pixel.y;
  }
  if (mouse) context.host.setCursor(cursorX, cursorY);
}

double ratioOr1(double numerator, double divisor) {
  return divisor == 0.0 ? 1.0 : numerator / divisor;
}

// Moves point c to (x, y) and the others as the qualifiers ask: Ctrl carries
// the points after c along, Shift scales the points before c about the
// profile's origin and those after it about the last point, both from the
// snapshot taken when the drag (or the Shift) began.
void movePoint(EditorContext &context, int qualifiers, double x, double y) {
  BevelSettings &s = context.settings;
  const ProfileSnapshot &snap = context.editor.profileSnapshot;
  const int c = context.selectedPoint, n = s.pointCount;
  const bool ctrl = (qualifiers & IQ_CTRL) != 0, shift = (qualifiers & IQ_SHIFT) != 0;
  if (shift) {
    const double fx = ratioOr1(x, snap.insets[c]), fy = ratioOr1(y, snap.shifts[c]);
    for (int j = 1; j < c; ++j) {
      s.insets[j] = snap.insets[j] * fx;
      s.shifts[j] = snap.shifts[j] * fy;
    }
  }
  if (ctrl) {
    const double ox = x - s.insets[c], oy = y - s.shifts[c];
    for (int j = c + 1; j < n; ++j) {
      s.insets[j] += ox;
      s.shifts[j] += oy;
    }
  } else if (shift) {
    const double gx = ratioOr1(x - s.insets[n - 1], snap.insets[c] - s.insets[n - 1]);
    const double gy = ratioOr1(y - s.shifts[n - 1], snap.shifts[c] - s.shifts[n - 1]);
    for (int j = c + 1; j < n; ++j) {
      s.insets[j] = s.insets[n - 1] + (snap.insets[j] - s.insets[n - 1]) * gx;
      s.shifts[j] = s.shifts[n - 1] + (snap.shifts[j] - s.shifts[n - 1]) * gy;
    }
  }
  s.insets[c] = x;
  s.shifts[c] = y;
}

}  // namespace

void pressInArea(EditorContext &context, int qualifiers, AreaPixel pixel) {
  if (!held(qualifiers)) return;
  const bool primary = (qualifiers & MOUSE_LEFT) != 0, secondary = (qualifiers & MOUSE_RIGHT) != 0;
  const AreaPlace &area = context.area;
  if (primary && !secondary) {
    if ((qualifiers & IQ_ALT) != 0) {
      startViewDrag(context,
                    (qualifiers & IQ_CTRL) != 0 ? DragHandler::kAreaZoom : DragHandler::kAreaPan);
      return;
    }
    context.host.getCursor(&context.editor.dragOriginX, &context.editor.dragOriginY);
    const ProfilePoint p = areaToProfile(context.view, pixel.x, pixel.y, area.width, area.height);
    int k = pickPoint(context.settings, context.view, p.x, p.y);
    if (k < 0) k = insertPoint(&context.settings, p.x, p.y, context.host);
    if (k < 1) return;
    context.selectedPoint = k;
    showSelectedPoint(context);
    context.editor.dragHandler = DragHandler::kPointDrag;
    snapshotProfile(context.settings, &context.editor.profileSnapshot);
    context.host.redrawArea();
  } else if (primary && secondary) {
    const ProfilePoint p = areaToProfile(context.view, pixel.x, pixel.y, area.width, area.height);
    const int k = pickPoint(context.settings, context.view, p.x, p.y);
    if (k >= 0) {
      deletePoint(&context.settings, k, &context.selectedPoint);
      showSelectedPoint(context);
    }
    context.host.redrawArea();
  } else if (secondary) {
    context.host.redrawArea();
  }
}

void dragPoint(EditorContext &context, int qualifiers, AreaPixel pixel) {
  if (!held(qualifiers)) {
    context.editor.dragHandler = DragHandler::kNone;
    return;
  }
  // The selected point can only have left the profile through another
  // control while the drag went on; the drag then ends.
  if (context.selectedPoint < 1 || context.selectedPoint >= context.settings.pointCount) {
    context.editor.dragHandler = DragHandler::kNone;
    return;
  }
  const AreaPlace &area = context.area;
  const ProfilePoint p = areaToProfile(context.view, pixel.x, pixel.y, area.width, area.height);
  if (!insideArea(pixel, area.width, area.height)) scrollAtEdge(context, pixel);
  double x = p.x, y = p.y;
  if (context.settings.snapToGrid != 0) {
    x = snapToStep(context.view, x);
    y = snapToStep(context.view, y);
  }
  movePoint(context, qualifiers, x, y);
  context.host.showPoint(x, y);
  context.host.redrawArea();
}

void startViewDrag(EditorContext &context, DragHandler handler) {
  context.host.getCursor(&context.editor.dragOriginX, &context.editor.dragOriginY);
  context.host.hideCursor();
  context.editor.dragHandler = handler;
}

namespace {

// The shared frame of the pan and zoom drags: ends the drag on a release,
// otherwise hands the cursor's move (dx, dy) to apply and puts the cursor
// back (mouse) or moves the origin along (tablet).
template <typename Apply>
bool viewDragEvent(EditorContext &context, int qualifiers, Apply apply) {
  CurveEditorState &editor = context.editor;
  if (!held(qualifiers)) {
    editor.dragHandler = DragHandler::kNone;
    context.host.showCursor();
    return false;
  }
  int x = 0, y = 0;
  context.host.getCursor(&x, &y);
  if (x == editor.dragOriginX && y == editor.dragOriginY) return true;
  apply(double(x - editor.dragOriginX), double(y - editor.dragOriginY));
  context.host.redrawArea();
  if (tabletMode(context)) {
    editor.dragOriginX = x;
    editor.dragOriginY = y;
  } else {
    context.host.setCursor(editor.dragOriginX, editor.dragOriginY);
  }
  return true;
}

}  // namespace

bool dragViewPan(EditorContext &context, int qualifiers, double direction) {
  CurveView &view = context.view;
  return viewDragEvent(context, qualifiers, [&](double dx, double dy) {
    view.panX -= direction * dx / view.zoom;
    view.panY += direction * dy / view.zoom;
  });
}

bool dragViewZoom(EditorContext &context, int qualifiers) {
  CurveView &view = context.view;
  return viewDragEvent(context, qualifiers, [&](double dx, double dy) {
    setZoom(&view, (1.0 + 0.01 * (dx - dy)) * view.zoom, context.settings.minGridPix);
  });
}

}  // namespace edgewright
