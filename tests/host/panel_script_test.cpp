// Tests of the host's panels through the headless front end: a client builds
// its panel through the panel services as a module does, and scripts play the
// user's part.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/panels/bitmap_font.h"
#include "host/host.h"
#include "panel_client.h"
#include "host/panels/panel_picture.h"
#include "host/panels/panels.h"

namespace ewhost::panels {
namespace {

using ewtest::ClientEvent;
using ewtest::PanelClient;

// Scripts stand in for the user here, and the tests compare what open() returns with the events
// the client recorded, the session's diagnostics and the pictures saved. In the fixture, build()
// makes a session for the script, attaches it to the host and lets the client build its panel;
// open() then plays the script. A test that plays several scripts destroys the panel and resets
// the client between them, because build() replaces the session. The raster test at the end needs
// no script and makes its own session.
constexpr int kMainFlags = PANF_BLOCKING | PANF_CANCEL | PANF_MOUSETRAP;

// Holds one host, one session and one client per test. The client's panel lives in the session, so
// it must be destroyed before the session is replaced or goes away.
class PanelScriptTest : public ::testing::Test {
 protected:
  // Builds the client's panel on a headless session playing the script.
  void build(const std::string &script, const std::string &snapshotAtClose = "") {
    HeadlessOptions options;
    options.script = script;
    options.snapshotPath = snapshotAtClose;
    // The centring and display metrics tests count on this screen size.
    options.screen = {1600, 1000};
    session_ = makeHeadlessSession(options);
    // The session has to be attached before the client builds, since the client finds the panel
    // services through the host.
    attachPanels(host_, *session_);
    CurrentHostScope scope(host_);
    ASSERT_TRUE(client_.build(Host::globalFunc()));
  }
  // Returns what open() gives: 1 when the panel was confirmed, 0 when it was cancelled. Tests that
  // must change something between building and opening call build() and open() themselves.
  int run(const std::string &script, int flags = kMainFlags) {
    build(script);
    return client_.open(flags);
  }
  // Runs before the members are destroyed, so the panel is released while its session still
  // exists. It does no harm after a test's own destroy(), which leaves null pointers.
  void TearDown() override { client_.destroy(); }

  std::vector<ClientEvent> eventsOf(const std::string &kind) const {
    std::vector<ClientEvent> found;
    for (const ClientEvent &event : client_.events)
      if (event.kind == kind) found.push_back(event);
    return found;
  }
  // The cast holds because build() gets its session from makeHeadlessSession(); before build()
  // there is no session to ask.
  HeadlessFrontEnd &frontEnd() { return static_cast<HeadlessFrontEnd &>(session_->frontEnd()); }
  static std::string tempPath(const std::string &name) { return ::testing::TempDir() + name; }

