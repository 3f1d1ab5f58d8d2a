// The windowed front end: each open panel is an FLTK window over the panel
// model, each control a widget kept in step with its model value, the
// "OpenGLControl" an Fl_Gl_Window; mouse and key events reach the panel's
// callbacks in panel pixels with the host's qualifier bits and key codes.
#include "host/panels/fltk_panels.h"
#include "host/panels/fltk_message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Toggle_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ewhost::panels {
namespace {

constexpr int kButtonStrip = 34;  // the OK / Cancel row below the content
constexpr int kFontSize = 10;     // fits the labels in the widths the host measures
constexpr int kNarrowPopup = 40;  // pixels

// ---- Events ----

int modifierBits() {
  const int state = Fl::event_state();
  return (state & FL_CTRL ? IQ_CTRL : 0) | (state & FL_SHIFT ? IQ_SHIFT : 0) |
         (state & FL_ALT ? IQ_ALT : 0);
}

// Covers the left and right buttons; a held middle button adds no bit.
int heldButtonBits() {
  const int state = Fl::event_state();
  return (state & FL_BUTTON1 ? MOUSE_LEFT : 0) | (state & FL_BUTTON3 ? MOUSE_RIGHT : 0);
}

int eventButtonBit() {
  switch (Fl::event_button()) {
    case FL_LEFT_MOUSE:
      return MOUSE_LEFT;
    case FL_RIGHT_MOUSE:
      return MOUSE_RIGHT;
    default:
      return 0;
  }
}

// Delivers an FLTK mouse event at (x, y) in panel pixels; false for other events.
bool deliverFltkMouse(Panel &panel, int event, int x, int y) {
  switch (event) {
    case FL_PUSH:
      // The changed button is or-ed with those held: pressing left while right is down gives
      // MOUSE_DOWN, MOUSE_LEFT and MOUSE_RIGHT together.
      deliverMouse(panel, false, MOUSE_DOWN | heldButtonBits() | eventButtonBit() | modifierBits(),
                   x, y);
      return true;
    case FL_DRAG:
      // A drag keeps MOUSE_DOWN, which is what tells it from a plain move in the same mouseMove
      // callback.
      deliverMouse(panel, true, MOUSE_DOWN | heldButtonBits() | modifierBits(), x, y);
      return true;
    case FL_RELEASE:
      // A release goes to the same callback as a press, so the missing MOUSE_DOWN is what marks
      // it; the button bit says which one came up.
      deliverMouse(panel, false, eventButtonBit() | modifierBits(), x, y);
      return true;
    case FL_MOVE:
      deliverMouse(panel, true, modifierBits(), x, y);
      return true;
    default:
      return false;
  }
}

// The host key code of the current key event, 0 for none.
int keyCode(int event) {
  switch (Fl::event_key()) {
    case FL_Left:
      return LWDK_LEFT;
    case FL_Right:
      return LWDK_RIGHT;
    case FL_Up:
      return LWDK_UP;
    case FL_Down:
      return LWDK_DOWN;
    case FL_Shift_L:
    case FL_Shift_R:
      return LWDK_SHIFT;
    case FL_Control_L:
    case FL_Control_R:
      return LWDK_CTRL;
    case FL_Alt_L:
    case FL_Alt_R:
      return LWDK_ALT;
    case FL_Enter:
    case FL_KP_Enter:
      return LWDK_RETURN;
    case FL_Escape:
      return LWDK_ESCAPE;
    default:
      break;
  }
  const char *text = Fl::event_text();
  if (event == FL_KEYDOWN && text != nullptr && static_cast<unsigned char>(text[0]) >= 32)
    return static_cast<unsigned char>(text[0]);
  const int key = Fl::event_key();
  return key >= 32 && key < 127 ? key : 0;
}

// A key with no host code is not delivered but still counts as handled, so the window does not
// pass it on to FLTK.
bool deliverFltkKey(Panel &panel, int event) {
  if (event != FL_KEYDOWN && event != FL_KEYUP) return false;
  if (const int code = keyCode(event)) deliverKey(panel, event == FL_KEYDOWN, code);
  return true;
}

// ---- Windows and widgets ----

class PanelWindow;

// The widgets of one control.
struct Widgets {
  // For a choice this is the group around the buttons, for a static text the label box. The window
  // owns the widgets; this record just points at them.
  Fl_Widget *main = nullptr;
  // Entry i belongs to item i, which lets onChoiceOption turn the clicked button back into an
  // index.
  std::vector<Fl_Round_Button *> options;  // the items of a choice
  std::vector<Fl_Box *> lines;             // the lines of a static text
  // The menu entries point into these strings, so the two vectors must be replaced together, as
  // PopupChoice::refresh does.
  std::vector<std::string> itemTexts;      // pop-up items, owned for the menu
  // One entry longer than itemTexts: the zeroed last one ends the menu for FLTK.
  std::vector<Fl_Menu_Item> menu;
  std::string numberText;
};

// Null until buildWidgets has run for the control and again after closeWindow.
Widgets *widgetsOf(const Control &control) { return static_cast<Widgets *>(control.frontEndData); }
PanelWindow *windowOf(const Panel &panel) { return static_cast<PanelWindow *>(panel.frontEndData); }

class PanelWindow : public Fl_Double_Window {
 public:
  PanelWindow(Panel &panel, int w, int h)
      : Fl_Double_Window(w, h, panel.title.c_str()), panel_(panel) {}
  // Lets pictureChanged and drawControl recognise a call made from inside draw(), where asking for
  // another redraw or flush would start the drawing over.
  bool drawing() const { return drawing_; }

