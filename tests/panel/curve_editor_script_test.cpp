// The curve editor end to end: the main panel run in process on the headless
// panels, driven by scripts of mouse and key events, with the drawing checked
// on the panel's picture.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "panel/curve_editor.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel_fixture.h"
#include "host/panels/panel_picture.h"
#include "host/panels/panel_script.h"
#include "settings/preset_library.h"

namespace {

using ewhost::panels::HeadlessFrontEnd;
using ewhost::panels::Image;

// The area control of a build 416 host, and the area's pixels inside it.
constexpr int kAreaX = 267, kAreaY = 25, kAreaTop = kAreaY + 4;
constexpr int kSize = 425;  // editor size step 1
// The profile (0, 0), (0.5, 0.25), (1, 0.5) fitted: zoom 2 * 425 / 1.25.
constexpr double kZoom = 680.0, kPanX = 0.5, kPanY = 0.25;

class CurveEditorScriptTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    host_.setBuildNumber(416);
    setProfile();
  }
  static void setProfile() {
    BevelSettings &s = bevelSettings;
    s.pointCount = 3;
    s.insets[1] = 0.5, s.shifts[1] = 0.25;
    s.insets[2] = 1.0, s.shifts[2] = 0.5;
  }
  // The panel pixel over which the mouse points at a profile position.
  static std::string at(double x, double y) {
    const int px = int(std::lround(kSize / 2.0 + (x - kPanX) * kZoom / 2));
    const int py = int(std::lround(kSize / 2.0 - (y - kPanY) * kZoom / 2));
    return std::to_string(kAreaX + px) + " " + std::to_string(kAreaTop + py);
  }
  // The profile position under a panel pixel of the fitted view.
  static double insetUnder(int panelX) { return (2.0 * (panelX - kAreaX) - kSize) / kZoom + kPanX; }
  static double shiftUnder(int panelY) {
    return (kSize - 2.0 * (panelY - kAreaTop)) / kZoom + kPanY;
  }
  int run(const std::string &script, const std::string &snapshot = "") {
    attach(script, snapshot);
    return runMainPanel(&panelRun);
  }
  HeadlessFrontEnd &frontEnd() { return static_cast<HeadlessFrontEnd &>(session_->frontEnd()); }
};

TEST_F(CurveEditorScriptTest, ADraggedPointIsKeptWhenThePanelIsConfirmed) {
  ASSERT_EQ(run("press " + at(0.5, 0.25) + "\nmove 514 208\nrelease 514 208\nok\n"), 1);
  EXPECT_EQ(bevelSettings.pointCount, 3);
  EXPECT_DOUBLE_EQ(bevelSettings.insets[1], insetUnder(514));
  EXPECT_DOUBLE_EQ(bevelSettings.shifts[1], shiftUnder(208));
  EXPECT_EQ(panelRun.selectedPoint, 1);
  EXPECT_EQ(bevelSettings.insets[2], 1.0);
}

TEST_F(CurveEditorScriptTest, InsertThenDeleteWithBothButtons) {
  // A click beside the second segment inserts there; both buttons over the
  // new point take it out again, and the one before it becomes selected.
  ASSERT_EQ(run("press " + at(0.75, 0.4) + "\nrelease " + at(0.75, 0.4) + "\n" + "press " +
                at(0.75, 0.4) + " secondary\nrelease " + at(0.75, 0.4) + "\nok\n"),
            1);
  EXPECT_EQ(bevelSettings.pointCount, 3);
  EXPECT_EQ(panelRun.selectedPoint, 1);
  EXPECT_EQ(bevelSettings.insets[2], 1.0);

  setProfile();
  ASSERT_EQ(run("press " + at(0.75, 0.4) + "\nrelease " + at(0.75, 0.4) + "\nok\n"), 1);
  EXPECT_EQ(bevelSettings.pointCount, 4);
  EXPECT_EQ(panelRun.selectedPoint, 2);
  EXPECT_NEAR(bevelSettings.insets[2], 0.75, 2.0 / kZoom);
  EXPECT_NEAR(bevelSettings.shifts[2], 0.4, 2.0 / kZoom);
}