  // Members are destroyed in reverse order, so the session goes before the host it is attached to.
  Host host_;
  std::unique_ptr<PanelSession> session_;
  PanelClient client_;
};

TEST_F(PanelScriptTest, ServicesAreOfferedOnlyOnceAttached) {
  CurrentHostScope scope(host_);
  EXPECT_EQ(Host::globalFunc()(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT), nullptr);
  build("ok");
  // build() enters and leaves a scope of its own, so the host is made current again for the
  // lookups that follow.
  CurrentHostScope again(host_);
  EXPECT_NE(Host::globalFunc()(LWRASTERFUNCS_GLOBAL, GFUSE_TRANSIENT), nullptr);
  EXPECT_NE(Host::globalFunc()(LWDESKTOPFUNCS_GLOBAL, GFUSE_TRANSIENT), nullptr);
  // The host's own services stay.
  EXPECT_NE(Host::globalFunc()(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT), nullptr);
  // Detaching only ends the lookup by name. The session lives on, and TearDown() still destroys
  // the panel through the functions the client already holds.
  detachPanels(host_);
  EXPECT_EQ(Host::globalFunc()(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT), nullptr);
}

TEST_F(PanelScriptTest, MouseEventsCarryQualifiersAndPanelPixels) {
  const int result =
      run("# a drag with Ctrl, a free move, a two-button press with Alt\n"
          "press 100 50 ctrl\n"
          "move 110 60 ctrl shift\n"
          "release 120 70\n"
          "move 5 6\n"
          "press 30 40 secondary alt\n"
          "release 31 41\n"
          "press 7 8 secondary-only\n"
          "release 7 8\n"
          "ok\n");
  EXPECT_EQ(result, 1);
  struct Expected {
    const char *kind;
    int qualifiers, x, y;
  };
  // A release loses MOUSE_DOWN but still names its button, and modifiers count only for the line
  // that gives them: the release at (120, 70) has no Ctrl. "secondary" adds the right button to
  // the left one, while "secondary-only" stands for the right button alone.
  const Expected expected[] = {
      {"button", MOUSE_DOWN | MOUSE_LEFT | IQ_CTRL, 100, 50},
      {"move", MOUSE_DOWN | MOUSE_LEFT | IQ_CTRL | IQ_SHIFT, 110, 60},
      {"button", MOUSE_LEFT, 120, 70},
      {"move", 0, 5, 6},
      {"button", MOUSE_DOWN | MOUSE_LEFT | MOUSE_RIGHT | IQ_ALT, 30, 40},
      {"button", MOUSE_LEFT | MOUSE_RIGHT, 31, 41},
      {"button", MOUSE_DOWN | MOUSE_RIGHT, 7, 8},
      {"button", MOUSE_RIGHT, 7, 8},
  };
  // This check stops the test on a mismatch, because the loop indexes both lists by the same
  // number.
  ASSERT_EQ(client_.events.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ClientEvent &event = client_.events[i];
    EXPECT_EQ(event.kind, expected[i].kind);
    EXPECT_EQ(event.qualifiers, expected[i].qualifiers);
    EXPECT_EQ(event.x, expected[i].x);
    EXPECT_EQ(event.y, expected[i].y);
    EXPECT_EQ(event.tagX, expected[i].x);
    EXPECT_EQ(event.tagY, expected[i].y);
  }
}

TEST_F(PanelScriptTest, KeysArriveWithTheirCodes) {
  EXPECT_EQ(run("keydown left\nkeydown right\nkeydown up\nkeydown down\nkeydown shift\n"
                "keyup shift\nkeydown ctrl\nkeydown a\nkeydown ,\nkeyup <\nkeydown 0x41\n"
                "keydown enter\nkeydown z\n"),
            1);
  // A single character stands for its own code and a number is taken as the code itself, so 0x41
  // arrives as 'A', distinct from 'a'.
  const std::vector<std::pair<std::string, int>> expected = {
      {"keydown", LWDK_LEFT}, {"keydown", LWDK_RIGHT}, {"keydown", LWDK_UP},
      {"keydown", LWDK_DOWN}, {"keydown", LWDK_SHIFT}, {"keyup", LWDK_SHIFT},
      {"keydown", LWDK_CTRL}, {"keydown", 'a'},        {"keydown", ','},
      {"keyup", '<'},         {"keydown", 'A'}};
  // Enter confirmed the panel without reaching the callbacks; "z" was never played.
  ASSERT_EQ(client_.events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(client_.events[i].kind, expected[i].first) << i;
    EXPECT_EQ(client_.events[i].code, expected[i].second) << i;
  }
  // Enter is the twelfth of thirteen lines, so exactly one is left unplayed.
  EXPECT_EQ(frontEnd().linesLeft(), 1u);
}

// The mouse and key lines are still valid without PANF_MOUSETRAP: the script runs on to "ok" and
// gives 1. Only the control's own event is recorded.
TEST_F(PanelScriptTest, WithoutMouseTrapTheCallbacksGetNoMouseOrKeys) {
  EXPECT_EQ(
      run("press 10 10\nrelease 10 10\nkeydown a\nbutton Apply\nok\n", PANF_BLOCKING | PANF_CANCEL),
      1);
  ASSERT_EQ(client_.events.size(), 1u);
  EXPECT_EQ(client_.events[0].control, "Apply");
}

// The "#2" picks the second control with that label, and "@271,6" finds the unlabelled pop-up by
// its place.
TEST_F(PanelScriptTest, ScriptedControlChangesFireTheirEventsWithTheNewValue) {
  ASSERT_EQ(run("set Name \"two words\"\n"
                "set Number 2.5\n"
                "set \"+/-#2\" -3\n"
                "choose Mode 1\n"
                "choose @271,6 2\n"
                "choose List 1\n"
                "set File /tmp/x.cfg\n"
                "button Apply\n"
                "button Toggle\n"
                "set Toggle 0\n"
                "ok\n"),
            1);
  // A plain button has no state to show and reads "0". Pressing Toggle turns it from 0 to 1, and
  // the "set" line after it turns it back, with an event for each.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Name", "two words"}, {"Number", "2.5"}, {"+/-", "-3"},          {"Mode", "1"},
      {"popup", "2"},        {"List", "1"},     {"File", "/tmp/x.cfg"}, {"Apply", "0"},
      {"Toggle", "1"},       {"Toggle", "0"}};
  const auto events = eventsOf("control");
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].control, expected[i].first) << i;
    EXPECT_EQ(events[i].value, expected[i].second) << i;
  }
}

