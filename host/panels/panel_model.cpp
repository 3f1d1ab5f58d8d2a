// The panel model: pictures, control types and sizes, panel sizes and
// lookups, the session's panels, and events delivered to the callbacks.
#include "host/panels/panel_model.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include "host/panels/bitmap_font.h"

namespace ewhost::panels {

// ---- Image ----

Image::Image(int w, int h, uint8_t r, uint8_t g, uint8_t b)
    : width(std::max(w, 0)), height(std::max(h, 0)), rgb(size_t(width) * height * 3) {
  // The buffer is sized from the clamped members, so a negative width or height gives an empty
  // picture and this fill does nothing.
  fill(r, g, b);
}

void Image::fill(uint8_t r, uint8_t g, uint8_t b) {
  // Written as i + 2 < size rather than i < size - 2, because the unsigned subtraction would wrap
  // on an empty picture.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
}

void Image::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  // Pixels outside the picture are dropped, so callers may draw partly or wholly off the edge
  // without clipping first.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t *p = &rgb[(size_t(y) * width + x) * 3];
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

void Image::fillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  // Clipping to the picture first keeps the loops to visible pixels: in a picture 100 wide, x = -5
  // with w = 20 fills columns 0 to 14. A zero or negative size leaves the loops empty.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) setPixel(px, py, r, g, b);
}

