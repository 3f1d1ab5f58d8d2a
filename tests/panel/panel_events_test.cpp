// The main panel's events end to end on the headless panels: the preset
// pop-up, the Save, Delete, preferences and about panels of the menu, the
// surface names, the drags and view buttons, and the panel's pictures.
#include <cstdio>
#include <cstring>

#include "panel/curve_editor.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel/panel_dialogs.h"
#include "panel/panel_images.h"
#include "panel_fixture.h"
#include "host/panels/panel_picture.h"
#include "recording_front_end.h"
#include "settings/preset_library.h"

namespace {

using ewtest::RecordingFrontEnd;

// The same text names a control in a script line and as a key of the front end's recorded maps, so
// one constant serves both the driving and the checking of a control.
constexpr const char *kPresetPopup = "@271,6";
constexpr const char *kMenu = "@410,6";
constexpr const char *kNewName = "@81,295";

// Tests prepare bevelSettings and the files, play a script with run(), then look at bevelSettings,
// the front end's records, the files and the host's messages. A test may call run() several times:
// settings, files and messages carry over from one run to the next, while recorded_ is replaced.
class PanelEventsTest : public PanelTest {
 protected:
  // The base set-up goes first, since the lines after it use host_ and the presets file's path.
  // The library starts as an existing, empty file.
  void SetUp() override {
    PanelTest::SetUp();
    // The pixel positions in the drag and picture tests are worked out for this build's layout,
    // where the curve surface begins 4 pixels below its control, at y = 29.
    host_.setBuildNumber(416);
    writeFileText(bevelSettings.presetsFile, "");
  }
  // Runs the main panel playing script; the front end is kept for a look.
  int run(const std::string &script, const std::string &snapshot = "") {
    ewhost::panels::HeadlessOptions options;
    options.script = script;
    options.snapshotPath = snapshot;
    options.screen = {1600, 1000};
    auto frontEnd = std::make_unique<RecordingFrontEnd>(options);
    // The raw pointer has to be taken before the move below hands the front end to the session.
    // From then on the session owns it, so records of one run must be checked before the next
    // run() replaces the session.
    recorded_ = frontEnd.get();
    attachSession(std::make_unique<ewhost::panels::PanelSession>(std::move(frontEnd)));
    // A script that confirms the main panel with its last "ok" gives 1, which is why the tests
    // compare the result with 1 before they look at anything else.
    return runMainPanel(&panelRun);
  }
  // Stores a library preset: the current settings with a few changes.
  void storePreset(const char *name, int edges = 0, const char *face = kSourceSurface) {
    // Works on a copy, so the panel still opens with the old edges and face surface, and a changed
    // value after a run must have come from loading the preset.
    BevelSettings record = bevelSettings;
    record.edges = edges;
    copyToField(record.faceSurface, kTextFieldSize, face);
    // Appends at the end of the library, and the preset lists run from the last record to the
    // first: after storing A and then B, item 1 of the pop-up is B. A failed ASSERT here leaves
    // this helper but not the calling test.
    ASSERT_EQ(appendPreset(bevelSettings.presetsFile, name, &record), 1);
  }
  // Gives "title: text" for all messages since the test began, not just the last run's, so callers
  // that loop compare against an earlier count.
  std::vector<std::string> warnings() const {
    std::vector<std::string> texts;
    for (const auto &m : host_.messages()) texts.push_back(m.line1 + ": " + m.line2);
    return texts;
  }
  // Steps on by one character after a hit, so overlapping hits count too: "aa" is found twice in
  // "aaa". Callers end the part with a newline, so that "NAME A" does not also match a longer name
  // starting with A.
  static size_t occurrences(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // Not owned; null until the first run().
  RecordingFrontEnd *recorded_ = nullptr;
};

TEST_F(PanelEventsTest, ItemZeroReloadsTheLastConfirmedValues) {
  BevelSettings confirmed = bevelSettings;
  confirmed.edges = 1;
  confirmed.shiftVar = 0.25;
  confirmed.pointCount = 3;
  // The fitted view is centred on the profile, which runs from inset 0 to this 0.4, hence the panX
  // of 0.2 expected at the end.
  confirmed.insets[2] = 0.4, confirmed.shifts[2] = 0.3;
  // Goes to the last-used file alone; bevelSettings keeps its own values, so the ones expected
  // below can only have been read back from that file.
  ASSERT_EQ(replacePreset(bevelSettings.lastUsedFile, kLastUsedName, &confirmed), 1);
  // The panel's edits are undone by choosing "<< LAST USED >>".
  ASSERT_EQ(run("choose Edges 0\nset \"+/-#2\" 0.9\nbutton \"Clear Curve\"\n"
                "choose " +
                std::string(kPresetPopup) + " 0\nok"),
            1);
  EXPECT_EQ(bevelSettings.edges, 1);
  EXPECT_DOUBLE_EQ(bevelSettings.shiftVar, 0.25);
  EXPECT_EQ(bevelSettings.pointCount, 3);
  EXPECT_DOUBLE_EQ(bevelSettings.insets[2], 0.4);
  // The selected point stays where the cleared curve left it.
  EXPECT_EQ(panelRun.selectedPoint, 1);
  // The index of the selected point is kept, but its field values are taken from the loaded
  // record: point 1 now shows the confirmed profile's shift.
  EXPECT_DOUBLE_EQ(bevelSettings.selectedShift, confirmed.shifts[1]);
  // The view was fitted to the loaded profile.
  EXPECT_DOUBLE_EQ(panelRun.curveView.panX, 0.2);
}

TEST_F(PanelEventsTest, APresetsMissingFaceSurfaceIsAddedAndSelected) {
  setSurfaces({"Metal"});
  storePreset("Chromed", 0, "Chrome");
  ASSERT_EQ(run("choose " + std::string(kPresetPopup) + " 1\nok"), 1);
  // Both pop-ups show the scene's names in table order with "<< SOURCE >>" behind them, so the
  // index of that last item equals surfaceNameCount and grows with each added name.
  const std::vector<std::string> surfaces{"Metal", "Chrome", kSourceSurface};
  EXPECT_EQ(recorded_->mainItemsAtClose["Face Surface"], surfaces);
  EXPECT_EQ(recorded_->mainItemsAtClose["Bevel Surface"], surfaces);
  EXPECT_EQ(recorded_->mainValuesAtClose["Face Surface"], 1);
  // Still "<< SOURCE >>": it was item 1 behind "Metal" and moved to 2 when "Chrome" was put before
  // it.
  EXPECT_EQ(recorded_->mainValuesAtClose["Bevel Surface"], 2);
  EXPECT_STREQ(bevelSettings.faceSurface, "Chrome");
  EXPECT_STREQ(bevelSettings.bevelSurface, kSourceSurface);
  // Loading it again finds the name instead of adding it twice.
  ASSERT_EQ(run("choose " + std::string(kPresetPopup) + " 1\nok"), 1);
  // "Metal" and "Chrome"; "<< SOURCE >>" is an item of the pop-ups but is not counted in the
  // table.
  EXPECT_EQ(bevelSettings.surfaceNameCount, 2);
}

// A preset whose bevel surface the scene lacks adds that name before
// "<< SOURCE >>"; a face pop-up on "<< SOURCE >>" goes on showing it, and the
// confirmed panel stores it as such.
TEST_F(PanelEventsTest, APresetsMissingBevelSurfaceLeavesTheFaceOnSource) {
  setSurfaces({"Metal"});
  BevelSettings record = bevelSettings;
  copyToField(record.faceSurface, kTextFieldSize, kSourceSurface);
  copyToField(record.bevelSurface, kTextFieldSize, "Trim");
  ASSERT_EQ(appendPreset(bevelSettings.presetsFile, "Trimmed", &record), 1);
  ASSERT_EQ(run("choose " + std::string(kPresetPopup) + " 1\nok"), 1);
  EXPECT_EQ(recorded_->mainItemsAtClose["Face Surface"],
            (std::vector<std::string>{"Metal", "Trim", kSourceSurface}));
  // Before the load, item 1 was "<< SOURCE >>"; after it, item 1 is "Trim". Had the face pop-up
  // kept its old index 1, confirming would have stored "Trim" as the face surface.
  EXPECT_EQ(recorded_->mainValuesAtClose["Face Surface"], 2);
  EXPECT_EQ(recorded_->mainValuesAtClose["Bevel Surface"], 1);
  EXPECT_STREQ(bevelSettings.faceSurface, kSourceSurface);
  EXPECT_STREQ(bevelSettings.bevelSurface, "Trim");
}

TEST_F(PanelEventsTest, SavingUnderAnExistingNameReplacesTheRecord) {
  storePreset("A");
  storePreset("B");
  // The first "ok" closes the Save dialog and the second confirms the main panel.
  ASSERT_EQ(run("choose Edges 1\nchoose " + std::string(kMenu) + " 0\nset Name: A\nok\nok"), 1);
  const std::string library = fileText(bevelSettings.presetsFile);
  EXPECT_EQ(occurrences(library, "NAME A\n"), 1u);
  // Replacing drops the old record and writes the new one at the end, so the file order A, B
  // becomes B, A.
  EXPECT_LT(library.find("NAME B\n"), library.find("NAME A\n"));
  // The search starts at A's record, which is the last one, so a value in B's record cannot
  // satisfy it.
  EXPECT_NE(library.find("EDGES 1\nSELFACES", library.find("NAME A\n")), std::string::npos);
  // The saved preset becomes the shown item. As the newest record it stands at 1, right behind the
  // last-used item.
  EXPECT_EQ(recorded_->mainValuesAtClose[kPresetPopup], 1);
  EXPECT_EQ(recorded_->mainItemsAtClose[kPresetPopup],
            (std::vector<std::string>{kLastUsedName, "A", "B"}));
  // The dialog listed the library, the last one first, and sat centred
  // over the main panel.
  const ewtest::OpenedPanel *dialog = recorded_->find(kSaveDialogTitle);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->items.at("Current:"), (std::vector<std::string>{"B", "A"}));
  // The two halves are rounded down separately, and the check has to round the same way: widths of
  // 700 and 301 give 350 - 150 = 200, whereas (700 - 301) / 2 would give 199.
  EXPECT_EQ(dialog->x, dialog->mainX + dialog->mainWidth / 2 - dialog->width / 2);
  EXPECT_EQ(dialog->y, dialog->mainY + dialog->mainHeight / 2 - dialog->height / 2);
}

TEST_F(PanelEventsTest, PickingACurrentPresetFillsTheNameAndCancelStoresNothing) {
  storePreset("Wide");
  const std::string before = fileText(bevelSettings.presetsFile);
  // The main panel is still confirmed here, so Edges 1 does reach the settings; the dialog's
  // cancel is what keeps it out of the library.
  ASSERT_EQ(
      run("choose Edges 1\nchoose " + std::string(kMenu) + " 0\nchoose Current: 0\ncancel\nok"), 1);
  EXPECT_EQ(fileText(bevelSettings.presetsFile), before);
  // Picked and confirmed: the record of that name now holds the panel's values.
  ASSERT_EQ(run("choose Edges 1\nchoose " + std::string(kMenu) + " 0\nchoose Current: 0\nok\nok"),
            1);
  const std::string library = fileText(bevelSettings.presetsFile);
  EXPECT_EQ(occurrences(library, "NAME Wide\n"), 1u);
  // A search of the whole file is enough, as the library holds a single record.
  EXPECT_NE(library.find("EDGES 1\n"), std::string::npos) << library;
}

// A name that no argument text could name again is refused with an error
// that says why, before the library is touched.
TEST_F(PanelEventsTest, TheSaveDialogRefusesNamesAndKeepsTheLibrary) {
  storePreset("A");
  const std::string before = fileText(bevelSettings.presetsFile);
  // The inner quotes belong to the script, which needs them to keep spaces within one value; the
  // name itself is what stands between them.
  const struct {
    const char *name;
    const char *why;
  } rows[] = {
      {"", kPresetNameEmpty},
      {"\"<< LAST USED >>\"", kPresetNameLastUsed},
      {"round-over", kPresetNameDash},
      {"\"wide \"", kPresetNameTrailingSpace},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // For the empty name no "set" line is played, so the Name field is confirmed just as the
    // dialog opened it.
    const std::string typed =
        row.name[0] != '\0' ? std::string("set Name: ") + row.name + "\n" : "";
    const size_t shown = warnings().size();
    // The dialog closes on its "ok" even when the name is refused, so the second "ok" goes to the
    // main panel.
    ASSERT_EQ(run("choose " + std::string(kMenu) + " 0\n" + typed + "ok\nok"), 1);
    EXPECT_EQ(fileText(bevelSettings.presetsFile), before);
    ASSERT_EQ(warnings().size(), shown + 1);
    EXPECT_EQ(warnings().back(), std::string(kErrorTitle) + ": " + row.why);
    // A refused name leaves the pop-up on the last-used item, where an accepted one would have
    // been selected.
    EXPECT_EQ(recorded_->mainValuesAtClose[kPresetPopup], 0);
  }
  // A name with a space inside, or at its start, is one an argument can give.
  ASSERT_EQ(run("choose " + std::string(kMenu) + " 0\nset Name: \" soft edge\"\nok\nok"), 1);
  // Two spaces follow NAME: the first separates the keyword from the value, the second is the
  // name's own.
  EXPECT_NE(fileText(bevelSettings.presetsFile).find("NAME  soft edge\n"), std::string::npos);
}

// Every pick of the menu opens its panel, also a pick of the item it shows:
// "Save as Preset..." in a fresh panel, and twice in a row.
TEST_F(PanelEventsTest, EveryMenuPickOpensItsPanel) {
  const std::string save = "choose " + std::string(kMenu) + " 0\ncancel\n";
  ASSERT_EQ(run(save + save + "choose " + std::string(kMenu) + " 3\nok\n" + save + "ok\n"), 1);
  std::vector<std::string> titles;
  for (const ewtest::OpenedPanel &seen : recorded_->opened) titles.push_back(seen.title);
  // The records run in opening order and start with the main panel itself. Three plays of the save
  // text and one About pick make the other four.
  EXPECT_EQ(titles, (std::vector<std::string>{kMainPanelTitle, kSaveDialogTitle, kSaveDialogTitle,
                                              kAboutTitle, kSaveDialogTitle}));
}

TEST_F(PanelEventsTest, DeletingFromTheList) {
  storePreset("A");
  storePreset("B");
  storePreset("C");
  // The list shows C, B, A; B goes. A second press finds no line selected.
  ASSERT_EQ(run("choose " + std::string(kMenu) +
                " 1\nchoose Preset: 1\nbutton Delete\nbutton Delete\n"
                "ok\nok"),
            1);
  const std::string library = fileText(bevelSettings.presetsFile);
  EXPECT_EQ(library.find("NAME B\n"), std::string::npos);
  EXPECT_NE(library.find("NAME A\n"), std::string::npos);
  EXPECT_NE(library.find("NAME C\n"), std::string::npos);
  EXPECT_EQ(recorded_->mainItemsAtClose[kPresetPopup],
            (std::vector<std::string>{kLastUsedName, "C", "A"}));
  const ewtest::OpenedPanel *dialog = recorded_->find(kDeleteDialogTitle);
  ASSERT_NE(dialog, nullptr);
  // B is still here although it was deleted, because the recorded items are those the dialog
  // opened with.
  EXPECT_EQ(dialog->items.at("Preset:"), (std::vector<std::string>{"C", "B", "A"}));
  // Pressing Delete with no line selected does nothing and says nothing.
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(PanelEventsTest, AnEmptyLibraryListsNothing) {
  ASSERT_EQ(run("choose " + std::string(kMenu) + " 0\ncancel\nchoose " + std::string(kMenu) +
                " 1\nbutton Delete\nok\nok"),
            1);
  EXPECT_TRUE(recorded_->find(kSaveDialogTitle)->items.at("Current:").empty());
  EXPECT_TRUE(recorded_->find(kDeleteDialogTitle)->items.at("Preset:").empty());
  // The last-used item does not come from the library, so it remains when there are no presets.
  EXPECT_EQ(recorded_->mainItemsAtClose[kPresetPopup], (std::vector<std::string>{kLastUsedName}));
  EXPECT_EQ(fileText(bevelSettings.presetsFile), "");
}

TEST_F(PanelEventsTest, PreferencesShowTheNearestGridItemAndStoreOnConfirm) {
  // 30 is chosen to fall between the items of the grid-size pop-up, so that the value shown and
  // the value stored differ.
  writeFileText(bevelSettings.prefsFile, "MINGRIDPIX 30\nUSETABLET 0\n");
  setupFileLocations(&bevelSettings);
  ASSERT_DOUBLE_EQ(bevelSettings.minGridPix, 30.0);
  const std::string library = folder_ + "/other.cfg";
  {
    BevelSettings record = bevelSettings;
    ASSERT_EQ(appendPreset(library.c_str(), "Elsewhere", &record), 1);
  }
  // Lists the current library, so "Elsewhere", which is only in the other file, can appear later
  // through nothing but the switch of libraries.
  listPresets(bevelSettings.presetsFile, &bevelSettings.presetNameCount, bevelSettings.presetNames);

  // Cancel changes nothing.
  const std::string presetsFile = bevelSettings.presetsFile;
  // All three preferences are changed before the cancel, so a single one stored too early would
  // show in the checks below.
  ASSERT_EQ(run("choose " + std::string(kMenu) +
                " 2\nchoose \"Minimum Grid Size\" 4\n"
                "choose \"Mouse Mode\" 1\nset \"Preset Library\" " +
                library + "\ncancel\nok"),
            1);
  const ewtest::OpenedPanel *prefs = recorded_->find(kPreferencesTitle);
  ASSERT_NE(prefs, nullptr);
  // The script went on to choose item 4; 2 is what the panel opened with, since these values are
  // recorded at opening.
  EXPECT_EQ(prefs->values.at("Minimum Grid Size"), 2);  // "25"
  EXPECT_EQ(prefs->items.at("Preset Library"), std::vector<std::string>{presetsFile});
  EXPECT_EQ(bevelSettings.presetsFile, presetsFile);
  EXPECT_DOUBLE_EQ(bevelSettings.minGridPix, 30.0);
  EXPECT_EQ(bevelSettings.useTablet, 0);

  // Confirming without a change writes 25; a new library is listed at once.
  ASSERT_EQ(run("choose " + std::string(kMenu) + " 2\nok\nok"), 1);
  // Opening and confirming is enough to turn 30 into 25, because the item shown is what gets
  // stored.
  EXPECT_DOUBLE_EQ(bevelSettings.minGridPix, 25.0);
  EXPECT_NE(fileText(bevelSettings.prefsFile).find("MINGRIDPIX 25.000000\n"), std::string::npos);
  ASSERT_EQ(run("choose " + std::string(kMenu) +
                " 2\nchoose \"Mouse Mode\" 1\nset \"Preset Library\" " + library + "\nok\nok"),
            1);
  EXPECT_EQ(bevelSettings.presetsFile, library);
  EXPECT_EQ(bevelSettings.useTablet, 1);
  // Taken when the main panel closed, in the same run that changed the preference: the pop-up was
  // refilled without reopening the panel.
  EXPECT_EQ(recorded_->mainItemsAtClose[kPresetPopup],
            (std::vector<std::string>{kLastUsedName, "Elsewhere"}));
  EXPECT_NE(fileText(bevelSettings.prefsFile).find("PRESETSFILE " + library + "\n"),
            std::string::npos);
}

TEST_F(PanelEventsTest, TheAboutPanelShowsItsLines) {
  ASSERT_EQ(run("choose " + std::string(kMenu) + " 3\nok\nok"), 1);
  const ewtest::OpenedPanel *about = recorded_->find(kAboutTitle);
  ASSERT_NE(about, nullptr);
  // The list's label is the key here, its trailing space included.
  const std::vector<std::string> &lines = about->items.at("Edgewright1.5 ");
  ASSERT_EQ(lines.size(), 33u);
  for (const std::string &line : lines) EXPECT_LE(line.size(), 41u) << line;
  // At least the size asked for.
  EXPECT_GE(about->width, 265);
  EXPECT_GE(about->height, 300);
}

TEST_F(PanelEventsTest, ANewNameKeepsSourceShownAndComesBeforeIt) {
  setSurfaces({"Metal"});
  ASSERT_EQ(run("choose \"Bevel Surface\" 0\nset " + std::string(kNewName) +
                " Chrome\nbutton \"Create >>\"\nok"),
            1);
  const std::vector<std::string> surfaces{"Metal", "Chrome", kSourceSurface};
  EXPECT_EQ(recorded_->mainItemsAtClose["Face Surface"], surfaces);
  // The face started on "<< SOURCE >>" at 1 and follows it to 2, while the bevel's "Metal" at 0
  // lies before the inserted name and keeps its index.
  EXPECT_EQ(recorded_->mainValuesAtClose["Face Surface"], 2);
  EXPECT_EQ(recorded_->mainValuesAtClose["Bevel Surface"], 0);
  // A name that was accepted is cleared from the field; a refused one stays there to be corrected.
  EXPECT_EQ(recorded_->mainItemsAtClose[kNewName], std::vector<std::string>{""});
  EXPECT_STREQ(bevelSettings.faceSurface, kSourceSurface);
  EXPECT_STREQ(bevelSettings.bevelSurface, "Metal");
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(PanelEventsTest, RefusedSurfaceNamesWarnAndStayTyped) {
  setSurfaces({"Metal"});
  const struct {
    const char *typed;
    const char *warning;
  } cases[] = {{kSourceSurface, "Surface name already exists."},
               {"Metal", "Surface name already exists."},
               {"", "Cannot create a surface with no name."}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t before = host_.messages().size();
    // The quotes let the script set a name with spaces, and also an empty one.
    ASSERT_EQ(
        run("set " + std::string(kNewName) + " \"" + c.typed + "\"\nbutton \"Create >>\"\nok"), 1);
    EXPECT_EQ(bevelSettings.surfaceNameCount, 1);
    ASSERT_EQ(host_.messages().size(), before + 1);
    EXPECT_EQ(host_.messages().back().line1, kWarningTitle);
    EXPECT_EQ(host_.messages().back().line2, c.warning);
    EXPECT_EQ(recorded_->mainItemsAtClose[kNewName], std::vector<std::string>{c.typed});
  }
}

TEST_F(PanelEventsTest, AFullSurfaceTableRefusesANewNameAndLosesNone) {
  // Fills the table to its last slot, from "S0" to "S254".
  for (int i = 0; i < kMaxTableEntries; ++i)
    std::snprintf(bevelSettings.surfaceNames[i], kTextFieldSize, "S%d", i);
  bevelSettings.surfaceNameCount = kMaxTableEntries;
  // This name is none of the table's, so loading the preset asks for one more entry than fits.
  storePreset("Odd", 0, "Unheard");
  ASSERT_EQ(run("set " + std::string(kNewName) + " Extra\nbutton \"Create >>\"\nchoose " +
                std::string(kPresetPopup) + " 1\nok"),
            1);
  EXPECT_EQ(bevelSettings.surfaceNameCount, kMaxTableEntries);
  EXPECT_STREQ(bevelSettings.surfaceNames[kMaxTableEntries - 1], "S254");
  ASSERT_EQ(host_.messages().size(), 2u);
  EXPECT_EQ(host_.messages()[0].line1, kWarningTitle);
  // The first message answers the Create button, the second the preset load, and the latter names
  // the surface that could not be added.
  EXPECT_NE(host_.messages()[1].line2.find("Unheard"), std::string::npos);
  EXPECT_EQ(recorded_->mainItemsAtClose[kNewName], std::vector<std::string>{"Extra"});
  // One past the last name is "<< SOURCE >>", so the face falls back to it when the preset's
  // surface cannot be added.
  EXPECT_EQ(recorded_->mainValuesAtClose["Face Surface"], kMaxTableEntries);
}

TEST_F(PanelEventsTest, FieldsSnapAndClearEditTheProfile) {
  bevelSettings.pointCount = 3;
  bevelSettings.insets[1] = 0.5, bevelSettings.shifts[1] = 0.25;
  bevelSettings.insets[2] = 1.0, bevelSettings.shifts[2] = 0.5;
  ASSERT_EQ(run("set Inset 0.75\nset Shift 0.125\nbutton \"Snap to Grid\"\nok"), 1);
  // The fields act on the selected point, which is the last one when the panel opens; the middle
  // point is left alone.
  EXPECT_DOUBLE_EQ(bevelSettings.insets[2], 0.75);
  EXPECT_DOUBLE_EQ(bevelSettings.shifts[2], 0.125);
  EXPECT_EQ(bevelSettings.snapToGrid, 1);
  ASSERT_EQ(run("button \"Clear Curve\"\nok"), 1);
  EXPECT_EQ(bevelSettings.pointCount, 2);
  // Clearing keeps the first and last points. The last moves down from index 2 to 1, so this is
  // the 0.75 typed in the earlier run and not the middle point's 0.5.
  EXPECT_DOUBLE_EQ(bevelSettings.insets[1], 0.75);
  EXPECT_EQ(panelRun.selectedPoint, 1);
}

// The zoom is 2 * 425 / (1.25 * 0.1) = 6800, and half of it is the pixels per unit: 0.05 * 3400 =
// 170. From the centre at 212.5 that puts the point near 382 across and 42 down the surface, whose
// y runs downwards while shifts run up.
TEST_F(PanelEventsTest, ADragEndingOutsideThePanelEndsOnTheRelease) {
  // The last point (0.1, 0.1) of the default profile, fitted in a 425 area
  // at (267, 25): the view's centre (0.05, 0.05), zoom 6800, so 170 pixels
  // right of and above the centre.
  const int x = 267 + 382, y = 25 + 4 + 42;
  ASSERT_EQ(run("press " + std::to_string(x) + " " + std::to_string(y) +
                "\nmove -40 900\nrelease -40 900\npress 100 600\nrelease 100 600\nok"),
            1);
  EXPECT_EQ(panelRun.curveEditor.dragHandler, DragHandler::kNone);
  // The release at x = -40 lies 307 pixels left of the surface, so the inset lands near 0.05 -
  // 519.5 / 3400 = -0.10. A negative value shows the drag followed the pointer beyond the panel's
  // edge.
  EXPECT_LT(bevelSettings.insets[1], 0.0);
  EXPECT_EQ(bevelSettings.pointCount, 2);  // the later press outside added nothing
}

TEST_F(PanelEventsTest, APressBetweenTwoViewButtonsDoesNothing) {
  // Zoom ends at W + 237, Smaller starts at W + 245.
  const CurveView before = [] {
    CurveView view;
    // The view the panel is expected to open with for this profile and a 425-pixel area, worked
    // out before the run so that it can be compared unchanged afterwards.
    fitView(bevelSettings, &view, 425, 425);
    return view;
  }();
  // With W = 425 the gap runs from 662 to 670, and 666 is its middle. The move that follows would
  // pan or zoom if the press had started a drag.
  ASSERT_EQ(run("press 666 20\nmove 700 60\nrelease 700 60\nok"), 1);
  EXPECT_EQ(panelRun.curveEditor.dragHandler, DragHandler::kNone);
  for (int state : panelRun.curveEditor.buttonState) EXPECT_EQ(state, 0);
  EXPECT_EQ(panelRun.curveView.zoom, before.zoom);
  EXPECT_EQ(panelRun.curveView.panX, before.panX);
  // The size step is what Smaller and Bigger change, so neither of them took the press.
  EXPECT_EQ(bevelSettings.openglStep, 1);
  EXPECT_EQ(recorded_->opened.size(), 1u);
}

// ---- Pictures ----

std::string rgbAt(const ewhost::panels::Image &image, int x, int y) {
  // The channels come back as text such as "173,173,188", so a failed comparison prints numbers
  // for all three at once.
  const uint8_t *p = image.pixel(x, y);
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}
std::string rgb(int r, int g, int b) {
  return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

TEST_F(PanelEventsTest, ThePanelPictureShowsTheButtonsInTheirLooks) {
  // The smallest editor: Smaller disabled; Fit held down while the picture is taken.
  bevelSettings.openglStep = 0;
  // The curve area's width at size step 0; the view buttons are placed from it. Step 1 has 425.
  const int w = 330;
  const std::string picture = folder_ + "/panel.png";
  const int fit = w + 182, pan = w + 200, smaller = w + 245, bigger = w + 256;
  // The snapshot stands between press and release, so the picture catches Fit while it is held;
  // fit + 9 is the middle of a 19-wide button.
  ASSERT_EQ(run("press " + std::to_string(fit + 9) + " 20\nsnapshot " + picture + "\nrelease " +
                std::to_string(fit + 9) + " 20\nok"),
            1);
  ewhost::panels::Image image;
  std::string error;
  ASSERT_TRUE(ewhost::panels::readPng(picture, &image, &error)) << error;
  // The shading changes by 3 a line, so the first, a middle and the last sampled line show both
  // its start and its slope. Pressed Fit brightens downwards, from 83 to 110 in red, while normal
  // Pan darkens, from 173 to 146.
  for (int k : {0, 4, 9}) {
    SCOPED_TRACE(k);
    const int y = 11 + k;
    // Columns past every glyph: 17 of the 19-wide buttons, 10 of the 12-wide.
    EXPECT_EQ(rgbAt(image, fit + 17, y), rgb(83 + 3 * k, 83 + 3 * k, 98 + 3 * k));     // pressed
    EXPECT_EQ(rgbAt(image, pan + 17, y), rgb(173 - 3 * k, 188 - 3 * k, 173 - 3 * k));  // normal
    const int v = 180 - 3 * k;
    // Smaller is disabled because step 0 is the smallest size. At k = 9, v is 153 and the colour
    // 170,170,153.
    EXPECT_EQ(rgbAt(image, smaller + 10, y), rgb(v + 17, v + 17, v));  // disabled
    const int b = 210 - 3 * k;
    // Bigger can still be used at step 0 and has its normal look: 179,210,163 on the first line,
    // 152,183,136 at k = 9.
    EXPECT_EQ(rgbAt(image, bigger + 10, y), rgb(b - 31, b, b - 47));
  }
  // The glyphs: the Smaller bar in grey, the Bigger cross in black, the
  // pressed Fit frame highlighted; the background box around the shading.
  EXPECT_EQ(rgbAt(image, smaller + 3, 19), rgb(120, 120, 120));
  EXPECT_EQ(rgbAt(image, bigger + 5, 19), rgb(0, 0, 0));
  EXPECT_EQ(rgbAt(image, fit + 3, 13), rgb(255, 208, 64));
  // This is the button's own leftmost column, which belongs to the box and not to the shading.
  EXPECT_EQ(rgbAt(image, smaller, 12), rgb(192, 192, 192));
  // The logo and the left cap.
  const std::vector<uint8_t> logo = logoPixels();
  for (const auto &[x, y] : {std::pair{0, 0}, std::pair{30, 40}, std::pair{120, 25}}) {
    // The logo's pixels are stored row by row with three bytes each, and the panel draws them from
    // (25, 10).
    const uint8_t *p = logo.data() + (y * kLogoWidth + x) * 3;
    EXPECT_EQ(rgbAt(image, 25 + x, 10 + y), rgb(p[0], p[1], p[2]));
  }
  EXPECT_EQ(rgbAt(image, 266 + 2, 11), rgb(188, 188, 188));
}

TEST_F(PanelEventsTest, ReleasedButtonsReturnToTheirNormalLook) {
  const std::string picture = folder_ + "/panel.png";
  // The editor is at its default step here, so the button is placed from a width of 425.
  const int fit = 425 + 182;
  ASSERT_EQ(run("press " + std::to_string(fit + 9) + " 20\nrelease " + std::to_string(fit + 9) +
                " 20\nsnapshot " + picture + "\nok"),
            1);
  ewhost::panels::Image image;
  std::string error;
  ASSERT_TRUE(ewhost::panels::readPng(picture, &image, &error)) << error;
  // The first shading line of an unpressed Fit; held down, it would read 83,83,98.
  EXPECT_EQ(rgbAt(image, fit + 17, 11), rgb(173, 173, 188));
  // The same glyph pixel that is 255,208,64 while the button is held.
  EXPECT_EQ(rgbAt(image, fit + 3, 3 + 10), rgb(0, 0, 0));
  EXPECT_EQ(panelRun.curveEditor.buttonState[kFitButton], 0);
}

}  // namespace