TEST_F(PanelScriptTest, HowTheScriptEndsGivesOpenItsResult) {
  const struct {
    const char *script;
    int result;
  } cases[] = {
      {"ok\n", 1},
      {"cancel\n", 0},
      {"escape\n", 0},
      {"keydown escape\n", 0},
      {"keydown return\n", 1},
      {"", 0},
      {"# only a comment\n\n", 0},
      {"button Escape!\nok\n", 0},  // the desktop's Escape, pressed from a control event
  };
  // A script that runs out without an ending line cancels the panel, yet that is no error: the
  // diagnostics stay empty.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    // The old panel must go before run() replaces its session, and the fresh client drops the
    // events of the case before.
    client_.destroy();
    client_ = PanelClient();
    EXPECT_EQ(run(c.script), c.result);
    EXPECT_TRUE(session_->diagnostics().empty());
  }
}

TEST_F(PanelScriptTest, ABadLineIsReportedAndCancelsThePanel) {
  // Each script fails on its first line for another reason, such as an unknown control, a choice
  // past the two modes, a missing coordinate or an unclosed quote. The "ok" after it would give 1
  // if playing went on, so the 0 shows that it stopped.
  const char *bad[] = {"set Nobody 1\nok\n", "choose Mode 2\nok\n", "set Number abc\nok\n",
                       "press 10\nok\n",     "jump\nok\n",          "choose Apply 0\nok\n",
                       "set \"Name 1\nok\n", "keydown nokey\nok\n", "press 1 1 meta\nok\n"};
  for (const char *script : bad) {
    SCOPED_TRACE(script);
    client_.destroy();
    client_ = PanelClient();
    EXPECT_EQ(run(script), 0);
    ASSERT_EQ(session_->diagnostics().size(), 1u);
    // rfind() with position 0 can match only at the start, so this checks that the message begins
    // with the line number.
    EXPECT_EQ(session_->diagnostics()[0].rfind("panel script line 1: ", 0), 0u)
        << session_->diagnostics()[0];
    EXPECT_TRUE(eventsOf("control").empty());
    EXPECT_TRUE(session_->scriptFailed());
    EXPECT_FALSE(session_->snapshotFailed());
  }
  // A picture that cannot be written ends the panel as cancelled too, also
  // after a confirm.
  for (const char *script : {"snapshot /nonexistent/panel.png\nok\n", "ok\n"}) {
    SCOPED_TRACE(script);
    client_.destroy();
    client_ = PanelClient();
    // With the plain "ok" script only the picture taken at closing can fail, which shows that it
    // overrides the confirm.
    build(script, "/nonexistent/at_close.png");
    EXPECT_EQ(client_.open(kMainFlags), 0);
    EXPECT_TRUE(session_->snapshotFailed());
    EXPECT_FALSE(session_->scriptFailed());
  }
}

TEST_F(PanelScriptTest, ADialogFromACallbackReadsTheSameScriptAndReturnsToThePanel) {
  // The first "ok" ends the dialog and the second the panel: the dialog takes the lines after
  // "button Dialog" until it closes, and the panel goes on from there.
  EXPECT_EQ(run("button Dialog\nset Field inner\nok\nset Name outer\nok\n"), 1);
  EXPECT_EQ(client_.dialogResult, 1);
  EXPECT_EQ(client_.dialogField, "inner");
  const auto events = eventsOf("control");
  // The dialog's field has no callback, so only the change of Name is recorded.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].value, "outer");

  // The desktop's Escape ends the innermost panel only.
  client_.destroy();
  client_ = PanelClient();
  build("button Dialog\nbutton Quit\nset Name after\nok\n");
  // The flag is read when the Dialog button fires, so it has to be set before open(), which is why
  // run() is not used here.
  client_.dialogAfterEscape = true;
  EXPECT_EQ(client_.open(kMainFlags), 1);
  EXPECT_EQ(client_.dialogResult, 0);
  // The one event is the change of Name after the dialog, proof that the panel outlived the
  // Escape.
  EXPECT_EQ(eventsOf("control").size(), 1u);

  // A script that ends inside the dialog cancels it and then the panel.
  client_.destroy();
  client_ = PanelClient();
  EXPECT_EQ(run("button Dialog\nset Field x\n"), 0);
  EXPECT_EQ(client_.dialogResult, 0);
  // Cancelling does not take back what was typed: the field still reads "x" when the dialog
  // closes.
  EXPECT_EQ(client_.dialogField, "x");
}