 protected:
  void draw() override {
    // The background picture with the panel's own drawing, then the widgets.
    // When only some widgets changed (a field being typed in, a list
    // scrolled), they redraw just their changed parts: the background is
    // left alone, or it would cover the rest of them.
    drawing_ = true;
    if (damage() & ~FL_DAMAGE_CHILD) {
      paintBackground(panel_);
      fl_color(fl_rgb_color(kBackground[0], kBackground[1], kBackground[2]));
      fl_rectf(0, 0, w(), h());
      fl_draw_image(panel_.picture.rgb.data(), 0, 0, panel_.picture.width, panel_.picture.height,
                    3);
    }
    draw_children();
    drawing_ = false;
  }

  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
        if (Fl_Double_Window::handle(event)) return 1;  // a widget took it
        pressed_ = true;
        deliverFltkMouse(panel_, event, Fl::event_x(), Fl::event_y());
        return 1;
      case FL_DRAG:
      case FL_RELEASE:
        if (!pressed_) return Fl_Double_Window::handle(event);
        if (event == FL_RELEASE) pressed_ = false;
        deliverFltkMouse(panel_, event, Fl::event_x(), Fl::event_y());
        return 1;
      case FL_MOVE:
        Fl_Double_Window::handle(event);
        deliverFltkMouse(panel_, event, Fl::event_x(), Fl::event_y());
        return 1;
      case FL_ENTER:
        Fl_Double_Window::handle(event);
        return 1;  // so that moves arrive
      case FL_KEYDOWN:
        if (Fl::event_key() == FL_Tab) {
          focusNextField((Fl::event_state() & FL_SHIFT) != 0);
          return 1;
        }
        return deliverFltkKey(panel_, event) ? 1 : 0;
      case FL_KEYUP:
        // Keys no widget took: the panel's (not the group's focus navigation).
        return deliverFltkKey(panel_, event) ? 1 : 0;
      default:
        return Fl_Double_Window::handle(event);
    }
  }

 private:
  // Tab and Shift+Tab: the keyboard goes to the next or previous text or
  // number field in the order of the controls, round at the ends.
  void focusNextField(bool backwards) {
    std::vector<Fl_Widget *> fields;
    for (const auto &control : panel_.controls) {
      const ControlType type = control->type;
      const bool field =
          type == ControlType::kEdit || type == ControlType::kFloat || type == ControlType::kFile;
      if (field && widgetsOf(*control) != nullptr) fields.push_back(widgetsOf(*control)->main);
    }
    if (fields.empty()) return;
    const auto at = std::find(fields.begin(), fields.end(), Fl::focus());
    const int count = int(fields.size());
    int next = backwards ? count - 1 : 0;
    if (at != fields.end()) next = (int(at - fields.begin()) + (backwards ? count - 1 : 1)) % count;
    Fl_Input *input = static_cast<Fl_Input *>(fields[size_t(next)]);
    input->take_focus();
    input->position(input->size(), 0);  // all of it selected, to type over
  }

  // The window does not own the panel, which must outlive it; destroyPanel calls panelDestroyed
  // before freeing the panel for this reason.
  Panel &panel_;
  bool drawing_ = false;
  bool pressed_ = false;
};

