// The curve editor on the open main panel: the host calls through the panel
// services, and the editor's context made of the panel run's state.
#pragma once

#include "panel/curve_editor.h"
#include "panel/main_panel.h"

namespace edgewright {

// The editor's host calls on the main panel: the desktop service's cursor
// and Escape, the area control's redraw, the Inset and Shift fields, and the
// "Info Messages" warning.
class MainPanelEditorHost : public EditorHost {
 public:
  explicit MainPanelEditorHost(MainPanelState &state) : state_(state) {}
  void getCursor(int *x, int *y) override;
  void setCursor(int x, int y) override;
  void hideCursor() override;
  void showCursor() override;
  void pressEscape() override;
  void redrawArea() override;
  void showPoint(double inset, double shift) override;
  void redrawViewButtons() override;
  void warn(const char *message) override;

 private:
  MainPanelState &state_;
};

// The context of bevelSettings, the state's curveView, curveEditor,
// selectedPoint and its panel's curve area, with the host calls of host.
EditorContext mainEditorContext(MainPanelState &state, EditorHost &host);

// Whether the panel's last mouse position lies over the curve area, and the
// area pixel there.
bool mouseOverCurveArea(const MainPanelState &state, const EditorContext &context,
                        AreaPixel *pixel);

}  // namespace edgewright
