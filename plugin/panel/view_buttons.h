// The five view buttons on the row above the curve area: their places and
// hit areas, their looks, and their handling from press to release.
#pragma once

#include "panel/curve_editor.h"

namespace edgewright {

constexpr int kViewButtonTop = 10;
constexpr int kViewButtonHeight = 19;

// The button's left edge and width in panel pixels, for an area W wide.
int viewButtonLeft(ViewButton button, int areaWidth);
int viewButtonWidth(ViewButton button);
// Whether (x, y) lies strictly inside the button's rectangle.
bool overViewButton(ViewButton button, int areaWidth, int x, int y);
// The first button hit in the order Zoom, Pan, Fit, Smaller, Bigger, or -1.
int viewButtonAt(int areaWidth, int x, int y);

enum class ButtonLook { kNormal, kPressed, kDisabled };
// Smaller shows disabled at the smallest size and Bigger at the largest.
ButtonLook viewButtonLook(const CurveEditorState &editor, ViewButton button, int openglStep);

// A press over the button: it becomes the active drag.
void pressViewButton(EditorContext &context, ViewButton button);
// An event while the button is the active drag.
void viewButtonEvent(EditorContext &context, ViewButton button, int qualifiers, int x, int y);

// The largest editor size step.
constexpr int kLargestEditorStep = 3;

}  // namespace edgewright