class GlArea : public Fl_Gl_Window {
 public:
  GlArea(Control &control, int x, int y, int w, int h)
      : Fl_Gl_Window(x, y, w, h), control_(control) {
    // Double buffering and a depth buffer are asked for here, before the window is shown and its
    // context made.
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
  }

 protected:
  void draw() override {
    // valid() is false for a new context or after a resize, so the viewport is set just then.
    // pixel_w and pixel_h count real pixels, which can be more than w and h on a scaled screen.
    if (!valid()) glViewport(0, 0, pixel_w(), pixel_h());
    // The control's event callback doubles as its draw callback; FLTK has made the context current
    // by this point.
    if (control_.event != nullptr) control_.event(&control_.api, control_.userData);
  }

  int handle(int event) override {
    Panel &panel = *control_.panel;
    switch (event) {
      case FL_ENTER:
        // The pointer over the area gives it the keys, also from a field
        // that was typed in (which takes its value as it loses them).
        take_focus();
        return 1;
      case FL_FOCUS:
      case FL_UNFOCUS:
        return 1;
      case FL_MOVE:
        if (Fl::focus() != this) take_focus();  // as on entering
        break;
      case FL_PUSH:
        take_focus();  // keys over the area are the panel's
        break;
      default:
        break;
    }
    if (deliverFltkMouse(panel, event, Fl::event_x() + x(), Fl::event_y() + y())) return 1;
    if (deliverFltkKey(panel, event)) return 1;
    return Fl_Gl_Window::handle(event);
  }

 private:
  Control &control_;
};

// A pop-up that asks for its items each time it opens. Its items always open
// below it, whichever item it shows, and every pick fires its event, also of
// the item already shown (a menu's "Save as Preset..." twice in a row).
class PopupChoice : public Fl_Choice {
 public:
  PopupChoice(Control &control, int x, int y, int w, int h, const char *label)
      : Fl_Choice(x, y, w, h, label), control_(control) {
    when(FL_WHEN_RELEASE | FL_WHEN_NOT_CHANGED);
  }
  void refresh();

 protected:
  // A pop-up too narrow for the usual arrow button (a menu beside another
  // pop-up) shows what fits of its item and a small mark, as the headless
  // pictures do.
  void draw() override {
    if (w() >= kNarrowPopup) {
      Fl_Choice::draw();
      return;
    }
    draw_box(FL_UP_BOX, color());
    const Fl_Menu_Item *item = mvalue();
    if (item != nullptr && item->text != nullptr) {
      fl_font(textfont(), textsize());
      fl_color(active_r() ? textcolor() : fl_inactive(textcolor()));
      fl_push_clip(x() + 2, y(), w() - 11, h());
      fl_draw(item->text, x() + 4, y(), w(), h(), FL_ALIGN_LEFT);
      fl_pop_clip();
    }
    fl_color(FL_FOREGROUND_COLOR);
    const int right = x() + w() - 4, middle = y() + h() / 2;
    fl_polygon(right - 5, middle - 1, right, middle - 1, right - 2, middle + 2);
    if (Fl::focus() == this) draw_focus();
  }

  int handle(int event) override {
    const bool opens = event == FL_PUSH || (event == FL_KEYBOARD && Fl::event_key() == ' ');
    if (!opens) return Fl_Choice::handle(event);
    refresh();
    if (Fl::visible_focus()) Fl::focus(this);
    if (menu() == nullptr || menu()->text == nullptr) return 1;
    const Fl_Menu_Item *item = menu()->pulldown(x(), y(), w(), h(), nullptr, this);
    if (item != nullptr) {
      redraw();
      picked(item);
    }
    return 1;
  }