void Image::copyFrom(const Image &source, int sx, int sy, int x, int y, int w, int h) {
  // Clip the source rectangle, then the destination, moving both together.
  if (sx < 0) {
    // Subtracting a negative sx moves the target right by the columns cut off: sx = -3, x = 10, w
    // = 20 becomes sx = 0, x = 13, w = 17, so each remaining pixel still lands where it would
    // have.
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  if (x < 0) {
    // This step can only raise sx, so the source clipping above still holds.
    sx -= x;
    w += x;
    x = 0;
  }
  if (y < 0) {
    sy -= y;
    h += y;
    y = 0;
  }
  // The right and bottom edges are limited by whichever picture ends first; with no rows left the
  // loop copies nothing.
  w = std::min({w, source.width - sx, width - x});
  h = std::min({h, source.height - sy, height - y});
  for (int row = 0; row < h; ++row)
    std::memcpy(&rgb[(size_t(y + row) * width + x) * 3],
                &source.rgb[(size_t(sy + row) * source.width + sx) * 3],
                size_t(std::max(w, 0)) * 3);
}

// ---- Control types ----

namespace {

struct TypeEntry {
  const char *name;
  ControlType type;
  int descriptorKind;
};

// One row per control type, searched by name and by type. The first row is also the fallback of
// entryOf, so its position matters.
constexpr TypeEntry kTypes[] = {
    {"InfoControl", ControlType::kInfo, LWD_TEXT},
    {"EditControl", ControlType::kEdit, LWD_TEXT},
    {"FloatControl", ControlType::kFloat, LWD_NUMBER},
    {"ChoiceControl", ControlType::kChoice, LWD_CHOICE},
    {"CustomPopupControl", ControlType::kPopup, LWD_POPUP},
    {"ListBoxControl", ControlType::kListBox, LWD_POPUP},
    {"TextControl", ControlType::kText, LWD_STATIC},
    {"ButtonControl", ControlType::kButton, LWD_AREA},
    {"BoolButtonControl", ControlType::kBoolButton, LWD_AREA},
    {"FileControl", ControlType::kFile, LWD_TEXT},
    {"OpenGLControl", ControlType::kOpenGL, LWD_AREA},
};

const TypeEntry &entryOf(ControlType type) {
  for (const TypeEntry &entry : kTypes)
    if (entry.type == type) return entry;
  return kTypes[0];
}

int textWidth(const std::string &text) { return textWidthOf(text); }

// The label and its gap, or nothing for no label.
int labelSpace(const std::string &label) {
  return label.empty() ? 0 : textWidth(label) + kLabelGap;
}

struct SurfaceInset {
  int x, y;
};

// The margin between a GL control's box and its drawing surface, chosen by the session's host
// build. A control not yet attached to a panel with a session is treated as being on
// kFramelessBuild.
SurfaceInset surfaceInset(const Control &control) {
  const int build = control.panel != nullptr && control.panel->session != nullptr
                        ? control.panel->session->hostBuild()
                        : kFramelessBuild;
  return build < kFramelessBuild ? SurfaceInset{12, 6} : SurfaceInset{0, 4};
}

}  // namespace

// The match is exact and case-sensitive; when it fails, *type keeps its old value.
bool controlTypeOf(const char *typeName, ControlType *type) {
  if (typeName == nullptr) return false;
  for (const TypeEntry &entry : kTypes)
    if (std::strcmp(entry.name, typeName) == 0) {
      *type = entry.type;
      return true;
    }
  return false;
}

const char *controlTypeName(ControlType type) { return entryOf(type).name; }
int descriptorKindOf(ControlType type) { return entryOf(type).descriptorKind; }

std::vector<std::string> Control::items() const {
  std::vector<std::string> result;
  if (type == ControlType::kChoice) {
    // The choice list ends at a null pointer; a null list counts as empty.
    for (const char **item = desc.choice.items; item != nullptr && *item != nullptr; ++item)
      result.emplace_back(*item);
  } else if (type == ControlType::kPopup || type == ControlType::kListBox) {
    // Popup and list box entries are asked from the callbacks on every call, so the result follows
    // the module's current data.
    const int count = desc.popup.count != nullptr ? desc.popup.count(userData) : 0;
    for (int i = 0; i < count; ++i) {
      const char *name = desc.popup.name != nullptr ? desc.popup.name(userData, i) : nullptr;
      // A missing name becomes an empty string rather than being skipped, so positions in the
      // result still match the callback's indices.
      result.emplace_back(name != nullptr ? name : "");
    }
  }
  return result;
}

// Sets labelWidth, height and width from the descriptor and label; x and y are left alone. A GL
// control needs its panel set beforehand, since its inset depends on the session's host build.
void measureControl(Control &control) {
  const LWControlDesc &desc = control.desc;
  int input = 0;
  control.height = kRowHeight;
  control.labelWidth = labelSpace(control.label);
  switch (control.type) {
    case ControlType::kInfo:
    case ControlType::kEdit:
    case ControlType::kFile:
      input = std::max(desc.text.width, 1) * kCharWidth + 4;
      break;
    case ControlType::kFloat:
      // Room for every "%g" form of a number, such as -1.23457e-05 or
      // 0.00602941, whole.
      input = 12 * kCharWidth + 16;
      break;
    case ControlType::kChoice: {
      int count = 0;
      for (const char **item = desc.choice.items; item != nullptr && *item != nullptr; ++item) {
        const int itemWidth = textWidth(*item) + 24;
        // Vertical choices take the widest item, horizontal ones the sum: texts 30 and 50 wide
        // need 74 stacked, or 54 + 74 = 128 side by side.
        input = desc.choice.vertical ? std::max(input, itemWidth) : input + itemWidth;
        ++count;
      }
      if (desc.choice.vertical) control.height = std::max(count, 1) * kRowHeight;
      break;
    }
    case ControlType::kPopup:
      input = std::max(desc.popup.width, 1);
      break;
    case ControlType::kListBox:
      input = std::max(desc.popup.width, 1);
      control.height = std::max(desc.popup.visItems, 1) * kListLineHeight + 4;
      break;
    case ControlType::kText: {
      int lines = 0;
      for (const char **line = desc.stat.lines; line != nullptr && *line != nullptr; ++line) {
        input = std::max(input, textWidth(*line));
        ++lines;
      }
      control.height = std::max(lines, 1) * kRowHeight;
      break;
    }
    case ControlType::kButton:
    case ControlType::kBoolButton:
      // The label is on the button itself.
      control.labelWidth = 0;
      // A descriptor size of zero or less means the button fits its label, with 16 to spare, and
      // is one row high.
      input = desc.area.width > 0 ? desc.area.width : textWidth(control.label) + 16;
      control.height = desc.area.height > 0 ? desc.area.height : kRowHeight;
      break;
    case ControlType::kOpenGL: {
      const SurfaceInset inset = surfaceInset(control);
      // The inset is added to the requested size and taken off again in glSurfaceOf, so a
      // requested width of 200 with an inset of 12 makes the input part 212 wide and the surface
      // 200 again. Both must use the same inset.
      input = std::max(desc.area.width, 1) + inset.x;
      control.height = (desc.area.height > 0 ? desc.area.height : kRowHeight) + inset.y;
      break;
    }
  }
  control.width = control.labelWidth + input;
}

// The part of the control that GL draws into, in panel coordinates, at least 1 by 1 even for a
// control too small for its inset.
SurfaceRect glSurfaceOf(const Control &control) {
  const SurfaceInset inset = surfaceInset(control);
  return {control.hotX() + inset.x, control.y + inset.y,
          std::max(control.width - control.labelWidth - inset.x, 1),
          std::max(control.height - inset.y, 1)};
}

// ---- Panel ----

int Panel::width() const {
  // The requested size is only a minimum: the panel grows until every control fits with a margin
  // on its right.
  int w = requestedWidth;
  for (const auto &control : controls) w = std::max(w, control->x + control->width + kPanelMargin);
  return std::max(w, 1);
}

int Panel::height() const {
  int h = requestedHeight;
  for (const auto &control : controls) h = std::max(h, control->y + control->height + kPanelMargin);
  return std::max(h, 1);
}

// An unplaced panel is centred from its current size, so a panel 400 wide on a 1920 screen starts
// at 760 and shifts if controls widen it.
int Panel::screenX() const { return placed ? x : (PanelSession::metrics().width - width()) / 2; }

int Panel::screenY() const { return placed ? y : (PanelSession::metrics().height - height()) / 2; }

// nth counts from 1, in the order of the controls list. It goes down only on a matching label,
// because && skips the decrement otherwise.
Control *Panel::findByLabel(const std::string &text, int nth) const {
  for (const auto &control : controls)
    if (control->label == text && --nth == 0) return control.get();
  return nullptr;
}

Control *Panel::findAt(int px, int py) const {
  // An exact top-left corner wins over containment, so a control that starts inside another's box
  // can still be picked; overlaps go to the earlier control.
  for (const auto &control : controls)
    if (control->x == px && control->y == py) return control.get();
  for (const auto &control : controls)
    if (control->contains(px, py)) return control.get();
  return nullptr;
}

// ---- Session ----

namespace {

// The live panels of all sessions in the process, letting a raw handle be checked by address
// without being dereferenced.
std::unordered_set<Panel *> &livePanels() {
  static std::unordered_set<Panel *> panels;
  return panels;
}

// Blocking panels now open, across all sessions, with the innermost at the back.
std::vector<Panel *> &openStack() {
  static std::vector<Panel *> stack;
  return stack;
}

}  // namespace

PanelSession::PanelSession(std::unique_ptr<FrontEnd> frontEnd) : frontEnd_(std::move(frontEnd)) {
  funcs_.table = panelFuncsTemplate();
  funcs_.session = this;
  // The screen size is shared by the whole process, so the session made last sets it; until one
  // exists it is 1920 by 1080.
  metrics() = frontEnd_->displayMetrics();
}

LWDisplayMetrics &PanelSession::metrics() {
  static LWDisplayMetrics screen{1920, 1080};
  return screen;
}

PanelSession::~PanelSession() {
  while (!panels_.empty()) destroyPanel(panels_.back().get());
}

PanelSession *PanelSession::ofTable(LWPanelFuncs *table) {
  // Only tables made by a session are handed out, and the table is the first
  // member of its Table record.
  return table != nullptr ? reinterpret_cast<Table *>(table)->session : nullptr;
}

Panel *PanelSession::createPanel(const char *title) {
  auto panel = std::make_unique<Panel>();
  panel->session = this;
  panel->title = title != nullptr ? title : "";
  livePanels().insert(panel.get());
  panels_.push_back(std::move(panel));
  // The panel sits behind a unique_ptr, so this pointer stays good when the vector grows, until
  // destroyPanel frees it.
  return panels_.back().get();
}

void PanelSession::destroyPanel(Panel *panel) {
  auto it = std::find_if(panels_.begin(), panels_.end(),
                         [panel](const std::unique_ptr<Panel> &p) { return p.get() == panel; });
  // A panel this session does not own is ignored, going by address alone.
  if (it == panels_.end()) return;
  // The front end is told while the panel is still whole; the erase from panels_ below frees it,
  // so it has to come last.
  frontEnd_->panelDestroyed(*panel);
  auto &stack = openStack();
  stack.erase(std::remove(stack.begin(), stack.end(), panel), stack.end());
  livePanels().erase(panel);
  panels_.erase(it);
}

bool PanelSession::owns(const Panel *panel) const {
  for (const auto &p : panels_)
    if (p.get() == panel) return true;
  return false;
}

Panel *PanelSession::panelOf(LWPanelID handle) {
  Panel *panel = static_cast<Panel *>(handle);
  return livePanels().count(panel) != 0 ? panel : nullptr;
}

Panel *PanelSession::innermostOpenPanel() {
  return openStack().empty() ? nullptr : openStack().back();
}

Panel *PanelSession::openPanelUnder(const Panel &panel) {
  const auto &stack = openStack();
  // The decrement in the test stops i at 1, so the bottom entry has nothing under it: with A, B, C
  // stacked, C gives B and A gives null.
  for (size_t i = stack.size(); i-- > 1;)
    if (stack[i] == &panel) return stack[i - 1];
  return nullptr;
}

int PanelSession::openPanel(Panel &panel, int flags) {
  // State from an earlier showing is cleared before the front end runs, so an old close request or
  // result does not carry over.
  panel.flags = flags;
  panel.closeRequested = false;
  panel.result = 0;
  panel.heldButtons = 0;
  panel.open = true;
  // A non-blocking panel returns here with open still true and never enters the stack.
  if (!(flags & PANF_BLOCKING)) return frontEnd_->open(panel, flags);
  openStack().push_back(&panel);
  const int result = frontEnd_->open(panel, flags);
  auto &stack = openStack();
  // Removal goes by address rather than by popping, so only this panel's entry goes, whatever is
  // on top by then.
  stack.erase(std::remove(stack.begin(), stack.end(), &panel), stack.end());
  panel.open = false;
  return result;
}

// ---- Events ----

void deliverMouse(Panel &panel, bool isMove, int qualifiers, int x, int y) {
  // The position is recorded even when the panel did not ask for mouse events; only the callbacks
  // depend on PANF_MOUSETRAP.
  panel.mouseX = x;
  panel.mouseY = y;
  if (!(panel.flags & PANF_MOUSETRAP)) return;
  LWPanMouseFunc *callback = isMove ? panel.mouseMove : panel.mouseButton;
  if (callback != nullptr) callback(&panel, panel.userData, qualifiers, x, y);
}

void deliverKey(Panel &panel, bool down, int code) {
  // Return and Escape close the panel on key down, with result 1 or 0. Their key up is swallowed
  // too, so the module's key callbacks see neither key, even with PANF_MOUSETRAP.
  if (code == LWDK_RETURN || code == LWDK_ESCAPE) {
    if (down) panel.requestClose(code == LWDK_RETURN ? 1 : 0);
    return;
  }
  if (!(panel.flags & PANF_MOUSETRAP)) return;
  LWPanKeyFunc *callback = down ? panel.keyDown : panel.keyUp;
  if (callback != nullptr) callback(&panel, panel.userData, code);
}

void fireControlEvent(Control &control) {
  if (control.event != nullptr) control.event(&control.api, control.userData);
}

void paintBackground(Panel &panel) {
  // A fresh picture at the current panel size replaces the old one, discarding earlier drawing,
  // before the callback runs so that it draws on the new background.
  panel.picture =
      Image(panel.width(), panel.height(), kBackground[0], kBackground[1], kBackground[2]);
  if (panel.drawCallback != nullptr) panel.drawCallback(&panel, panel.userData);
}

}  // namespace ewhost::panels
