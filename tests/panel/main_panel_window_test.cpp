// The main panel in a real window, driven with xdotool as a person would: a
// message box over the panel, the menu's item picked twice in a row, the
// Save dialog's Name field typed into at once, a typed field value followed
// by a view key, a click that inserts a point under the pointer, and the
// undo and redo keys. Skipped without an X display, Xvfb or xdotool.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/panels/fltk_panels.h"
#include "panel/curve_editor.h"
#include "panel/curve_view.h"
#include "panel/main_panel.h"
#include "panel/panel_dialogs.h"
#include "panel_fixture.h"
#include "settings/preset_library.h"
#include "support/xvfb_display.h"

namespace {

const auto *const kXvfb = ::testing::AddGlobalTestEnvironment(new ewtest::XvfbEnvironment);

// The surface of the curve area from build 416 on: the control at (267, 25)
// and its 4-pixel frame above.
constexpr int kSurfaceX = 267, kSurfaceY = 29;

// The shown top-level window with this title, or nullptr.
Fl_Window *windowTitled(const std::string &title) {
  for (Fl_Window *window = Fl::first_window(); window != nullptr; window = Fl::next_window(window))
    if (window->parent() == nullptr && window->shown() && window->label() != nullptr &&
        title == window->label())
      return window;
  return nullptr;
}

// A person's actions, one a step: each step runs in the panels' event loop
// once the one before it is done, and returns false to be tried again a
// little later (a window not yet shown). A run that takes too long closes
// every panel with Escape.
class Driver {
 public:
  using Step = std::function<bool()>;
  explicit Driver(std::vector<Step> steps) : steps_(std::move(steps)) {
    Fl::add_timeout(0.3, &tick, this);
  }
  ~Driver() { Fl::remove_timeout(&tick, this); }
  size_t done() const { return next_; }