 private:
  Control &control_;
};

void PopupChoice::refresh() {
  Widgets &widgets = *widgetsOf(control_);
  widgets.itemTexts = control_.items();
  widgets.menu.assign(widgets.itemTexts.size() + 1, Fl_Menu_Item{});
  for (size_t i = 0; i < widgets.itemTexts.size(); ++i) {
    widgets.menu[i].text = widgets.itemTexts[i].c_str();
    widgets.menu[i].labelsize_ = kFontSize;
  }
  menu(widgets.menu.data());
  if (control_.index >= 0 && control_.index < int(widgets.itemTexts.size())) value(control_.index);
}

// ---- Widget callbacks: the user changed a value ----

Control &controlOfWidget(void *data) { return *static_cast<Control *>(data); }

// A field's text goes into the model as it is typed, silently; the field's
// event fires when the user takes the value: Enter (which then does not
// close the panel) or leaving a field whose text changed.
void takeFieldText(Control &control, const char *text) {
  if (control.type == ControlType::kFloat)
    control.number = std::strtod(text, nullptr);
  else
    control.text = text;
}

void onFieldTyped(Fl_Widget *widget, void *data) {
  takeFieldText(controlOfWidget(data), static_cast<Fl_Input *>(widget)->value());
}

template <typename Base>
class Field : public Base {
 public:
  Field(Control &control, int x, int y, int w, int h, const char *label)
      : Base(x, y, w, h, label), control_(control) {
    Base::when(FL_WHEN_CHANGED);
    Base::callback(&onFieldTyped, &control);
  }

 protected:
  int handle(int event) override {
    if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      takeValue();
      return 1;
    }
    if (event == FL_FOCUS) taken_ = Base::value();
    if (event == FL_UNFOCUS && taken_ != Base::value()) takeValue();
    return Base::handle(event);
  }

 private:
  void takeValue() {
    taken_ = Base::value();
    takeFieldText(control_, taken_.c_str());
    fireControlEvent(control_);
  }
  Control &control_;
  std::string taken_;
};

void onChoiceOption(Fl_Widget *widget, void *data) {
  Control &control = controlOfWidget(data);
  const Widgets &widgets = *widgetsOf(control);
  // The button does not know its own item number, so it is found by its place in options.
  for (size_t i = 0; i < widgets.options.size(); ++i)
    if (widgets.options[i] == widget) control.index = int(i);
  fireControlEvent(control);
}

void onPopup(Fl_Widget *widget, void *data) {
  Control &control = controlOfWidget(data);
  control.index = static_cast<Fl_Choice *>(widget)->value();
  fireControlEvent(control);
}

void onListBox(Fl_Widget *widget, void *data) {
  Control &control = controlOfWidget(data);
  control.index = static_cast<Fl_Hold_Browser *>(widget)->value() - 1;
  fireControlEvent(control);
}

void onButton(Fl_Widget *, void *data) { fireControlEvent(controlOfWidget(data)); }

// A toggle that is on shows dark with a white label, as in the headless
// pictures; off, it is a plain raised button.
void showToggle(Fl_Toggle_Button *button, bool on) {
  button->value(on);
  button->labelcolor(on ? FL_WHITE : FL_FOREGROUND_COLOR);
}

void onToggle(Fl_Widget *widget, void *data) {
  Control &control = controlOfWidget(data);
  auto *button = static_cast<Fl_Toggle_Button *>(widget);
  control.index = button->value() != 0;
  showToggle(button, control.index != 0);
  fireControlEvent(control);
}

// ---- Model to widgets ----

void styleText(Fl_Widget *widget) { widget->labelsize(kFontSize); }

