// The curve editor's own state between events (the drag in progress, its
// origin, the snapshot of the profile, the view buttons' looks) and what
// every handler is given: the records it edits, the area's place and the
// host calls.
#pragma once

#include "panel/curve_view.h"
#include "panel/editor_host.h"
#include "panel/profile_history.h"
#include "settings/bevel_settings.h"

namespace edgewright {

enum ViewButton {
  kZoomButton,
  kPanButton,
  kFitButton,
  kSmallerButton,
  kBiggerButton,
  kViewButtonCount
};

enum class DragHandler {
  kNone,
  kPointDrag,
  kAreaPan,
  kAreaZoom,
  kZoomButton,
  kPanButton,
  kFitButton,
  kSmallerButton,
  kBiggerButton,
};

struct CurveEditorState {
  ProfileSnapshot profileSnapshot;
  DragHandler dragHandler = DragHandler::kNone;
  int dragOriginX = 0;  // screen cursor at the start of a pan or zoom
  int dragOriginY = 0;
  int fastKeys = 0;                        // 1 while Shift is held: the arrow keys move 4 steps
  int ctrlKeys = 0;                        // 1 while Ctrl is held: Z and Y step through the edits
  int buttonState[kViewButtonCount] = {};  // 0 normal, 1 pressed
  // The profile's edits of this panel run, and the profile as a point drag
  // found it (the drag is one edit, kept when it ends).
  ProfileHistory history;
  ProfileState dragStart;
};

// Where the curve area sits: its control's place in the panel, the host
// build that decides the inner offset, and its size in pixels.
struct AreaPlace {
  int controlX;
  int controlY;
  int hostBuild;
  int width;
  int height;
};

struct EditorContext {
  BevelSettings &settings;
  CurveView &view;
  CurveEditorState &editor;
  int &selectedPoint;
  int &reopenRequested;
  AreaPlace area;
  EditorHost &host;
};

// A mouse-button event of the panel (qualifiers and panel pixels): the active
// drag takes it; otherwise a press inside the area starts the area's press,
// and a press over a view button starts that button.
void curveMouseButton(EditorContext &context, int qualifiers, int x, int y);
// A mouse-move event of the panel: the active drag takes it, if any.
void curveMouseMove(EditorContext &context, int qualifiers, int x, int y);

// Undoes the last edit of the profile (forward: redoes the last undone one),
// shows the selected point and redraws. Nothing while a drag goes on or
// when there is no step; returns whether it stepped.
bool stepThroughEdits(EditorContext &context, bool forward);

// Shows the selected point in the Inset and Shift fields.
void showSelectedPoint(EditorContext &context);

}  // namespace edgewright