// The pixel of a picture as one number 0xRRGGBB.
uint32_t rgbAt(const Image &image, int x, int y) {
  const uint8_t *p = image.pixel(x, y);
  // The bytes are red, green, blue, so (0, 200, 0) gives 0x00C800.
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

TEST_F(PanelScriptTest, SnapshotsHoldTheGlAreaAndTheBlittedRasterInPlace) {
  const std::string during = tempPath("panel_during.png");
  const std::string atClose = tempPath("panel_at_close.png");
  // Pictures left by an earlier run are removed, or they could pass for new ones.
  std::remove(during.c_str());
  std::remove(atClose.c_str());
  build("snapshot " + during + "\nset Name Hello\nok\n", atClose);
  EXPECT_EQ(client_.open(kMainFlags), 1);
  EXPECT_GT(client_.glDraws, 0);
  EXPECT_TRUE(session_->diagnostics().empty());

  for (const std::string &path : {during, atClose}) {
    SCOPED_TRACE(path);
    Image picture;
    std::string error;
    ASSERT_TRUE(readPng(path, &picture, &error)) << error;
    int w = 0, h = 0;
    client_.panels->get(client_.panel, PAN_W, &w);
    client_.panels->get(client_.panel, PAN_H, &h);
    // The picture covers the panel alone, so panel pixels can be used as picture pixels below.
    EXPECT_EQ(picture.width, w);
    EXPECT_EQ(picture.height, h);
    using namespace ewtest;
    // The clear colour fills the surface up to its edges, below the
    // control's frame, and the line crosses it.
    const uint32_t clear = 0x0040FF;
    // The frame takes four rows, so the surface starts at row 34 and covers columns 300 to 379 and
    // rows 34 to 93.
    const int top = kGlY + 4;
    EXPECT_EQ(rgbAt(picture, kGlX, top), clear);
    EXPECT_EQ(rgbAt(picture, kGlX + kGlW - 1, top + kGlH - 1), clear);
    EXPECT_EQ(rgbAt(picture, kGlX + kGlW / 2, top + 5), clear);
    // Row 34 + 20 = 54 holds the line. A surface drawn upside down would put it at another row.
    EXPECT_EQ(rgbAt(picture, kGlX + kGlW / 2, top + kGlLineRow), 0xFF0000u);
    // These three pixels lie just left of, above and below the surface, so a shift by one pixel in
    // those directions is noticed.
    EXPECT_NE(rgbAt(picture, kGlX - 1, top), clear);
    EXPECT_NE(rgbAt(picture, kGlX, top - 1), clear);
    EXPECT_NE(rgbAt(picture, kGlX, top + kGlH), clear);
    // The raster the draw callback blits.
    EXPECT_EQ(rgbAt(picture, kRasterX, kRasterY), 0x00C800u);
    // The last raster pixel lands on (215, 211), and column 216 is already outside.
    EXPECT_EQ(rgbAt(picture, kRasterX + kRasterW - 1, kRasterY + kRasterH - 1), 0x00C800u);
    EXPECT_NE(rgbAt(picture, kRasterX + kRasterW, kRasterY), 0x00C800u);
    EXPECT_EQ(rgbAt(picture, w - 1, h - 1), 0xC0C0C0u);  // the background
  }
}

TEST_F(PanelScriptTest, ThePanelGrowsToItsControlsAndIsCentredUnlessPlaced) {
  build("ok\n");
  int w = 0, h = 0, x = 0, y = 0;
  client_.panels->get(client_.panel, PAN_W, &w);
  client_.panels->get(client_.panel, PAN_H, &h);
  EXPECT_EQ(w, 420);  // as requested: every control fits
  EXPECT_GT(h, 300);  // the controls stacked by default reach below the request
  client_.panels->get(client_.panel, PAN_X, &x);
  client_.panels->get(client_.panel, PAN_Y, &y);
  // With a width of 420 the left edge is (1600 - 420) / 2 = 590. The height is read back rather
  // than assumed because the panel has grown.
  EXPECT_EQ(x, (1600 - w) / 2);
  EXPECT_EQ(y, (1000 - h) / 2);
  int placedY = 40;
  // Only one axis is placed, and the other stays centred.
  client_.panels->set(client_.panel, PAN_Y, &placedY);
  client_.panels->get(client_.panel, PAN_X, &x);
  client_.panels->get(client_.panel, PAN_Y, &y);
  EXPECT_EQ(x, (1600 - w) / 2);
  EXPECT_EQ(y, 40);
  const LWDisplayMetrics *metrics = client_.panels->drawFuncs->dispMetrics();
  EXPECT_EQ(metrics->width, 1600);
  EXPECT_EQ(metrics->height, 1000);
}

TEST_F(PanelScriptTest, ControlPlacesLabelWidthsAndValuesConvert) {
  build("ok\n");
  LWValue value;
  value.intv.type = LWV_INTEGER;
  client_.name->get(client_.name, CTL_LABELWIDTH, &value);
  const int labelWidth = value.intv.value;
  EXPECT_GT(labelWidth, 0);
  client_.name->get(client_.name, CTL_X, &value);
  const int x = value.intv.value;
  client_.name->get(client_.name, CTL_HOTX, &value);
  // The hot spot lies where the label ends and the field itself begins.
  EXPECT_EQ(value.intv.value, x + labelWidth);
  client_.apply->get(client_.apply, CTL_LABELWIDTH, &value);
  EXPECT_EQ(value.intv.value, 0);  // a button's label is on the button
  // A number field shows the longest "%g" texts whole, with its margins.
  const Control &number = *static_cast<Control *>(client_.number->priv);
  // "%g" prints six significant digits, so a sign and an exponent make "-1.23457e-05" twelve
  // characters long. The 6 added to the text width stands for the margins.
  for (const char *text : {"-1.23457e-05", "0.00602941", "-0.00602941"})
    EXPECT_LE(textWidthOf(text) + 6, number.width - number.labelWidth) << text;

  // A float written as a float and read back as text and as an integer.
  value.flt.type = LWV_FLOAT;
  value.flt.value = 2.75;
  client_.number->set(client_.number, CTL_VALUE, &value);
  EXPECT_EQ(client_.textOf(client_.number), "2.75");
  value.intv.type = LWV_INTEGER;
  client_.number->get(client_.number, CTL_VALUE, &value);
  // 2.75 read as an integer gives 3: the value is rounded, where cutting it off would give 2.
  EXPECT_EQ(value.intv.value, 3);
  // A long text read into a short buffer is cut and zero-ended.
  value.str.type = LWV_STRING;
  // The cast is needed because the string member is not const; the literal itself must not be
  // written to.
  value.str.buf = const_cast<char *>("a rather long name");
  client_.name->set(client_.name, CTL_VALUE, &value);
  char small[5];
  value.str.buf = small;
  // Five bytes hold four characters and the closing zero, hence "a ra".
  value.str.bufLen = sizeof small;
  client_.name->get(client_.name, CTL_VALUE, &value);
  EXPECT_STREQ(small, "a ra");
  // A pop-up keeps an index beyond its items (a list about to grow).
  value.intv.type = LWV_INTEGER;
  // The pop-up has three items, so 7 is well past the last index, 2, and is still not clamped.
  value.intv.value = 7;
  client_.popup->set(client_.popup, CTL_VALUE, &value);
  client_.popup->get(client_.popup, CTL_VALUE, &value);
  EXPECT_EQ(value.intv.value, 7);
  // Setting a value fires no event.
  EXPECT_TRUE(client_.events.empty());
  // An unknown type or a descriptor of the wrong kind gives no control.
  LWControlDesc desc;
  desc.area.type = LWD_AREA;
  // Each of these two calls adds one diagnostic, which makes the two counted below.
  EXPECT_EQ(client_.panels->addControl(client_.panel, "SliderControl", &desc, "S"), nullptr);
  EXPECT_EQ(client_.panels->addControl(client_.panel, "EditControl", &desc, "E"), nullptr);
  EXPECT_EQ(session_->diagnostics().size(), 2u);
}

TEST_F(PanelScriptTest, TheDesktopCursorFollowsTheScriptAndTheModule) {
  build("cursor 500 400\nkeydown a\npress 10 20\nkeydown b\nkeydown c\nok\n");
  // Each key reads the cursor; "b" also moves it and "c" hides it.
  static PanelClient *client;
  // The lambda below becomes a plain function pointer and cannot capture, so it reaches its data
  // through statics. They outlive the test, so the list is cleared before use.
  static std::vector<std::pair<int, int>> seen;
  client = &client_;
  seen.clear();
  // This takes the place of the client's own key callback, so these keys are not added to its
  // events.
  client_.panels->set(client_.panel, PAN_USERKEYS,
                      reinterpret_cast<void *>(+[](LWPanelID, void *, int code) {
                        int x = -1, y = -1;
                        client->desktop->getCursor(&x, &y);
                        seen.emplace_back(x, y);
                        if (code == 'b') client->desktop->setCursor(7, 9);
                        if (code == 'c') client->desktop->hideCursor();
                      }));
  // The panel gets a fixed origin because the cursor is given in screen pixels, and the press
  // below has to be converted.
  int x = 100, y = 50;
  client_.panels->set(client_.panel, PAN_X, &x);
  client_.panels->set(client_.panel, PAN_Y, &y);
  EXPECT_EQ(client_.open(kMainFlags), 1);
  // The first key sees the scripted place. The press at (10, 20) moves the cursor to (100 + 10, 50
  // + 20) = (110, 70), which "b" reads before it sets (7, 9) for "c" to read.
  const std::vector<std::pair<int, int>> expected = {{500, 400}, {110, 70}, {7, 9}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(frontEnd().cursorShown());
  // With no panel open the cursor reads (0, 0) and the calls do nothing.
  client_.desktop->pressEscape();
  client_.desktop->getCursor(&x, &y);
  // x and y still held 100 and 50, so the zeros were written by getCursor().
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(RasterServicesTest, DrawingIsClippedToTheRaster) {
  LWRasterFuncs *rasters = PanelSession::rasterFuncs();
  EXPECT_EQ(rasters->create(0, 5, 0), nullptr);
  LWRasterID raster = rasters->create(8, 4, 0);
  ASSERT_NE(raster, nullptr);
  // Far-off ends take no more steps than the raster is wide.
  rasters->drawLine(raster, LWP_BLACK, -2000000000, 1, 2000000000, 1);
  // The box is cut to columns 6 and 7 and rows 2 and 3, the part inside the 8 by 4 raster.
  rasters->drawBox(raster, LWP_WHITE, 6, 2, 100, 100);
  rasters->drawBox(raster, 1, 0, 0, 8, 4);  // not a palette colour: nothing
  // Colour parts are limited to 0 to 255: 300 becomes 255 and -5 becomes 0, so the pixel at (0, 3)
  // is 0xFF000A.
  rasters->drawRGBPixel(raster, 300, -5, 10, 0, 3);
  rasters->drawRGBPixel(raster, 1, 2, 3, 8, 0);  // outside
  rasters->drawLine(raster, LWP_HIGHLIGHT, 0, 0, 3, 3);

  ewhost::Host host;
  PanelSession session(std::make_unique<HeadlessFrontEnd>(HeadlessOptions{}));
  LWPanelFuncs *panels = session.panelFuncs();
  LWPanelID panel = panels->create("Rasters", panels);
  int size = 12;
  panels->set(panel, PAN_W, &size);
  panels->set(panel, PAN_H, &size);
  // The source starts two columns left of the raster, so raster column c lands on panel column c +
  // 2. The oversized 100 by 100 area is cut to what exists on both sides.
  rasters->blitPanel(raster, -2, 0, panel, 0, 0, 100, 100);
  // The reference points into the panel, so it is good only until the panel is destroyed below.
  const Image &picture = PanelSession::panelOf(panel)->picture;
  EXPECT_EQ(rgbAt(picture, 0, 0), 0xC0C0C0u);  // the source's left of the raster
  EXPECT_EQ(rgbAt(picture, 2, 0), 0xFFD040u);  // the diagonal's first pixel
  EXPECT_EQ(rgbAt(picture, 4, 1), 0x000000u);
  // Raster pixel (1, 1) was black from the first line; the diagonal was drawn later and covers it.
  EXPECT_EQ(rgbAt(picture, 3, 1), 0xFFD040u);
  EXPECT_EQ(rgbAt(picture, 6 + 2, 3), 0xFFFFFFu);
  // Panel column 10 matches raster column 8, one past the last, so the background stays.
  EXPECT_EQ(rgbAt(picture, 8 + 2, 3), 0xC0C0C0u);  // beyond the raster
  EXPECT_EQ(rgbAt(picture, 2, 3), 0xFF000Au);
  rasters->destroy(raster);
  panels->destroy(panel);
}

}  // namespace
}  // namespace ewhost::panels
