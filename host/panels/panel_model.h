// The toolkit-free model of the host's panels: panels, their controls and
// values, rasters, and the session that owns them and the front end showing them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeler_panels.h"

namespace ewhost::panels {

// An RGB picture, rows from the top, three bytes a pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  Image() = default;
  Image(int w, int h, uint8_t r, uint8_t g, uint8_t b);
  void fill(uint8_t r, uint8_t g, uint8_t b);
  // Clipped to the picture.
  void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b);
  void fillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);
  // Copies w x h pixels of source at (sx, sy) to (x, y), clipped to both.
  void copyFrom(const Image &source, int sx, int sy, int x, int y, int w, int h);
  const uint8_t *pixel(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// The panel background colour (LWP_BACKGROUND).
constexpr uint8_t kBackground[3] = {192, 192, 192};

enum class ControlType {
  kInfo,
  kEdit,
  kFloat,
  kChoice,
  kPopup,
  kListBox,
  kText,
  kButton,
  kBoolButton,
  kFile,
  kOpenGL,
};

// The type of a type name, false for an unknown one.
bool controlTypeOf(const char *typeName, ControlType *type);
const char *controlTypeName(ControlType type);
// The descriptor kind a type takes (LWD_*).
int descriptorKindOf(ControlType type);

struct Panel;

// Pixel metrics of the host's layout; the front ends draw within them.
constexpr int kCharWidth = 5;   // one character of a text field's width in characters
constexpr int kRowHeight = 20;  // default control height
constexpr int kLabelGap = 4;    // between a label and its input area
constexpr int kListLineHeight = 14;

struct Control {
  LWControl api{};  // handed to the module; api.priv points here
  Panel *panel = nullptr;
  ControlType type = ControlType::kInfo;
  LWControlDesc desc{};
  std::string label;
  int x = 0;
  int y = 0;
  int width = 0;  // label and input area
  int height = kRowHeight;
  int labelWidth = 0;
  // Values: the text of text fields, the number of float fields, the index of
  // choices, pop-ups and list boxes (-1: no list line), 0 or 1 of toggles.
  std::string text;
  double number = 0.0;
  int index = 0;
  LWCtlEventFunc *event = nullptr;
  void *userData = nullptr;
  bool hasFocus = false;
  void *frontEndData = nullptr;  // the front end's (a widget, a GL buffer)

  int hotX() const { return x + labelWidth; }
  // The items of a choice, pop-up or list box, as the control shows them now.
  std::vector<std::string> items() const;
  // Whether the point (panel pixels) is on the control.
  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

class FrontEnd;
class PanelSession;

struct Panel {
  PanelSession *session = nullptr;
  std::string title;
  int x = 0;
  int y = 0;
  bool placed = false;  // x and y were set
  int requestedWidth = 0;
  int requestedHeight = 0;
  int mouseX = 0;
  int mouseY = 0;
  LWPanDrawFunc *drawCallback = nullptr;
  LWPanKeyFunc *keyDown = nullptr;
  LWPanKeyFunc *keyUp = nullptr;
  LWPanMouseFunc *mouseButton = nullptr;
  LWPanMouseFunc *mouseMove = nullptr;
  void *userData = nullptr;
  std::vector<std::unique_ptr<Control>> controls;
  Image picture;  // the background and what blitPanel put there since the last repaint

  // Open state.
  bool open = false;
  int flags = 0;
  bool closeRequested = false;
  int result = 0;
  int heldButtons = 0;  // MOUSE_LEFT / MOUSE_RIGHT while held
  void *frontEndData = nullptr;

  // The screen place of the content's top-left corner: where the module put
  // it, else centred on the screen.
  int screenX() const;
  int screenY() const;
  // The size the panel has: at least the requested one, large enough for
  // every control with a margin.
  int width() const;
  int height() const;
  // Ends the open panel with the result once the running event returns.
  void requestClose(int withResult) {
    closeRequested = true;
    result = withResult;
  }
  // The control with this label (the nth of them, from 1), or at this place.
  Control *findByLabel(const std::string &label, int nth = 1) const;
  Control *findAt(int px, int py) const;
};

constexpr int kPanelMargin = 8;

// The panel functions without their session (panel_services.cpp).
LWPanelFuncs panelFuncsTemplate();

// Sizes a control from its type, label and descriptor.
void measureControl(Control &control);

// Where an "OpenGLControl" draws: the host's control keeps a frame above and
// to the left of its drawing surface, 6 and 12 pixels in builds up to 415
// and 4 and 0 from build 416 on; the surface has the size the descriptor
// asked for. Mouse positions over the surface are reported in panel pixels.
struct SurfaceRect {
  int x, y, width, height;
};
constexpr int kFramelessBuild = 416;
SurfaceRect glSurfaceOf(const Control &control);

// The session: every panel the module made, the front end that shows them,
// the display metrics and the desktop state of a headless screen.
class PanelSession {
 public:
  explicit PanelSession(std::unique_ptr<FrontEnd> frontEnd);
  ~PanelSession();
  PanelSession(const PanelSession &) = delete;
  PanelSession &operator=(const PanelSession &) = delete;

  FrontEnd &frontEnd() { return *frontEnd_; }
  // The tables handed to a module.
  LWPanelFuncs *panelFuncs() { return &funcs_.table; }
  static LWRasterFuncs *rasterFuncs();
  static LWDesktopFuncs *desktopFuncs();
  // The session of a table that create received, or nullptr.
  static PanelSession *ofTable(LWPanelFuncs *table);

  Panel *createPanel(const char *title);
  void destroyPanel(Panel *panel);
  bool owns(const Panel *panel) const;
  // The live panel of a handle from any session, or nullptr.
  static Panel *panelOf(LWPanelID handle);
  const std::vector<std::unique_ptr<Panel>> &panels() const { return panels_; }

  // The screen's metrics (one screen a process: the latest session's front end
  // sets them).
  static LWDisplayMetrics &metrics();
  // The innermost panel in a blocking open, of any session, or nullptr.
  static Panel *innermostOpenPanel();
  // The panel in a blocking open just under this one (which opened it), or
  // nullptr.
  static Panel *openPanelUnder(const Panel &panel);
  // Runs the front end's open, keeping the innermost open panel.
  int openPanel(Panel &panel, int flags);

  // What went wrong in a module's calls or a script, one text each.
  std::vector<std::string> &diagnostics() { return diagnostics_; }
  // A script line that could not be played, a picture that could not be
  // written: the run's panels ended as cancelled because of it.
  void noteScriptFailure() { scriptFailed_ = true; }
  void noteSnapshotFailure() { snapshotFailed_ = true; }
  bool scriptFailed() const { return scriptFailed_; }
  bool snapshotFailed() const { return snapshotFailed_; }

  // The build number of the host whose panels these are (the layout of a
  // GL area follows it); kFramelessBuild until a source is set.
  void setHostBuild(std::function<int()> build) { hostBuild_ = std::move(build); }
  int hostBuild() const { return hostBuild_ ? hostBuild_() : kFramelessBuild; }

 private:
  struct Table {
    LWPanelFuncs table;  // first, so a table pointer is the Table's
    PanelSession *session;
  };
  Table funcs_;
  std::unique_ptr<FrontEnd> frontEnd_;
  std::vector<std::unique_ptr<Panel>> panels_;
  std::vector<std::string> diagnostics_;
  std::function<int()> hostBuild_;
  bool scriptFailed_ = false;
  bool snapshotFailed_ = false;
};

// What a front end does with the model. The session's panel functions keep
// the model up to date and tell the front end; the front end delivers the
// user's actions back through the event functions below.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows the panel; with PANF_BLOCKING returns its result when closed.
  virtual int open(Panel &panel, int flags) = 0;
  // A control changed its value or place from the module's side.
  virtual void controlChanged(Control &) {}
  // The module set a panel's place, size or callbacks.
  virtual void panelChanged(Panel &) {}
  // draw(control, mode).
  virtual void drawControl(Control &control, int mode) = 0;
  // blitPanel wrote into the panel's picture.
  virtual void pictureChanged(Panel &) {}
  // A panel is about to be destroyed.
  virtual void panelDestroyed(Panel &) {}
  // The desktop.
  virtual void getCursor(int *x, int *y) = 0;
  virtual void setCursor(int x, int y) = 0;
  virtual void showCursor(bool shown) = 0;
  // The display metrics at session start.
  virtual LWDisplayMetrics displayMetrics() { return {1920, 1080}; }
  // A message of the host's message service (title and text): a window
  // front end shows it in a modal box with one button.
  virtual void showMessage(const std::string & /*title*/, const std::string & /*text*/) {}
};

// Events from a front end to the panel's and controls' callbacks. Mouse and
// key events reach the callbacks only while the panel is open with
// PANF_MOUSETRAP; Enter and Escape close the panel instead.
void deliverMouse(Panel &panel, bool isMove, int qualifiers, int x, int y);
void deliverKey(Panel &panel, bool down, int code);
void fireControlEvent(Control &control);

// Starts a repaint: the panel's picture becomes its background at its
// current size, then the panel's draw callback runs (its blits land there).
void paintBackground(Panel &panel);

}  // namespace ewhost::panels