// Puts the model's value and place into the control's widgets.
void syncWidgets(Control &control) {
  Widgets *widgets = widgetsOf(control);
  if (widgets == nullptr || widgets->main == nullptr) return;
  const int inputWidth = std::max(control.width - control.labelWidth, 1);
  Fl_Widget *main = widgets->main;
  switch (control.type) {
    case ControlType::kEdit:
    case ControlType::kFile:
    case ControlType::kInfo: {
      auto *input = static_cast<Fl_Input *>(main);
      if (control.text != input->value()) input->value(control.text.c_str());
      break;
    }
    case ControlType::kFloat: {
      char text[64];
      std::snprintf(text, sizeof text, "%g", control.number);
      auto *input = static_cast<Fl_Input *>(main);
      // Keep what the user typed while it still means the same number.
      if (std::strtod(input->value(), nullptr) != control.number || input->size() == 0)
        input->value(text);
      break;
    }
    case ControlType::kChoice:
      for (size_t i = 0; i < widgets->options.size(); ++i)
        widgets->options[i]->value(int(i) == control.index);
      break;
    case ControlType::kPopup:
      static_cast<PopupChoice *>(main)->refresh();
      break;
    case ControlType::kListBox: {
      auto *browser = static_cast<Fl_Hold_Browser *>(main);
      browser->clear();
      for (const std::string &item : control.items()) browser->add(item.c_str());
      if (control.index >= 0 && control.index < browser->size()) browser->select(control.index + 1);
      break;
    }
    case ControlType::kBoolButton:
      showToggle(static_cast<Fl_Toggle_Button *>(main), control.index != 0);
      break;
    default:
      break;
  }
  SurfaceRect place{control.hotX(), control.y, inputWidth, control.height};
  if (control.type == ControlType::kOpenGL) place = glSurfaceOf(control);
  if (control.type != ControlType::kChoice && control.type != ControlType::kText &&
      (main->x() != place.x || main->y() != place.y || main->w() != place.width ||
       main->h() != place.height))
    main->resize(place.x, place.y, place.width, place.height);
  main->redraw();
}

void buildWidgets(Control &control) {
  auto *widgets = new Widgets;
  control.frontEndData = widgets;
  const int x = control.hotX(), y = control.y, h = control.height;
  const int w = std::max(control.width - control.labelWidth, 1);
  const char *label = control.label.empty() ? nullptr : control.label.c_str();
  Fl_Widget *main = nullptr;
  switch (control.type) {
    case ControlType::kEdit:
    case ControlType::kFile: {
      auto *input = new Field<Fl_Input>(control, x, y, w, h, label);
      input->textsize(kFontSize);
      main = input;
      break;
    }
    case ControlType::kInfo: {
      auto *output = new Fl_Output(x, y, w, h, label);
      output->textsize(kFontSize);
      output->color(FL_LIGHT2);
      main = output;
      break;
    }
    case ControlType::kFloat: {
      auto *input = new Field<Fl_Float_Input>(control, x, y, w, h, label);
      input->textsize(kFontSize);
      main = input;
      break;
    }
    case ControlType::kChoice: {
      auto *group = new Fl_Group(x, y, w, h, label);
      group->align(FL_ALIGN_LEFT);
      int itemX = x, itemY = y;
      for (const char **item = control.desc.choice.items; item != nullptr && *item != nullptr;
           ++item) {
        const int itemWidth = int(std::strlen(*item)) * kCharWidth + 24;
        auto *option = new Fl_Round_Button(itemX, itemY, itemWidth, kRowHeight, *item);
        option->type(FL_RADIO_BUTTON);
        option->callback(&onChoiceOption, &control);
        styleText(option);
        widgets->options.push_back(option);
        if (control.desc.choice.vertical)
          itemY += kRowHeight;
        else
          itemX += itemWidth;
      }
      group->end();
      main = group;
      break;
    }
    case ControlType::kPopup: {
      auto *popup = new PopupChoice(control, x, y, w, h, label);
      popup->textsize(kFontSize);
      popup->callback(&onPopup, &control);
      main = popup;
      break;
    }
    case ControlType::kListBox: {
      auto *browser = new Fl_Hold_Browser(x, y, w, h, label);
      browser->align(FL_ALIGN_LEFT_TOP);
      // Item texts are shown as they are: no format marks (a mark of 0 would
      // take the end of an empty item for one).
      browser->format_char('\x1f');
      browser->textsize(kFontSize);
      browser->callback(&onListBox, &control);
      main = browser;
      break;
    }
    case ControlType::kText: {
      auto *box = new Fl_Box(control.x, y, std::max(control.labelWidth, 1), kRowHeight, label);
      box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
      int lineY = y;
      for (const char **line = control.desc.stat.lines; line != nullptr && *line != nullptr;
           ++line) {
        auto *lineBox = new Fl_Box(x, lineY, w, kRowHeight, *line);
        lineBox->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
        styleText(lineBox);
        widgets->lines.push_back(lineBox);
        lineY += kRowHeight;
      }
      main = box;
      break;
    }
    case ControlType::kButton: {
      auto *button = new Fl_Button(x, y, w, h, label);
      button->callback(&onButton, &control);
      main = button;
      break;
    }
    case ControlType::kBoolButton: {
      auto *button = new Fl_Toggle_Button(x, y, w, h, label);
      button->selection_color(fl_rgb_color(80, 96, 140));  // the headless pictures' pressed colour
      button->callback(&onToggle, &control);
      main = button;
      break;
    }
    case ControlType::kOpenGL: {
      const SurfaceRect surface = glSurfaceOf(control);
      auto *area = new GlArea(control, surface.x, surface.y, surface.width, surface.height);
      area->end();
      main = area;
      break;
    }
  }
  styleText(main);
  widgets->main = main;
  syncWidgets(control);
}

