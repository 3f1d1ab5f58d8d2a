// The curve editor tests' stand-ins: a host that records the editor's calls
// and moves a screen cursor as a mouse would, and a fixture holding the
// records one editor works on, with the area of a host build 416 panel.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeler_panels.h"
#include "panel/curve_editor.h"
#include "panel/curve_keys.h"

namespace ewtest {

using namespace edgewright;

struct RecordingHost : EditorHost {
  int cursorX = 0, cursorY = 0;
  bool cursorHidden = false;
  int cursorMoves = 0;  // setCursor calls
  int escapes = 0;
  int areaRedraws = 0;
  int buttonRedraws = 0;
  std::vector<std::pair<double, double>> shownPoints;
  std::vector<std::string> warnings;

  void getCursor(int *x, int *y) override { *x = cursorX, *y = cursorY; }
  void setCursor(int x, int y) override { cursorX = x, cursorY = y, ++cursorMoves; }
  void hideCursor() override { cursorHidden = true; }
  void showCursor() override { cursorHidden = false; }
  void pressEscape() override { ++escapes; }
  void redrawArea() override { ++areaRedraws; }
  void showPoint(double inset, double shift) override { shownPoints.emplace_back(inset, shift); }
  void redrawViewButtons() override { ++buttonRedraws; }
  void warn(const char *message) override { warnings.emplace_back(message); }
};

// The panel's place on the screen and the area's place in the panel.
constexpr int kPanelScreenX = 100, kPanelScreenY = 50;
constexpr int kAreaControlX = 267, kAreaControlY = 25, kHostBuild = 416;
constexpr int kAreaSize = 330;
// Build 416 areas start 4 pixels below their control.
constexpr int kAreaTop = kAreaControlY + 4;

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    settings().pointCount = 2;
    settings().insets[1] = settings().shifts[1] = 0.1;
    settings().minGridPix = 25.0;
    settings().openglStep = 1;
  }

  BevelSettings &settings() { return *settings_; }
  EditorContext context() {
    return {*settings_,
            view,
            editor,
            selectedPoint,
            reopenRequested,
            {kAreaControlX, kAreaControlY, kHostBuild, kAreaSize, kAreaSize},
            host};
  }

  // Sets the profile from (inset, shift) pairs and selects the last point.
  void setProfile(const std::vector<std::pair<double, double>> &points) {
    settings().pointCount = int(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      settings().insets[i] = points[i].first;
      settings().shifts[i] = points[i].second;
    }
    selectedPoint = int(points.size()) - 1;
  }
  std::vector<std::pair<double, double>> profile() const {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < settings_->pointCount; ++i)
      points.emplace_back(settings_->insets[i], settings_->shifts[i]);
    return points;
  }

  // Mouse events at an area pixel, as the panel delivers them; each moves
  // the screen cursor there first, as a mouse does.
  void mouse(bool button, int areaX, int areaY, int qualifiers) {
    panelMouse(button, kAreaControlX + areaX, kAreaTop + areaY, qualifiers);
  }
  void panelMouse(bool button, int x, int y, int qualifiers) {
    host.cursorX = kPanelScreenX + x;
    host.cursorY = kPanelScreenY + y;
    EditorContext c = context();
    if (button)
      curveMouseButton(c, qualifiers, x, y);
    else
      curveMouseMove(c, qualifiers, x, y);
  }
  bool keyDown(int key, int areaX = kAreaSize / 2, int areaY = kAreaSize / 2, bool over = true) {
    EditorContext c = context();
    return curveKeyDown(c, key, over, {areaX, areaY});
  }
  void keyUp(int key) {
    EditorContext c = context();
    curveKeyUp(c, key);
  }
  void press(int areaX, int areaY, int qualifiers = 0) {
    mouse(true, areaX, areaY, MOUSE_DOWN | MOUSE_LEFT | qualifiers);
  }
  void move(int areaX, int areaY, int qualifiers = 0) {
    mouse(false, areaX, areaY, MOUSE_DOWN | MOUSE_LEFT | qualifiers);
  }
  void release(int areaX, int areaY) { mouse(true, areaX, areaY, MOUSE_LEFT); }
  // The area pixel showing a profile position (the view's centre is the
  // area's centre; one pixel spans 2 / zoom).
  int pixelX(double x) const {
    return int(std::lround((x - view.panX) * view.zoom / 2 + kAreaSize / 2.0));
  }
  int pixelY(double y) const {
    return int(std::lround(kAreaSize / 2.0 - (y - view.panY) * view.zoom / 2));
  }

  std::unique_ptr<BevelSettings> settings_ = std::make_unique<BevelSettings>();
  CurveView view;
  CurveEditorState editor;
  int selectedPoint = 1;
  int reopenRequested = 0;
  RecordingHost host;
};

}  // namespace ewtest