// The profile's edits of a panel run, one undo step each: an insert (with
// its drag), a drag, a delete, a typed value, a cleared curve and a loaded
// preset; a view key between them is not an edit.
TEST_F(CurveEditorScriptTest, UndoAndRedoStepThroughMixedEdits) {
  BevelSettings two = bevelSettings;
  two.pointCount = 2;
  two.insets[1] = 0.2, two.shifts[1] = 0.1;
  ASSERT_EQ(appendPreset(bevelSettings.presetsFile, "Two", &two), 1);
  const std::vector<std::string> edits = {
      "press " + at(0.75, 0.4) + "\nrelease " + at(0.75, 0.4) + "\n",
      "press " + at(0.5, 0.25) + "\nmove " + at(0.45, 0.3) + "\nrelease " + at(0.45, 0.3) + "\n",
      "press " + at(0.75, 0.4) + " secondary\nrelease " + at(0.75, 0.4) + "\n",
      "set Inset 0.3\n",
      "button \"Clear Curve\"\nkeydown a\nkeyup a\n",
      "choose @271,6 1\n",
  };
  const std::string undo = "keydown ctrl\nkeydown z\nkeyup z\nkeyup ctrl\n";
  const std::string redoShiftZ =
      "keydown ctrl\nkeydown shift\nkeydown z\nkeyup z\nkeyup shift\nkeyup ctrl\n";
  const std::string redoY = "keydown ctrl\nkeydown y\nkeyup y\nkeyup ctrl\n";
  auto profileAfter = [&](const std::string &script) {
    setProfile();
    EXPECT_EQ(run(script + "ok\n"), 1);
    std::string text = std::to_string(panelRun.selectedPoint) + ":";
    for (int i = 0; i < bevelSettings.pointCount; ++i)
      text += " " + std::to_string(bevelSettings.insets[i]) + "," +
              std::to_string(bevelSettings.shifts[i]);
    return text;
  };
  std::vector<std::string> states;  // after the first k edits
  std::string prefix;
  states.push_back(profileAfter(""));
  for (const std::string &edit : edits) states.push_back(profileAfter(prefix += edit));
  for (size_t k = 1; k < states.size(); ++k) ASSERT_NE(states[k], states[k - 1]) << k;

  const size_t n = edits.size();
  std::string undos;
  for (size_t back = 0; back <= n; ++back, undos += undo) {
    SCOPED_TRACE("undone " + std::to_string(back));
    EXPECT_EQ(profileAfter(prefix + undos), states[n - back]);
  }
  // One more undo than there are edits changes nothing; redo comes back.
  undos += undo;
  std::string redos;
  for (size_t forward = 0; forward <= n; ++forward, redos += forward % 2 ? redoShiftZ : redoY) {
    SCOPED_TRACE("redone " + std::to_string(forward));
    EXPECT_EQ(profileAfter(prefix + undos + redos), states[forward]);
  }
  // A new edit after an undo drops the steps forward.
  EXPECT_EQ(profileAfter(prefix + undo + "set Shift 0.7\n" + redoY),
            profileAfter(prefix + undo + "set Shift 0.7\n"));
}

// At least a hundred steps are kept.
TEST_F(CurveEditorScriptTest, UndoKeepsOverAHundredSteps) {
  std::string script;
  for (int i = 1; i <= 130; ++i) script += "set Inset " + std::to_string(i) + "\n";
  for (int i = 0; i < 100; ++i) script += "keydown ctrl\nkeydown z\nkeyup z\nkeyup ctrl\n";
  ASSERT_EQ(run(script + "ok\n"), 1);
  EXPECT_EQ(bevelSettings.insets[panelRun.selectedPoint], 30.0);
}

TEST_F(CurveEditorScriptTest, ZoomKeysStopAtTheirLimits) {
  std::string script = "move " + at(0.5, 0.25) + "\n";
  for (int i = 0; i < 20; ++i) script += "keydown <\nkeyup <\n";
  ASSERT_EQ(run(script + "ok\n"), 1);
  EXPECT_EQ(panelRun.curveView.zoom, 2 * 25.0 / 9999999.0);
  script = "move " + at(0.5, 0.25) + "\n";
  for (int i = 0; i < 20; ++i) script += "keydown >\nkeyup >\n";
  ASSERT_EQ(run(script + "ok\n"), 1);
  EXPECT_EQ(panelRun.curveView.zoom, 2 * 25.0 / 1e-8);
}

TEST_F(CurveEditorScriptTest, EdgeScrollingPutsTheMouseBackButNotThePen) {
  for (int tablet : {0, 1}) {
    SCOPED_TRACE(tablet);
    setProfile();
    bevelSettings.useTablet = tablet;
    const int beyond = kAreaX + kSize + 20;
    ASSERT_EQ(run("press " + at(1.0, 0.5) + "\nmove " + std::to_string(beyond) + " 150\nok\n"), 1);
    EXPECT_DOUBLE_EQ(panelRun.curveView.panX, kPanX + 2.0 * 20 / kZoom);
    int x = 0, y = 0;
    frontEnd().getCursor(&x, &y);
    EXPECT_EQ(x, bevelSettings.panelX + (tablet ? beyond : kAreaX + kSize));
    EXPECT_EQ(y, bevelSettings.panelY + 150);
  }
}