 private:
  static void tick(void *data) {
    Driver &driver = *static_cast<Driver *>(data);
    if (driver.next_ >= driver.steps_.size()) return;
    if (++driver.ticks_ > 300) {  // 30 seconds
      ewtest::runXdotool("key Escape");
      Fl::add_timeout(0.5, &tick, data);
      return;
    }
    if (driver.steps_[driver.next_]()) ++driver.next_;
    // From now, not from when this tick was due: the events the step made
    // are handled first.
    if (driver.next_ < driver.steps_.size()) Fl::add_timeout(0.2, &tick, data);
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  int ticks_ = 0;
};

std::string at(Fl_Window *window, int x, int y) {
  return std::to_string(window->x() + x) + " " + std::to_string(window->y() + y);
}

// Moves the pointer to (x, y) of the titled window and does what follows.
Driver::Step pointerAt(const std::string &title, int x, int y, const std::string &then) {
  return [=] {
    Fl_Window *window = windowTitled(title);
    if (window == nullptr) return false;
    // Not --sync: it waits for a move, which never comes when the pointer
    // is there already.
    EXPECT_TRUE(ewtest::runXdotool("mousemove " + at(window, x, y) + " sleep 0.1 " + then));
    return true;
  };
}

Driver::Step keys(const std::string &what) {
  return [=] {
    EXPECT_TRUE(ewtest::runXdotool(what));
    return true;
  };
}

// Waits for the titled window to be on the screen a moment (so that it is
// mapped and takes input), then does what follows.
Driver::Step whenShown(const std::string &title, const std::string &then = "") {
  auto seen = std::make_shared<int>(0);
  return [=] {
    if (windowTitled(title) == nullptr || ++*seen < 3) return false;
    if (!then.empty()) {
      EXPECT_TRUE(ewtest::runXdotool(then));
    }
    return true;
  };
}

class MainPanelWindowTest : public PanelTest {
 protected:
  void SetUp() override {
    if (!ewtest::XvfbEnvironment::available()) GTEST_SKIP() << "no X display and no Xvfb";
    if (!ewtest::onPath("xdotool")) GTEST_SKIP() << "no xdotool";
    PanelTest::SetUp();
    host_.setBuildNumber(416);
    BevelSettings &s = bevelSettings;
    s.pointCount = 3;
    s.insets[1] = 0.5, s.shifts[1] = 0.25;
    s.insets[2] = 1.0, s.shifts[2] = 0.5;
    s.panelX = 20, s.panelY = 20;
    writeFileText(s.presetsFile, "");
    std::unique_ptr<ewhost::panels::PanelSession> session = ewhost::panels::makeWindowedSession();
    ASSERT_NE(session, nullptr);
    attachSession(std::move(session));
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> texts;
    for (const auto &m : host_.messages()) texts.push_back(m.line1);
    return texts;
  }
};

constexpr const char *kMain = kMainPanelTitle;

TEST_F(MainPanelWindowTest, TheMenuAnswersEveryPickAndMessagesShowInABox) {
  int dialogsSeen = 0;
  int boxesSeen = 0;
  const Driver::Step menu = pointerAt(kMain, 419, 16, "click 1");
  // The items open below the menu, "Save as Preset..." first.
  const Driver::Step saveItem = pointerAt(kMain, 440, 38, "click 1");
  Driver driver({
      whenShown(kMain),
      menu,
      saveItem,
      // The Name field takes the typing at once; Enter takes the name and
      // leaves the dialog open, its OK stores it.
      [&] {
        if (windowTitled(kSaveDialogTitle) == nullptr) return false;
        ++dialogsSeen;
        EXPECT_TRUE(ewtest::runXdotool("type --delay 20 round-over"));
        return true;
      },
      keys("key Return"),
      whenShown(kSaveDialogTitle),
      [&] {
        Fl_Window *dialog = windowTitled(kSaveDialogTitle);
        EXPECT_TRUE(ewtest::runXdotool(
            "mousemove " + at(dialog, dialog->w() - 40, dialog->h() - 15) + " sleep 0.1 click 1"));
        return true;
      },
      // The refused name's error, in a box over the panel, closed by Enter.
      [&] {
        Fl_Window *box = windowTitled("Edgewright Error");
        if (box == nullptr) return false;
        ++boxesSeen;
        Fl_Window *main = windowTitled(kMain);
        EXPECT_GT(box->x(), main->x());
        EXPECT_LT(box->x() + box->w(), main->x() + main->w());
        EXPECT_TRUE(ewtest::runXdotool("key Return"));
        return true;
      },
      // The same item again opens the dialog again.
      [&] {
        return windowTitled("Edgewright Error") == nullptr &&
               windowTitled(kSaveDialogTitle) == nullptr;
      },
      menu,
      saveItem,
      [&] {
        if (windowTitled(kSaveDialogTitle) == nullptr) return false;
        ++dialogsSeen;
        EXPECT_TRUE(ewtest::runXdotool("key Escape"));
        return true;
      },
      [&] { return windowTitled(kSaveDialogTitle) == nullptr; },
      pointerAt(kMain, 450, 200, "key Return"),
  });
  EXPECT_EQ(runMainPanel(&panelRun), 1);
  EXPECT_EQ(driver.done(), 14u);
  EXPECT_EQ(dialogsSeen, 2);
  EXPECT_EQ(boxesSeen, 1);
  EXPECT_EQ(titles(), std::vector<std::string>{"Edgewright Error"});
  ASSERT_FALSE(host_.messages().empty());
  EXPECT_EQ(host_.messages()[0].line2, kPresetNameDash);
  EXPECT_EQ(fileText(bevelSettings.presetsFile), "");
}

TEST_F(MainPanelWindowTest, ATypedValueThenAViewKeyAndAPointUnderThePointer) {
  CurveView fitted;
  int pointsBefore = 0, pointsUndone = 0;
  const int clickX = kSurfaceX + 100, clickY = kSurfaceY + 150;
  Driver driver({
      whenShown(kMain),
      // Type into Inset without Enter, then go over the area and fit the
      // view: the field's value is taken and the key reaches the area.
      pointerAt(kMain, 100, 140, "click 1"),
      keys("key End BackSpace BackSpace BackSpace BackSpace"),
      keys("type --delay 20 2"),
      pointerAt(kMain, 450, 200, "key a"),
      [&] {
        fitted = panelRun.curveView;
        pointsBefore = bevelSettings.pointCount;
        return true;
      },
      pointerAt(kMain, clickX, clickY, "click 1"),
      // Ctrl+Z takes the point out again, Ctrl+Shift+Z puts it back.
      keys("key ctrl+z"),
      [&] {
        pointsUndone = bevelSettings.pointCount;
        return true;
      },
      keys("key ctrl+shift+z"),
      pointerAt(kMain, clickX, clickY, "key Return"),
  });
  EXPECT_EQ(runMainPanel(&panelRun), 1);
  EXPECT_EQ(driver.done(), 11u);
  EXPECT_TRUE(host_.messages().empty());
  // The typed value moved the last point, and 'a' fitted the view to it.
  EXPECT_EQ(pointsBefore, 3);
  EXPECT_DOUBLE_EQ(fitted.panX, 1.0);
  EXPECT_DOUBLE_EQ(fitted.zoom, 2.0 * 425 / (1.25 * 2.0));
  // The click inserted the point at the profile position under the pointer.
  EXPECT_EQ(pointsUndone, 3);
  ASSERT_EQ(bevelSettings.pointCount, 4);
  const ProfilePoint p = areaToProfile(fitted, clickX - kSurfaceX, clickY - kSurfaceY, 425, 425);
  EXPECT_DOUBLE_EQ(bevelSettings.insets[panelRun.selectedPoint], p.x);
  EXPECT_DOUBLE_EQ(bevelSettings.shifts[panelRun.selectedPoint], p.y);
}

}  // namespace