// ---- The front end ----

class FltkFrontEnd : public FrontEnd {
 public:
  int open(Panel &panel, int flags) override;
  void controlChanged(Control &control) override { syncWidgets(control); }
  void drawControl(Control &control, int mode) override;
  void pictureChanged(Panel &panel) override {
    PanelWindow *window = windowOf(panel);
    if (window != nullptr && !window->drawing()) window->redraw();
  }
  void panelChanged(Panel &panel) override;
  void panelDestroyed(Panel &panel) override { closeWindow(panel); }
  void getCursor(int *x, int *y) override { Fl::get_mouse(*x, *y); }
  void setCursor(int x, int y) override {
    XWarpPointer(fl_display, None, RootWindow(fl_display, fl_screen), 0, 0, 0, 0, x, y);
    XFlush(fl_display);
  }
  void showCursor(bool shown) override {
    Panel *panel = PanelSession::innermostOpenPanel();
    if (PanelWindow *window = panel != nullptr ? windowOf(*panel) : nullptr)
      window->cursor(shown ? FL_CURSOR_DEFAULT : FL_CURSOR_NONE);
  }
  LWDisplayMetrics displayMetrics() override { return {Fl::w(), Fl::h()}; }
  void showMessage(const std::string &title, const std::string &text) override {
    Panel *panel = PanelSession::innermostOpenPanel();
    runMessageBox(title, text, panel != nullptr ? windowOf(*panel) : nullptr);
  }

 private:
  void closeWindow(Panel &panel);
};

// Asks for a close with result 0 and destroys nothing itself; for a blocking panel, the loop in
// open sees the request and takes the window down.
void closeWindowNow(Fl_Widget *, void *data) { static_cast<Panel *>(data)->requestClose(0); }
void confirmPanel(Fl_Widget *, void *data) { static_cast<Panel *>(data)->requestClose(1); }

int FltkFrontEnd::open(Panel &panel, int flags) {
  closeWindow(panel);
  const int w = panel.width(), h = panel.height();
  auto *window = new PanelWindow(panel, w, h + kButtonStrip);
  panel.frontEndData = window;
  window->begin();
  for (const auto &control : panel.controls) buildWidgets(*control);
  auto *ok = new Fl_Button(w - kPanelMargin - 70, h + 5, 70, 24, "OK");
  ok->callback(&confirmPanel, &panel);
  if (flags & PANF_CANCEL) {
    auto *cancel = new Fl_Button(w - kPanelMargin - 148, h + 5, 70, 24, "Cancel");
    cancel->callback(&closeWindowNow, &panel);
  }
  window->end();
  window->callback(&closeWindowNow, &panel);
  window->position(panel.screenX(), panel.screenY());
  if (flags & PANF_BLOCKING) window->set_modal();
  window->show();
  takeKeyboard(window);
  for (const auto &control : panel.controls)
    if (control->hasFocus) widgetsOf(*control)->main->take_focus();
  if (!(flags & PANF_BLOCKING)) return 1;
  while (!panel.closeRequested) {
    if (!window->shown())
      panel.requestClose(0);
    else
      Fl::wait(0.05);
  }
  // The user may have moved the window: the panel reports where it was.
  panel.x = window->x();
  panel.y = window->y();
  panel.placed = true;
  closeWindow(panel);
  if (Panel *under = PanelSession::openPanelUnder(panel)) takeKeyboard(windowOf(*under));
  return panel.result;
}

