// The main panel in process on the headless panels: its layout as numbers,
// its items and initial values, confirm, cancel, the reopen after a size
// change and a host without panels.
#include <cstring>
#include <vector>

#include "host_link/panel_services.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel/main_panel_layout.h"
#include "panel_fixture.h"
#include "host/panels/panel_script.h"
#include "settings/preset_library.h"

namespace {

using ewhost::panels::Control;
using ewhost::panels::Panel;
using ewhost::panels::PanelSession;

// Tests either build the panel with build() and read its controls, or let runMainPanel take it
// through a script or a front end of their own.
class MainPanelTest : public PanelTest {
 protected:
  // Builds the panel for a host build without opening it.
  Panel *build(int build) {
    host_.setBuildNumber(build);
    // buildMainPanel is called directly here, so the services and the build number are put into
    // panelRun before it gets that state. A failure is reported with EXPECT, since ASSERT cannot
    // be used in a function that returns a value.
    EXPECT_TRUE(lookUpPanelServices(currentRun.global, &panelRun.services));
    panelRun.hostBuild = hostBuildNumber(currentRun.global);
    EXPECT_EQ(buildMainPanel(panelRun, kMainPanelTitle, 425, 425), 1);
    return PanelSession::panelOf(panelRun.mainPanel);
  }
  void TearDown() override {
    // Some tests have destroyed their panel by now, and a finished runMainPanel leaves none, so
    // destroyMainPanel has to accept a run without a panel.
    destroyMainPanel(panelRun);
    PanelTest::TearDown();
  }
  // Reaches the headless panels' own Control through priv, for the label, items and type the tests
  // compare.
  static Control *model(LWControl *control) { return static_cast<Control *>(control->priv); }
};

struct Place {
  int x, y;
};
Place placeOf(LWControl *control) {
  return {controlInt(control, CTL_X), controlInt(control, CTL_Y)};
}

TEST_F(MainPanelTest, LayoutFollowsTheLabelWidthsTheHostReports) {
  attach("");
  for (int number : {415, 416}) {
    SCOPED_TRACE(number);
    ASSERT_NE(build(number), nullptr);
    const MainPanelControls &c = panelRun.mainControls;
    // Face Surface ends at 260; its input column F is what the others align on.
    EXPECT_EQ(placeOf(c.faceSurface).x + controlInt(c.faceSurface, CTL_W), 260);
    // This is a panel coordinate, not an offset into the control: createSurface starts at 20 and
    // has to end at this same 80.
    const int f = controlInt(c.faceSurface, CTL_HOTX);
    EXPECT_EQ(f, 80);  // the host's label of "Face Surface" is 80 pixels wide
    for (LWControl *aligned : {c.inset, c.shift, c.edges, c.bevel})
      EXPECT_EQ(controlInt(aligned, CTL_HOTX), f);
    for (LWControl *right : {c.createSurface, c.selectPolysText, c.specialText})
      EXPECT_EQ(placeOf(right).x + controlInt(right, CTL_W), f);
    for (LWControl *ending : {c.insetVar, c.bevelSurface, c.newSurfaceName})
      EXPECT_EQ(placeOf(ending).x + controlInt(ending, CTL_W), 260);

    const struct {
      LWControl *control;
      int x, y;
    } places[] = {
        {c.presetPopup, 271, 6},  {c.menuPopup, 410, 6},      {c.inset, 48, 130},
        {c.insetVar, 162, 130},   {c.shift, 48, 155},         {c.shiftVar, 162, 155},
        {c.edges, 46, 185},       {c.bevel, 48, 215},         {c.faceSurface, 7, 245},
        {c.bevelSurface, 3, 270}, {c.createSurface, 20, 295}, {c.newSurfaceName, 81, 295},
        {c.faces, 80, 325},       {c.bevels, 143, 325},       {c.esp, 80, 355},
        {c.snapToGrid, 351, 453}, {c.clearCurve, 623, 453},
    };
    // Checked for both builds with one table: these places do not depend on the build, unlike
    // those of the area and the grid label below.
    for (const auto &p : places) {
      SCOPED_TRACE(model(p.control)->label);
      EXPECT_EQ(placeOf(p.control).x, p.x);
      EXPECT_EQ(placeOf(p.control).y, p.y);
    }
    const bool newer = number >= 416;
    EXPECT_EQ(placeOf(c.curveArea).x, newer ? 267 : 255);
    // Build 415 adds its 12 pixel offset, 425 + 12 = 437. Both controls then end at 692, and the
    // surface starts at 267 in either build.
    EXPECT_EQ(placeOf(c.curveArea).y, newer ? 25 : 23);
    // The control holds the surface and the frame left of it.
    EXPECT_EQ(controlInt(c.curveArea, CTL_W), newer ? 425 : 437);
    EXPECT_EQ(placeOf(c.gridLabel).x, newer ? 254 : 262);
    EXPECT_EQ(placeOf(c.gridLabel).y, 453);
    // panelRun holds one main panel, so this one has to go before the next pass builds another.
    destroyMainPanel(panelRun);
  }
}

TEST_F(MainPanelTest, PanelIsCentredUnlessAPlaceIsStored) {
  attach("");
  // A place counts as missing when both fields are 0. A single 0 is a real coordinate, so (0, 40)
  // opens at the left edge instead of centred.
  const struct {
    int panelX, panelY, x, y;
  } cases[] = {{0, 0, 550, 300}, {0, 40, 0, 40}, {120, 0, 120, 0}, {33, 44, 33, 44}};
  for (const auto &c : cases) {
    // The place is read back without opening the panel, so it has to be in bevelSettings before
    // build() runs.
    bevelSettings.panelX = c.panelX;
    bevelSettings.panelY = c.panelY;
    ASSERT_NE(build(416), nullptr);
    EXPECT_EQ(panelInt(panelRun.services, panelRun.mainPanel, PAN_X), c.x)
        << c.panelX << "," << c.panelY;
    EXPECT_EQ(panelInt(panelRun.services, panelRun.mainPanel, PAN_Y), c.y)
        << c.panelX << "," << c.panelY;
    destroyMainPanel(panelRun);
  }
}

TEST_F(MainPanelTest, ItemsAndInitialValues) {
  attach("");
  // Empties the presets file so that A and B are the names in it.
  writeFileText(bevelSettings.presetsFile, "");
  BevelSettings record = bevelSettings;
  ASSERT_EQ(appendPreset(bevelSettings.presetsFile, "A", &record), 1);
  ASSERT_EQ(appendPreset(bevelSettings.presetsFile, "B", &record), 1);
  // Brings the name list in bevelSettings up to date with the file ahead of the build. The presets
  // were appended as A, B and are expected in the popup as B, A, below the last used entry.
  listPresets(bevelSettings.presetsFile, &bevelSettings.presetNameCount, bevelSettings.presetNames);
  setSurfaces({"Metal", "Stone"});
  copyToField(bevelSettings.faceSurface, kTextFieldSize, "Stone");
  copyToField(bevelSettings.bevelSurface, kTextFieldSize, "Glass");  // not in the scene
  bevelSettings.pointCount = 3;
  bevelSettings.insets[2] = 0.4;
  bevelSettings.shifts[2] = 0.2;
  bevelSettings.edges = 1;
  bevelSettings.esp = 1;
  // build() does not go through runMainPanel, which would select the last point, so the test
  // selects it. Inset and Shift are then expected to start at that point's 0.4 and 0.2.
  panelRun.selectedPoint = 2;
  ASSERT_NE(build(416), nullptr);
  const MainPanelControls &c = panelRun.mainControls;
  EXPECT_EQ(model(c.presetPopup)->items(), (std::vector<std::string>{kLastUsedName, "B", "A"}));
  EXPECT_EQ(controlInt(c.presetPopup, CTL_VALUE), 0);
  EXPECT_EQ(model(c.menuPopup)->items(),
            (std::vector<std::string>{"Save as Preset...", "Delete Preset...", "Preferences...",
                                      "About Edgewright..."}));
  // The source entry follows the scene's surfaces, so its index equals their number. Stone is
  // found at 1; Glass is missing and falls back to 2.
  const std::vector<std::string> surfaces{"Metal", "Stone", kSourceSurface};
  EXPECT_EQ(model(c.faceSurface)->items(), surfaces);
  EXPECT_EQ(controlInt(c.faceSurface, CTL_VALUE), 1);
  EXPECT_EQ(controlInt(c.bevelSurface, CTL_VALUE), 2);  // "<< SOURCE >>"
  EXPECT_DOUBLE_EQ(controlFloat(c.inset), 0.4);
  EXPECT_DOUBLE_EQ(controlFloat(c.shift), 0.2);
  EXPECT_EQ(controlInt(c.edges, CTL_VALUE), 1);
  EXPECT_EQ(controlInt(c.esp, CTL_VALUE), 1);
  EXPECT_EQ(controlInt(c.faces, CTL_VALUE), 1);
  EXPECT_EQ(controlInt(c.bevels, CTL_VALUE), 0);
  EXPECT_EQ(model(panelRun.mainControls.curveArea)->type, ewhost::panels::ControlType::kOpenGL);
  // The view was fitted to the profile: (0, 0) to (0.4, 0.2).
  EXPECT_DOUBLE_EQ(panelRun.curveView.panX, 0.2);
  EXPECT_DOUBLE_EQ(panelRun.curveView.panY, 0.1);
  // The area is square and the profile is wider than it is tall, so the width decides: 850 / 0.5 =
  // 1700.
  EXPECT_DOUBLE_EQ(panelRun.curveView.zoom, 2.0 * 425 / (1.25 * 0.4));
}

// The selection is made by the run itself and outlasts a cancel. With 5 points it is point 4, and
// selectedInset has to hold that point's inset, 0.4.
TEST_F(MainPanelTest, SelectedPointStartsAtTheLastPoint) {
  for (int points : {2, 5}) {
    attach("cancel");
    bevelSettings.pointCount = points;
    for (int i = 0; i < points; ++i) bevelSettings.insets[i] = bevelSettings.shifts[i] = i * 0.1;
    EXPECT_EQ(runMainPanel(&panelRun), 0);
    EXPECT_EQ(panelRun.selectedPoint, points - 1);
    EXPECT_DOUBLE_EQ(bevelSettings.selectedInset, (points - 1) * 0.1);
  }
}

TEST_F(MainPanelTest, ConfirmStoresThePanelValuesAsTheLastUsedRecord) {
  // The scene needs its surface before the script can choose item 0. The script leaves the bevel
  // surface alone, so that one is expected to stay on the source entry.
  setSurfaces({"Metal"});
  // More than one control is labelled +/-; #2 takes the second, and its 0.5 has to turn up in
  // shiftVar.
  attach(
      "choose Edges 1\nchoose Bevel 1\nchoose \"Face Surface\" 0\nset \"+/-#2\" 0.5\n"
      "button Bevels\nbutton ESP\nok");
  EXPECT_EQ(runMainPanel(&panelRun), 1);
  EXPECT_EQ(bevelSettings.edges, 1);
  EXPECT_EQ(bevelSettings.soloBevel, 1);
  EXPECT_STREQ(bevelSettings.faceSurface, "Metal");
  EXPECT_STREQ(bevelSettings.bevelSurface, kSourceSurface);
  EXPECT_DOUBLE_EQ(bevelSettings.shiftVar, 0.5);
  EXPECT_EQ(bevelSettings.selectBevels, 1);
  EXPECT_EQ(bevelSettings.esp, 1);
  // Zeroed, so the values checked below must come from the file and not from what is still in
  // memory.
  BevelSettings stored{};
  ASSERT_EQ(loadPreset(bevelSettings.lastUsedFile, kLastUsedName, &stored), 1);
  EXPECT_EQ(stored.edges, 1);
  EXPECT_EQ(stored.soloBevel, 1);
  EXPECT_STREQ(stored.faceSurface, "Metal");
  EXPECT_DOUBLE_EQ(stored.shiftVar, 0.5);
  EXPECT_EQ(stored.esp, 1);
  // The panel is gone.
  EXPECT_EQ(panelRun.mainPanel, nullptr);
  EXPECT_TRUE(host_.messages().empty());
  // The place was kept and the preferences written.
  EXPECT_NE(fileText(bevelSettings.prefsFile).find("PAN_X_POSITION 550\nPAN_Y_POSITION 300\n"),
            std::string::npos);
}

TEST_F(MainPanelTest, CancelChangesNoFileAndKeepsTheProfileInMemory) {
  // Copied before the third point is added, so the stored record differs from memory in its
  // profile as well as in what the script chooses. A write on cancel would show when the file is
  // compared.
  BevelSettings previous = bevelSettings;
  previous.edges = 0;
  ASSERT_EQ(replacePreset(bevelSettings.lastUsedFile, kLastUsedName, &previous), 1);
  const std::string before = fileText(bevelSettings.lastUsedFile);
  bevelSettings.pointCount = 3;
  bevelSettings.insets[2] = 0.7;
  bevelSettings.shifts[2] = 0.3;
  attach("choose Edges 1\ncancel");
  EXPECT_EQ(runMainPanel(&panelRun), 0);
  EXPECT_EQ(fileText(bevelSettings.lastUsedFile), before);
  EXPECT_EQ(bevelSettings.pointCount, 3);
  EXPECT_DOUBLE_EQ(bevelSettings.insets[2], 0.7);
  EXPECT_EQ(bevelSettings.edges, 0);  // read back only when confirmed
  EXPECT_EQ(panelRun.mainPanel, nullptr);
}

// A front end that answers the first open as a size button does (the editor
// one size bigger, the panel moved by the user, closed by Escape) and records
// the panel it is shown the second time.
class ResizingFrontEnd : public ewhost::panels::HeadlessFrontEnd {
 public:
  ResizingFrontEnd() : HeadlessFrontEnd(ewhost::panels::HeadlessOptions{}) {}
  // Both opens return 0, as a cancelled panel does; it is reopenRequested that makes runMainPanel
  // build and open a second panel.
  int open(Panel &panel, int) override {
    ++opens;
    if (opens == 1) {
      panel.x = 123;
      panel.y = 45;
      panel.placed = true;
      bevelSettings.openglStep = 2;
      // The size button's request, in the panel run's state.
      static_cast<MainPanelState *>(panel.userData)->reopenRequested = 1;
      return 0;
    }
    // Copied into plain numbers while the panel is open, because the test reads them after the run
    // has destroyed it.
    secondX = panel.screenX();
    secondY = panel.screenY();
    const MainPanelState &state = *static_cast<MainPanelState *>(panel.userData);
    areaWidth = static_cast<Control *>(state.mainControls.curveArea->priv)->width;
    return 0;
  }
  int opens = 0, secondX = 0, secondY = 0, areaWidth = 0;
};

TEST_F(MainPanelTest, ReopenAfterASizeChangeKeepsTheProfileAndThePlace) {
  auto frontEnd = std::make_unique<ResizingFrontEnd>();
  // The session takes over the front end on the next line. This pointer reads the recorded values
  // afterwards and is good for as long as the session lives.
  ResizingFrontEnd *resizing = frontEnd.get();
  attachSession(std::make_unique<PanelSession>(std::move(frontEnd)));
  bevelSettings.pointCount = 3;
  bevelSettings.insets[2] = 0.5;
  bevelSettings.shifts[2] = 0.25;
  EXPECT_EQ(runMainPanel(&panelRun), 0);
  EXPECT_EQ(resizing->opens, 2);
  EXPECT_EQ(resizing->secondX, 123);
  EXPECT_EQ(resizing->secondY, 45);
  EXPECT_EQ(resizing->areaWidth, 600);
  EXPECT_EQ(bevelSettings.pointCount, 3);
  EXPECT_DOUBLE_EQ(bevelSettings.insets[2], 0.5);
  EXPECT_EQ(panelRun.selectedPoint, 2);
  // The new step and the place the user moved the panel to are written although the run ends with
  // 0.
  EXPECT_NE(fileText(bevelSettings.prefsFile)
                .find("OPENGL_STEP 2\nPAN_X_POSITION 123\nPAN_Y_POSITION 45\n"),
            std::string::npos);
  // The first panel was destroyed before the second was built.
  EXPECT_TRUE(session_->panels().empty());
}

// Nothing is attached here, so the host has no panel services to offer. The result is the same 0
// as for a cancel; the missing messages and untouched files show that the run stopped before doing
// anything.
TEST_F(MainPanelTest, WithoutPanelServicesTheRunReturnsZeroQuietly) {
  const std::string prefs = fileText(bevelSettings.prefsFile);
  EXPECT_EQ(runMainPanel(&panelRun), 0);
  EXPECT_TRUE(host_.messages().empty());
  EXPECT_EQ(fileText(bevelSettings.prefsFile), prefs);
  EXPECT_FALSE(std::filesystem::exists(bevelSettings.lastUsedFile));
}

}  // namespace
