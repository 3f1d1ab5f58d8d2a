// The test panel client: builds its panel through LWPanelFuncs and records
// the callbacks it receives.
#include "panel_client.h"

#include <GL/gl.h>

namespace ewtest {
namespace {

// The callbacks recover their PanelClient from the user data that build() stores on the panel and
// its controls, then append a ClientEvent to the client's list, count a draw or drive the dialog
// and desktop. build() looks up the services, adds the controls and only then attaches the
// callbacks, so nothing is recorded before the client is complete. The stored pointer is the
// client's own address, so the client must stay where it is until destroy() has ended the panel.
PanelClient *clientOf(void *data) { return static_cast<PanelClient *>(data); }

// The null entry ends the list, since the choice descriptor gets no count. kPopupItems needs no
// such entry because popupCount() gives its length.
const char *kModes[] = {"Inner", "Outer", nullptr};
const char *kPopupItems[] = {"Alpha", "Beta", "Gamma"};
const char *kStaticLines[] = {"Static line", nullptr};

int popupCount(void *) { return 3; }
// An index outside 0 to 2 gives an empty string instead of a read past the table; the bound must
// change together with popupCount() and kPopupItems.
const char *popupName(void *, int index) {
  return index >= 0 && index < 3 ? kPopupItems[index] : "";
}

// The position is stored twice, from the arguments and from the panel's tags, so that a test can
// check that the two agree while the callback runs.
void recordMouse(PanelClient *client, const char *kind, LWPanelID panel, int q, int x, int y) {
  ClientEvent event;
  event.kind = kind;
  event.qualifiers = q;
  event.x = x;
  event.y = y;
  client->panels->get(panel, PAN_MOUSEX, &event.tagX);
  client->panels->get(panel, PAN_MOUSEY, &event.tagY);
  client->events.push_back(event);
}

void onButton(LWPanelID panel, void *data, int q, int x, int y) {
  recordMouse(clientOf(data), "button", panel, q, x, y);
}
void onMove(LWPanelID panel, void *data, int q, int x, int y) {
  recordMouse(clientOf(data), "move", panel, q, x, y);
}
void onKeyDown(LWPanelID, void *data, int code) {
  ClientEvent event;
  event.kind = "keydown";
  event.code = code;
  clientOf(data)->events.push_back(event);
}
void onKeyUp(LWPanelID, void *data, int code) {
  ClientEvent event;
  event.kind = "keyup";
  event.code = code;
  clientOf(data)->events.push_back(event);
}

// Copies the whole raster to (200, 200), so it covers columns 200 to 215 and rows 200 to 211 of
// the panel.
void onPanelDraw(LWPanelID panel, void *data) {
  PanelClient *client = clientOf(data);
  client->rasters->blitPanel(client->raster, 0, 0, panel, kRasterX, kRasterY, kRasterW, kRasterH);
}

void onGlDraw(LWControl *, void *data) {
  ++clientOf(data)->glDraws;
  // The clear colour 0, 0.25, 1 becomes 0x0040FF in an 8-bit picture, as 0.25 * 255 rounds to 64.
  glClearColor(kGlClear[0], kGlClear[1], kGlClear[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // glOrtho multiplies the current matrix, so the identity is loaded first; otherwise each further
  // draw would compound the projection.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Pixel units with rows from the top, like the panel.
  glOrtho(0, kGlW, kGlH, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_LINES);
  // The half puts the line through the centres of row 20's pixels. At exactly 20 it would lie on
  // the border between two rows.
  glVertex2f(0.0f, kGlLineRow + 0.5f);
  glVertex2f(float(kGlW), kGlLineRow + 0.5f);
  glEnd();
  glFlush();
}

// The type tag goes in with the value because it tells the control which member of LWValue to
// read.
void setPointer(LWControl *control, uint32_t tag, void *pointer) {
  LWValue value;
  value.ptr.type = LWV_POINTER;
  value.ptr.ptr = pointer;
  control->set(control, tag, &value);
}

void setInt(LWControl *control, uint32_t tag, int number) {
  LWValue value;
  value.intv.type = LWV_INTEGER;
  value.intv.value = number;
  control->set(control, tag, &value);
}

// Reads the value as text while the event is running, so it records what the control holds at that
// moment, not at the end of the script.
void onControl(LWControl *control, void *data) {
  PanelClient *client = clientOf(data);
  ClientEvent event;
  event.kind = "control";
  // Only these ten handles get a value; they must match the list in build() that receives this
  // callback, and the chain of labels below.
  for (LWControl *c : {client->name, client->info, client->number, client->numberVar, client->mode,
                       client->popup, client->list, client->apply, client->toggle, client->file})
    if (c == control) event.value = client->textOf(control);
  // The label is known to the client by handle.
  if (control == client->name)
    event.control = "Name";
  else if (control == client->number)
    event.control = "Number";
  else if (control == client->numberVar)
    event.control = "+/-";
  else if (control == client->mode)
    event.control = "Mode";
  else if (control == client->popup)
    event.control = "popup";
  else if (control == client->list)
    event.control = "List";
  else if (control == client->apply)
    event.control = "Apply";
  else if (control == client->toggle)
    event.control = "Toggle";
  else if (control == client->file)
    event.control = "File";
  client->events.push_back(event);
}

// A dialog with one field, opened from the "Dialog" button.
void onDialogButton(LWControl *, void *data) {
  // This runs inside the panel's own control event: the blocking open() below returns only when
  // the dialog has ended, and the outer panel goes on after that.
  PanelClient *client = clientOf(data);
  LWPanelID dialog = client->panels->create("Dialog", client->panels);
  LWControlDesc desc;
  desc.text.type = LWD_TEXT;
  desc.text.width = 20;
  LWControl *field = client->panels->addControl(dialog, "EditControl", &desc, "Field");
  if (client->dialogAfterEscape) {
    // The desktop's Escape while the dialog is open ends the dialog, not the panel.
    LWControlDesc area;
    area.area.type = LWD_AREA;
    area.area.width = 60;
    area.area.height = 0;
    LWControl *quit = client->panels->addControl(dialog, "ButtonControl", &area, "Quit");
    // The unary plus turns the lambda into a plain function pointer, which the cast to void *
    // needs; it can therefore capture nothing and gets the client through its user data.
    setPointer(quit, CTL_EVENT, reinterpret_cast<void *>(+[](LWControl *, void *d) {
                 clientOf(d)->desktop->pressEscape();
               }));
    setPointer(quit, CTL_USERDATA, client);
  }
  client->dialogResult = client->panels->open(dialog, PANF_BLOCKING | PANF_CANCEL);
  // The field belongs to the dialog, so its text is read before the dialog is destroyed. It is
  // read after a cancel as well.
  client->dialogField = client->textOf(field);
  client->panels->destroy(dialog);
}

void onEscapeButton(LWControl *, void *data) {
  PanelClient *client = clientOf(data);
  if (client->desktop != nullptr) client->desktop->pressEscape();
}

}  // namespace

// The buffer starts as an empty string, so a get that writes nothing yields an empty result. A
// text of more than 255 characters comes back cut.
std::string PanelClient::textOf(LWControl *control) const {
  char buffer[256] = "";
  LWValue value;
  value.str.type = LWV_STRING;
  value.str.buf = buffer;
  value.str.bufLen = sizeof buffer;
  control->get(control, CTL_VALUE, &value);
  return buffer;
}

bool PanelClient::build(GlobalFunc global, const char *title) {
  panels = static_cast<LWPanelFuncs *>(global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
  rasters = static_cast<LWRasterFuncs *>(global(LWRASTERFUNCS_GLOBAL, GFUSE_TRANSIENT));
  desktop = static_cast<LWDesktopFuncs *>(global(LWDESKTOPFUNCS_GLOBAL, GFUSE_TRANSIENT));
  // The desktop services may be missing, which onEscapeButton() checks for; without the other two
  // nothing has been created yet and the build stops.
  if (panels == nullptr || rasters == nullptr) return false;
  panel = panels->create(title, panels);
  if (panel == nullptr) return false;

  // The raster is filled with one colour, (0, 200, 0), which a picture shows as 0x00C800.
  raster = rasters->create(kRasterW, kRasterH, 0);
  rasters->drawRGBBox(raster, 0, 200, 0, 0, 0, kRasterW, kRasterH);

  // One descriptor serves all the controls. The type is set again whenever the kind changes, while
  // fields such as the width of 16 carry over from Info to File.
  LWControlDesc desc;
  desc.text.type = LWD_TEXT;
  desc.text.width = 20;
  name = panels->addControl(panel, "EditControl", &desc, "Name");
  desc.text.width = 16;
  info = panels->addControl(panel, "InfoControl", &desc, "Info");
  file = panels->addControl(panel, "FileControl", &desc, "File");
  desc.number.type = LWD_NUMBER;
  number = panels->addControl(panel, "FloatControl", &desc, "Number");
  // The handle of this first "+/-" is not kept and it gets no callback; it makes the label occur
  // twice, so the next one has to be told apart by number.
  panels->addControl(panel, "FloatControl", &desc, "+/-");
  // A second "+/-", which a script reaches as "+/-#2".
  numberVar = panels->addControl(panel, "FloatControl", &desc, "+/-");
  desc.choice.type = LWD_CHOICE;
  desc.choice.items = kModes;
  desc.choice.vertical = 0;
  mode = panels->addControl(panel, "ChoiceControl", &desc, "Mode");
  desc.popup.type = LWD_POPUP;
  desc.popup.width = 100;
  desc.popup.visItems = 0;
  desc.popup.count = &popupCount;
  desc.popup.name = &popupName;
  popup = panels->addControl(panel, "CustomPopupControl", &desc, "");
  // The list box keeps the pop-up's count and name functions, so it offers the same three items.
  desc.popup.visItems = 4;
  list = panels->addControl(panel, "ListBoxControl", &desc, "List");
  desc.stat.type = LWD_STATIC;
  desc.stat.lines = kStaticLines;
  text = panels->addControl(panel, "TextControl", &desc, "Text");
  desc.area.type = LWD_AREA;
  desc.area.width = 60;
  desc.area.height = 0;
  apply = panels->addControl(panel, "ButtonControl", &desc, "Apply");
  toggle = panels->addControl(panel, "BoolButtonControl", &desc, "Toggle");
  dialog = panels->addControl(panel, "ButtonControl", &desc, "Dialog");
  escape = panels->addControl(panel, "ButtonControl", &desc, "Escape!");
  desc.area.width = kGlW;
  desc.area.height = kGlH;
  gl = panels->addControl(panel, "OpenGLControl", &desc, "");

  // Fixed places are needed here: the pop-up has no label, so a script finds it by position, and
  // the picture tests sample the GL area by its coordinates.
  setInt(popup, CTL_X, kPopupX);
  setInt(popup, CTL_Y, kPopupY);
  setInt(gl, CTL_X, kGlX);
  setInt(gl, CTL_Y, kGlY);

  for (LWControl *c : {name, info, number, numberVar, mode, popup, list, apply, toggle, file}) {
    setPointer(c, CTL_EVENT, reinterpret_cast<void *>(&onControl));
    setPointer(c, CTL_USERDATA, this);
  }
  setPointer(dialog, CTL_EVENT, reinterpret_cast<void *>(&onDialogButton));
  setPointer(dialog, CTL_USERDATA, this);
  setPointer(escape, CTL_EVENT, reinterpret_cast<void *>(&onEscapeButton));
  setPointer(escape, CTL_USERDATA, this);
  setPointer(gl, CTL_EVENT, reinterpret_cast<void *>(&onGlDraw));
  setPointer(gl, CTL_USERDATA, this);

  // The mouse, key and draw callbacks get this pointer as their data; the controls have their own
  // user data, set above.
  panels->set(panel, PAN_USERDATA, this);
  panels->set(panel, PAN_USERDRAW, reinterpret_cast<void *>(&onPanelDraw));
  panels->set(panel, PAN_MOUSEBUTTON, reinterpret_cast<void *>(&onButton));
  panels->set(panel, PAN_MOUSEMOVE, reinterpret_cast<void *>(&onMove));
  panels->set(panel, PAN_USERKEYS, reinterpret_cast<void *>(&onKeyDown));
  panels->set(panel, PAN_USERKEYUPS, reinterpret_cast<void *>(&onKeyUp));
  // Sizes are passed by the address of an int, whereas the callbacks above are passed as the
  // pointer itself.
  int w = 420, h = 300;
  panels->set(panel, PAN_W, &w);
  panels->set(panel, PAN_H, &h);
  return true;
}

// The panel goes first because its draw callback uses the raster. Clearing both pointers makes a
// second call do nothing, but the control handles keep their old values and must not be used
// afterwards.
void PanelClient::destroy() {
  if (panel != nullptr) panels->destroy(panel);
  if (raster != nullptr) rasters->destroy(raster);
  panel = nullptr;
  raster = nullptr;
}

}  // namespace ewtest