void FltkFrontEnd::drawControl(Control &control, int mode) {
  Widgets *widgets = widgetsOf(control);
  if (widgets == nullptr) return;
  syncWidgets(control);
  PanelWindow *window = windowOf(*control.panel);
  // DR_RENDER wants the result on screen now, so pending redraws are flushed; within draw() that
  // would re-enter the drawing.
  if (mode == DR_RENDER && window != nullptr && !window->drawing()) Fl::flush();
}

void FltkFrontEnd::panelChanged(Panel &panel) {
  PanelWindow *window = windowOf(panel);
  if (window == nullptr) return;
  // The model's height leaves out the button strip: a panel 300 high needs a window of 334.
  const int w = panel.width(), h = panel.height() + kButtonStrip;
  if (window->x() != panel.screenX() || window->y() != panel.screenY() || window->w() != w ||
      window->h() != h)
    window->resize(panel.screenX(), panel.screenY(), w, h);
  window->redraw();
}

void FltkFrontEnd::closeWindow(Panel &panel) {
  PanelWindow *window = windowOf(panel);
  if (window == nullptr) return;
  window->hide();
  for (const auto &control : panel.controls) {
    // Frees the record and not the widgets, which go with the window below. A control that never
    // got a record holds null, which delete ignores.
    delete widgetsOf(*control);
    control->frontEndData = nullptr;
  }
  // Cleared before the window is deleted, so a call arriving meanwhile finds no window.
  panel.frontEndData = nullptr;
  delete window;  // and its widgets
  // Takes the window off the screen even if no event loop runs afterwards.
  Fl::flush();
}

// A key to a panel's window happens where the pointer is, and goes to the
// GL area under the pointer, also while a field has the focus (the field
// takes its value as it loses it): the pointer over the curve area gives it
// the keys, whether or not the window saw the pointer come.
void giveKeysToAreaUnderPointer(Fl_Window *keyWindow) {
  Panel *panel = PanelSession::innermostOpenPanel();
  PanelWindow *window = panel != nullptr ? windowOf(*panel) : nullptr;
  // Only for keys to that panel's window, not to a message box over it.
  if (window == nullptr || keyWindow == nullptr || keyWindow->top_window() != window) return;
  int x = 0, y = 0;
  Fl::get_mouse(x, y);
  // The key happens where the pointer is now.
  panel->mouseX = x - window->x();
  panel->mouseY = y - window->y();
  for (const auto &control : panel->controls) {
    Widgets *widgets = widgetsOf(*control);
    if (control->type != ControlType::kOpenGL || widgets == nullptr) continue;
    Fl_Widget *area = widgets->main;
    const int left = window->x() + area->x(), top = window->y() + area->y();
    if (x >= left && x < left + area->w() && y >= top && y < top + area->h() && Fl::focus() != area)
      area->take_focus();
  }
}

int dispatchEvent(int event, Fl_Window *window) {
  if (event == FL_KEYDOWN || event == FL_KEYUP) giveKeysToAreaUnderPointer(window);
  return Fl::handle_(event, window);
}

}  // namespace

std::unique_ptr<PanelSession> makeWindowedSession() {
  // FLTK ends the program when it cannot open the display; ask first.
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  XCloseDisplay(display);
  fl_open_display();
  Fl::event_dispatch(&dispatchEvent);
  return std::make_unique<PanelSession>(std::make_unique<FltkFrontEnd>());
}

}  // namespace ewhost::panels
