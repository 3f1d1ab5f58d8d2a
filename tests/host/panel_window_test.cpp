// A smoke test of the windowed panels on a real X display: the panel opens as
// a window of its size with its GL area drawn, a click reaches the panel's
// callbacks in panel pixels, the desktop service warps the cursor, and a
// synthesised Enter (xdotool, through XTest) confirms the panel. Without
// DISPLAY the test starts its own Xvfb, and is skipped when there is none.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <set>
#include <string>

#include "host/panels/fltk_panels.h"
#include "host/host.h"
#include "host/panels/panel_choice.h"
#include "panel_client.h"
#include "host/panels/panel_picture.h"
#include "host/panels/panels.h"
#include "support/xvfb_display.h"

namespace ewhost::panels {
namespace {

using namespace ewtest;

const auto *const kXvfb = ::testing::AddGlobalTestEnvironment(new ewtest::XvfbEnvironment);

constexpr int kFlags = PANF_BLOCKING | PANF_CANCEL | PANF_MOUSETRAP;
constexpr int kPanelX = 40, kPanelY = 30;

// What the probe saw while the panel was open.
struct Probe {
  PanelClient *client = nullptr;
  int stage = 0;
  int windowX = 0, windowY = 0, windowW = 0, windowH = 0;
  size_t colours = 0;
  unsigned long glPixel = 0;
  int cursorX = -1, cursorY = -1;
};

// Runs in the panel's event loop: looks at the window, clicks into the GL
// area, then presses Enter, one stage a call.
void probeWindow(void *data) {
  Probe &probe = *static_cast<Probe *>(data);
  Fl_Window *window = Fl::first_window();
  if (window != nullptr) window = window->top_window();  // not the GL area's own window
  if (window == nullptr || !window->shown() || probe.client->glDraws == 0) {
    Fl::repeat_timeout(0.1, &probeWindow, data);
    return;
  }
  if (probe.stage == 0) {
    XSync(fl_display, False);
    XWindowAttributes attributes;
    XGetWindowAttributes(fl_display, fl_xid(window), &attributes);
    probe.windowW = attributes.width;
    probe.windowH = attributes.height;
    probe.windowX = window->x();
    probe.windowY = window->y();
    XImage *image = XGetImage(fl_display, fl_xid(window), 0, 0, attributes.width, attributes.height,
                              AllPlanes, ZPixmap);
    if (image != nullptr) {
      std::set<unsigned long> colours;
      for (int y = 0; y < attributes.height; y += 2)
        for (int x = 0; x < attributes.width; x += 2) colours.insert(XGetPixel(image, x, y));
      probe.colours = colours.size();
      probe.glPixel = XGetPixel(image, kGlX + 5, kGlY + 5) & 0xFFFFFF;
      // EW_PANEL_WINDOW_SHOT=FILE.png keeps the screenshot to look at.
      if (const char *shot = std::getenv("EW_PANEL_WINDOW_SHOT")) {
        Image picture(attributes.width, attributes.height, 0, 0, 0);
        for (int y = 0; y < attributes.height; ++y)
          for (int x = 0; x < attributes.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            picture.setPixel(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
          }
        std::string error;
        EXPECT_TRUE(writePng(picture, shot, &error)) << error;
      }
      XDestroyImage(image);
    }
    probe.client->desktop->setCursor(100, 120);
    probe.client->desktop->getCursor(&probe.cursorX, &probe.cursorY);
    EXPECT_TRUE(ewtest::runXdotool("mousemove --sync " + std::to_string(window->x() + kGlX + 10) +
                                   " " + std::to_string(window->y() + kGlY + 5) + " click 1"));
  } else {
    // Over the button row, away from any field.
    EXPECT_TRUE(ewtest::runXdotool("mousemove --sync " + std::to_string(window->x() + 10) + " " +
                                   std::to_string(window->y() + window->h() - 5) + " key Return"));
    return;
  }
  ++probe.stage;
  Fl::repeat_timeout(0.3, &probeWindow, data);
}

void giveUp(void *data) {
  static_cast<PanelClient *>(data)->panels->close(static_cast<PanelClient *>(data)->panel);
}

TEST(PanelWindowTest, OpensAsAWindowAndEnterConfirmsIt) {
  if (!ewtest::XvfbEnvironment::available()) GTEST_SKIP() << "no X display and no Xvfb";
  if (!ewtest::onPath("xdotool")) GTEST_SKIP() << "no xdotool";
  std::unique_ptr<PanelSession> session = makeWindowedSession();
  ASSERT_NE(session, nullptr);
  Host host;
  attachPanels(host, *session);
  CurrentHostScope scope(host);
  PanelClient client;
  ASSERT_TRUE(client.build(Host::globalFunc(), "Window test"));
  int x = kPanelX, y = kPanelY;
  client.panels->set(client.panel, PAN_X, &x);
  client.panels->set(client.panel, PAN_Y, &y);
  int w = 0, h = 0;
  client.panels->get(client.panel, PAN_W, &w);
  client.panels->get(client.panel, PAN_H, &h);

  Probe probe;
  probe.client = &client;
  Fl::add_timeout(0.2, &probeWindow, &probe);
  Fl::add_timeout(30.0, &giveUp, &client);
  const int result = client.open(kFlags);
  Fl::remove_timeout(&giveUp, &client);
  Fl::remove_timeout(&probeWindow, &probe);

  EXPECT_EQ(result, 1);
  EXPECT_EQ(probe.windowX, kPanelX);
  EXPECT_EQ(probe.windowY, kPanelY);
  EXPECT_EQ(probe.windowW, w);
  EXPECT_GT(probe.windowH, h);  // the content and the OK / Cancel row
  EXPECT_GT(probe.colours, 5u);
  EXPECT_EQ(probe.glPixel, 0x0040FFu);  // the GL area's clear colour, in place
  EXPECT_EQ(probe.cursorX, 100);
  EXPECT_EQ(probe.cursorY, 120);
  // The click in the GL area, in panel pixels; the warp's own move may come first.
  std::vector<ClientEvent> buttons;
  for (const ClientEvent &event : client.events)
    if (event.kind == "button") buttons.push_back(event);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].qualifiers, MOUSE_DOWN | MOUSE_LEFT);
  EXPECT_EQ(buttons[1].qualifiers, MOUSE_LEFT);
  for (const ClientEvent &event : buttons) {
    EXPECT_EQ(event.x, kGlX + 10);
    EXPECT_EQ(event.y, kGlY + 5);
    EXPECT_EQ(event.tagX, kGlX + 10);
  }
  client.destroy();
}

TEST(PanelChoiceTest, AHeadlessScriptComesFromAFileOrTheRunIsRefused) {
  std::string error;
  PanelChoice choice;
  choice.scriptFile = ::testing::TempDir() + "no_such_panel_script.txt";
  EXPECT_EQ(makePanelSession(choice, &error), nullptr);
  EXPECT_NE(error.find("no_such_panel_script.txt"), std::string::npos);

  choice.scriptFile = ::testing::TempDir() + "panel_script.txt";
  FILE *file = std::fopen(choice.scriptFile.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("# from a file\nset Name filed\nok\n", file);
  std::fclose(file);
  std::unique_ptr<PanelSession> session = makePanelSession(choice, &error);
  ASSERT_NE(session, nullptr);
  Host host;
  attachPanels(host, *session);
  CurrentHostScope scope(host);
  PanelClient client;
  ASSERT_TRUE(client.build(Host::globalFunc()));
  EXPECT_EQ(client.open(kFlags), 1);
  EXPECT_EQ(client.textOf(client.name), "filed");
  client.destroy();
}

}  // namespace
}  // namespace ewhost::panels