TEST_F(CurveEditorScriptTest, SizeButtonsAtTheEndsLeaveThePanelOpen) {
  // Smaller at step 0 (area 330) and Bigger at step 3 (800): the panel stays
  // open and the script's confirm reaches it.
  struct Case {
    int step, x;
  } cases[] = {{0, 330 + 245 + 6}, {3, 800 + 256 + 6}};
  for (const Case &c : cases) {
    bevelSettings.openglStep = c.step;
    const std::string button = std::to_string(c.x) + " 20";
    ASSERT_EQ(run("press " + button + "\nrelease " + button + "\nok\n"), 1) << c.step;
    EXPECT_EQ(bevelSettings.openglStep, c.step);
    EXPECT_EQ(panelRun.reopenRequested, 0);
  }
}

TEST_F(CurveEditorScriptTest, BiggerReopensThePanelAtTheNewSizeWithTheProfile) {
  const std::string bigger = std::to_string(kSize + 256 + 6) + " 20";
  ASSERT_EQ(run("press " + at(0.5, 0.25) + "\nrelease " + at(0.5, 0.25) + "\n" + "press " + bigger +
                "\nrelease " + bigger + "\nok\n"),
            1);
  EXPECT_EQ(bevelSettings.openglStep, 2);
  EXPECT_EQ(panelRun.areaWidth, 600);
  EXPECT_EQ(panelRun.areaHeight, 600);
  EXPECT_EQ(bevelSettings.pointCount, 3);
  EXPECT_EQ(bevelSettings.insets[1], 0.5);
  EXPECT_EQ(panelRun.selectedPoint, 1);
  // The new panel's view is fitted to its size.
  EXPECT_DOUBLE_EQ(panelRun.curveView.zoom, 2.0 * 600 / 1.25);
}

TEST_F(CurveEditorScriptTest, ThePanelPictureShowsThePointsInTheirColours) {
  const std::string picture = folder_ + "/panel.png";
  ASSERT_EQ(run("press " + at(0.5, 0.25) + "\nrelease " + at(0.5, 0.25) + "\nsnapshot " + picture +
                "\nok\n"),
            1);
  Image image;
  std::string error;
  ASSERT_TRUE(ewhost::panels::readPng(picture, &image, &error)) << error;
  // The area's surface sits where the editor maps the mouse to it.
  auto colourAt = [&](double x, double y) {
    const int column = int(std::floor(kSize / 2.0 + (x - kPanX) * kZoom / 2));
    const int row = kSize - 1 - int(std::floor(kSize / 2.0 + (y - kPanY) * kZoom / 2));
    const uint8_t *p = image.pixel(kAreaX + column, kAreaTop + row);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  EXPECT_EQ(colourAt(0.0, 0.0), "255,0,0");
  EXPECT_EQ(colourAt(1.0, 0.5), "51,51,255");
  EXPECT_EQ(colourAt(0.5, 0.25), "255,255,128");
}

// In either host build a click inserts the point under the pointer: the
// picture shows the new, selected point there, and the view buttons above
// the area stay uncovered.
TEST_F(CurveEditorScriptTest, APointIsInsertedUnderThePointerInEitherHostBuild) {
  for (const int build : {415, 416}) {
    SCOPED_TRACE(build);
    setProfile();
    host_.setBuildNumber(build);
    const std::string picture = folder_ + "/panel.png";
    const std::string pointer = at(0.75, 0.4);
    ASSERT_EQ(run("press " + pointer + "\nrelease " + pointer + "\nsnapshot " + picture + "\nok\n"),
              1);
    ASSERT_EQ(bevelSettings.pointCount, 4);
    Image image;
    std::string error;
    ASSERT_TRUE(ewhost::panels::readPng(picture, &image, &error)) << error;
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(pointer.c_str(), "%d %d", &x, &y), 2);
    const uint8_t *p = image.pixel(x, y);
    EXPECT_EQ(std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]),
              "255,255,128");
    // The Fit button's lowest shaded row, bluer than it is red.
    const uint8_t *fit = image.pixel(kSize + 182 + 9, 27);
    EXPECT_EQ(fit[2], fit[0] + 15);
  }
}

}  // namespace
