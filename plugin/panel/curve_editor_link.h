// The curve editor on the open main panel: the host calls through the panel
// services, and the editor's context made of the module-wide records.
#pragma once

#include "panel/curve_editor.h"

namespace edgewright {

// The editor's host calls on the main panel: the desktop service's cursor
// and Escape, the area control's redraw, the Inset and Shift fields, and the
// "Info Messages" warning.
class MainPanelEditorHost : public EditorHost {
 public:
  void getCursor(int *x, int *y) override;
  void setCursor(int x, int y) override;
  void hideCursor() override;
  void showCursor() override;
  void pressEscape() override;
  void redrawArea() override;
  void showPoint(double inset, double shift) override;
  void redrawViewButtons() override;
  void warn(const char *message) override;
};

// The context of bevelSettings, curveView, curveEditor, selectedPoint and the
// main panel's curve area, with the host calls of host.
EditorContext mainEditorContext(EditorHost &host);

// Whether the panel's last mouse position lies over the curve area, and the
// area pixel there.
bool mouseOverCurveArea(const EditorContext &context, AreaPixel *pixel);

}  // namespace edgewright
