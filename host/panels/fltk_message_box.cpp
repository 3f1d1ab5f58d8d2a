// The windowed front end's message box and the keyboard of new windows.
#include "host/panels/fltk_message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <algorithm>

namespace ewhost::panels {
namespace {

constexpr int kMargin = 12;
constexpr int kTextSize = 12;
constexpr int kButtonWidth = 70, kButtonHeight = 24;

void closeBox(Fl_Widget *, void *window) { static_cast<Fl_Window *>(window)->hide(); }

}  // namespace

void takeKeyboard(Fl_Window *window) {
  // Until the server maps it, a window cannot take the keyboard; a window
  // the user closed meanwhile needs it no more.
  XWindowAttributes attributes{};
  for (int tries = 0; tries < 100; ++tries) {
    if (window == nullptr || !window->shown()) return;
    XSync(fl_display, False);
    if (XGetWindowAttributes(fl_display, fl_xid(window), &attributes) != 0 &&
        attributes.map_state == IsViewable)
      break;
    Fl::wait(0.01);
  }
  if (attributes.map_state != IsViewable) return;
  // When the window goes, the keys go to the window under the pointer
  // until another one takes them.
  XSetInputFocus(fl_display, fl_xid(window), RevertToPointerRoot, CurrentTime);
  XFlush(fl_display);
}

void runMessageBox(const std::string &title, const std::string &text, Fl_Window *over) {
  fl_font(FL_HELVETICA, kTextSize);
  int textW = 360, textH = 0;  // wraps at 360 pixels
  fl_measure(text.c_str(), textW, textH, 0);
  textW = std::max(textW, 200);
  const int w = textW + 2 * kMargin;
  const int h = textH + 3 * kMargin + kButtonHeight;
  Fl_Window box(w, h, title.c_str());
  Fl_Box message(kMargin, kMargin, textW, textH, text.c_str());
  message.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  message.labelsize(kTextSize);
  Fl_Return_Button ok(w - kMargin - kButtonWidth, h - kMargin - kButtonHeight, kButtonWidth,
                      kButtonHeight, "OK");
  ok.callback(&closeBox, &box);
  box.end();
  box.callback(&closeBox, &box);
  const int x = over != nullptr ? over->x() + (over->w() - w) / 2 : (Fl::w() - w) / 2;
  const int y = over != nullptr ? over->y() + (over->h() - h) / 2 : (Fl::h() - h) / 2;
  box.position(x, y);
  box.set_modal();
  box.show();
  takeKeyboard(&box);
  ok.take_focus();
  while (box.shown()) Fl::wait();
  takeKeyboard(over);
}

}  // namespace ewhost::panels
