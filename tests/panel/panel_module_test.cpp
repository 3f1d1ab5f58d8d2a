// The main panel through the real module: a panel-mode run of the command
// that is confirmed bevels with the panel's values and stores them; one that
// is cancelled changes neither the mesh nor any file; presets saved from the
// menu load in a later run; a surface name made in the panel is created.
#include "host/module_loader.h"
#include "panel_fixture.h"

namespace {

class PanelModuleTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    std::string error;
    module_ = ewhost::LoadedModule::load(EW_MODULE_DIR "/" EW_MODULE_NAME, &error);
    ASSERT_NE(module_, nullptr) << error;
    lastUsed_ = folder_ + "/Quillbrook/EWLastUsed.cfg";
  }
  void TearDown() override {
    PanelTest::TearDown();
    module_.reset();
  }
  // Two selected quads sharing an edge.
  void addTouchingQuads() {
    auto &object = host_.object();
    std::vector<LWPntID> p;
    for (double x : {0.0, 1.0, 2.0})
      for (double y : {0.0, 1.0}) p.push_back(object.addPoint({x, y, 0}));
    object.setPolygonSelected(object.addPolygon({p[0], p[2], p[3], p[1]}, "Default"), true);
    object.setPolygonSelected(object.addPolygon({p[2], p[4], p[5], p[3]}, "Default"), true);
  }
  // Runs the command in panel mode with the script; the polygons it added.
  size_t runPanel(const std::string &script) {
    attach(script);
    EXPECT_EQ(host_.runCommand(*module_, ""), 0);
    ewhost::panels::detachPanels(host_);
    EXPECT_TRUE(host_.messages().empty());
    return host_.journal().addedPolygons.size();
  }

  std::unique_ptr<ewhost::LoadedModule> module_;
  std::string lastUsed_;
};

TEST_F(PanelModuleTest, ConfirmedPanelBevelsWithItsValuesAndStoresThem) {
  addTouchingQuads();
  // Group: six outline sides and two faces.
  EXPECT_EQ(runPanel("ok"), 8u);
  EXPECT_NE(fileText(lastUsed_).find("SOLOBEVEL 0\n"), std::string::npos);
  // Solo on the result's two new faces: four sides each and two faces.
  EXPECT_EQ(runPanel("choose Bevel 1\nok"), 10u);
  EXPECT_NE(fileText(lastUsed_).find("SOLOBEVEL 1\n"), std::string::npos);
  // The next run's panel opens on the stored values.
  EXPECT_EQ(runPanel("ok"), 10u);
}

TEST_F(PanelModuleTest, CancelledPanelChangesNothing) {
  addTouchingQuads();
  ASSERT_EQ(runPanel("choose Bevel 1\nok"), 10u);
  const std::string stored = fileText(lastUsed_);
  const size_t polygons = host_.object().polygonCount();
  EXPECT_EQ(runPanel("choose Bevel 0\nchoose Edges 1\ncancel"), 0u);
  EXPECT_EQ(host_.object().polygonCount(), polygons);
  EXPECT_EQ(fileText(lastUsed_), stored);
  EXPECT_EQ(host_.journal().edits.size(), 1u);
}

TEST_F(PanelModuleTest, APresetSavedFromTheMenuLoadsInALaterRun) {
  addTouchingQuads();
  // Saved with "Solo" chosen; the run itself is cancelled.
  EXPECT_EQ(runPanel("choose Bevel 1\nchoose @410,6 0\nset Name: Apart\nok\ncancel"), 0u);
  const std::string library = fileText(folder_ + "/Quillbrook/EWPresets.cfg");
  EXPECT_NE(library.find("NAME Apart\n"), std::string::npos) << library;
  EXPECT_NE(library.find("SOLOBEVEL 1\n"), std::string::npos) << library;
  // The next run opens on "Group" (nothing was confirmed); the preset's item
  // brings "Solo" back: four sides and a face for each quad.
  EXPECT_EQ(runPanel("choose @271,6 1\nok"), 10u);
  EXPECT_NE(fileText(lastUsed_).find("SOLOBEVEL 1\n"), std::string::npos);
  // Deleted from the menu, it is gone from the library.
  EXPECT_EQ(runPanel("choose @410,6 1\nchoose Preset: 0\nbutton Delete\nok\ncancel"), 0u);
  EXPECT_EQ(fileText(folder_ + "/Quillbrook/EWPresets.cfg").find("NAME Apart"), std::string::npos);
}

TEST_F(PanelModuleTest, ASurfaceNameMadeInThePanelIsCreatedForTheFaces) {
  addTouchingQuads();
  EXPECT_EQ(runPanel("set @81,295 Chrome\nbutton \"Create >>\"\nchoose \"Face Surface\" 1\nok"),
            8u);
  EXPECT_NE(fileText(lastUsed_).find("FACEPOLYSURF Chrome\n"), std::string::npos);
  bool created = false;
  for (const auto &call : host_.surfaceCreates()) created = created || call.surfaceName == "Chrome";
  EXPECT_TRUE(created);
}

}  // namespace
