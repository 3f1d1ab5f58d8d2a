// The "LWPanelServices" table and the LWControl functions, acting on the
// panel model and telling the session's front end what changed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/panels/panel_model.h"

namespace ewhost::panels {
namespace {

// The pointer back to the model was put in priv by panelAddControl. A null api gives null, which
// the callers below take as nothing to do.
Control *controlOf(LWControl *api) {
  return api != nullptr ? static_cast<Control *>(api->priv) : nullptr;
}

// ---- Value conversions ----

int readInt(const LWValue *value) {
  // Floats round to the nearest whole number with halves away from zero, so 2.5 gives 3 and -2.5
  // gives -3. Strings go through atoi, which stops at the first character that does not fit:
  // "12.6" gives 12 and "abc" gives 0.
  switch (value->type) {
    case LWV_INTEGER:
      return value->intv.value;
    case LWV_FLOAT:
      return int(std::lround(value->flt.value));
    case LWV_STRING:
      return value->str.buf != nullptr ? std::atoi(value->str.buf) : 0;
    default:
      return 0;
  }
}

// Same conversions as readInt but without rounding. A string is parsed up to the first character
// that is not part of a number, so "0.5 m" gives 0.5.
double readFloat(const LWValue *value) {
  switch (value->type) {
    case LWV_INTEGER:
      return value->intv.value;
    case LWV_FLOAT:
      return value->flt.value;
    case LWV_STRING:
      return value->str.buf != nullptr ? std::strtod(value->str.buf, nullptr) : 0.0;
    default:
      return 0.0;
  }
}

// %g keeps six significant digits, so a float of 1234567 becomes "1.23457e+06" and does not come
// back exactly. Both number formats fit well within the 64 bytes.
std::string readString(const LWValue *value) {
  char text[64];
  switch (value->type) {
    case LWV_INTEGER:
      std::snprintf(text, sizeof text, "%d", value->intv.value);
      return text;
    case LWV_FLOAT:
      std::snprintf(text, sizeof text, "%g", value->flt.value);
      return text;
    case LWV_STRING:
      return value->str.buf != nullptr ? value->str.buf : "";
    default:
      return "";
  }
}

// bufLen counts the terminator, so a longer text is cut to bufLen - 1 characters and still ends in
// a zero: "Surface" into a buffer of 5 becomes "Surf". Without a buffer or a positive length
// nothing is written.
void writeString(LWValue *value, const std::string &text) {
  if (value->str.buf == nullptr || value->str.bufLen <= 0) return;
  const size_t n = std::min(text.size(), size_t(value->str.bufLen - 1));
  std::memcpy(value->str.buf, text.data(), n);
  value->str.buf[n] = '\0';
}

// The type already in value decides the form of the answer, so the caller must set it before the
// get. Any type other than float or string is answered in the integer member.
void writeInt(LWValue *value, int number) {
  switch (value->type) {
    case LWV_FLOAT:
      value->flt.value = number;
      break;
    case LWV_STRING:
      writeString(value, std::to_string(number));
      break;
    default:
      value->intv.value = number;
      break;
  }
}

// Counterpart of writeInt for fractional numbers: an integer receiver gets the rounded number, a
// string receiver the %g text, and any other type is answered in the float member.
void writeFloat(LWValue *value, double number) {
  switch (value->type) {
    case LWV_INTEGER:
      value->intv.value = int(std::lround(number));
      break;
    case LWV_STRING: {
      char text[64];
      std::snprintf(text, sizeof text, "%g", number);
      writeString(value, text);
      break;
    }
    default:
      value->flt.value = number;
      break;
  }
}

// These types keep their value in Control::text. Together with isIndexType and kFloat this decides
// which member CTL_VALUE reads and writes, so controlGet and controlSet must sort a type the same
// way.
bool isTextType(ControlType type) {
  return type == ControlType::kEdit || type == ControlType::kInfo || type == ControlType::kFile;
}

// These types keep their value in Control::index; for a bool button controlSet reduces it to 0 or
// 1.
bool isIndexType(ControlType type) {
  return type == ControlType::kChoice || type == ControlType::kPopup ||
         type == ControlType::kListBox || type == ControlType::kBoolButton;
}

// ---- LWControl ----

void controlDraw(LWControl *api, int mode) {
  if (Control *control = controlOf(api))
    control->panel->session->frontEnd().drawControl(*control, mode);
}

// value is both input and output: its type says which form is wanted, and the write helpers
// convert to it. An unknown tag leaves value as it was.
void controlGet(LWControl *api, uint32_t tag, LWValue *value) {
  Control *control = controlOf(api);
  if (control == nullptr || value == nullptr) return;
  switch (tag) {
    case CTL_X:
      writeInt(value, control->x);
      break;
    case CTL_Y:
      writeInt(value, control->y);
      break;
    case CTL_W:
      writeInt(value, control->width);
      break;
    case CTL_H:
      writeInt(value, control->height);
      break;
    case CTL_HOTX:
      writeInt(value, control->hotX());
      break;
    case CTL_LABELWIDTH:
      writeInt(value, control->labelWidth);
      break;
    // Pointers are not converted: the event function and the user data go straight into the
    // pointer member, whatever type value carries.
    case CTL_EVENT:
      value->ptr.ptr = reinterpret_cast<void *>(control->event);
      break;
    case CTL_USERDATA:
      value->ptr.ptr = control->userData;
      break;
    case CTL_VALUE:
      if (isTextType(control->type)) {
        // A numeric receiver gets the parsed text. With "12.6" in the control an integer receiver
        // gets 13, because the text is read as a double and then rounded.
        if (value->type == LWV_STRING)
          writeString(value, control->text);
        else
          writeFloat(value, std::strtod(control->text.c_str(), nullptr));
      } else if (control->type == ControlType::kFloat) {
        writeFloat(value, control->number);
      } else if (isIndexType(control->type)) {
        writeInt(value, control->index);
      } else {
        // Control types that hold no value answer 0 in the caller's form, so the caller does not
        // read back what was in value before.
        writeInt(value, 0);
      }
      break;
    default:
      break;
  }
}

// A known tag leaves the switch by break and so reaches the notice to the front end at the end; an
// unknown tag returns early and reports no change.
void controlSet(LWControl *api, uint32_t tag, LWValue *value) {
  Control *control = controlOf(api);
  if (control == nullptr || value == nullptr) return;
  switch (tag) {
    case CTL_X:
      control->x = readInt(value);
      break;
    case CTL_Y:
      control->y = readInt(value);
      break;
    case CTL_W:
      // The width stays at least one more than the label's, so there is room beside the label:
      // with a label width of 60, asking for 40 gives 61.
      control->width = std::max(readInt(value), control->labelWidth + 1);
      break;
    case CTL_H:
      control->height = std::max(readInt(value), 1);
      break;
    case CTL_EVENT:
      control->event = reinterpret_cast<LWCtlEventFunc *>(value->ptr.ptr);
      break;
    case CTL_USERDATA:
      control->userData = value->ptr.ptr;
      break;
    case CTL_ACTIVATE:
      // Focus is cleared on the whole panel first, so at most one control has it afterwards.
      for (const auto &other : control->panel->controls) other->hasFocus = false;
      control->hasFocus = true;
      break;
    case CTL_VALUE:
      if (isTextType(control->type))
        control->text = readString(value);
      else if (control->type == ControlType::kFloat)
        control->number = readFloat(value);
      else if (control->type == ControlType::kBoolButton)
        control->index = readInt(value) != 0;
      else if (isIndexType(control->type))
        control->index = readInt(value);
      break;
    default:
      return;
  }
  // Sent after the model is updated, so the front end sees the new state. It is sent even when the
  // value set equals the old one.
  control->panel->session->frontEnd().controlChanged(*control);
}

// ---- LWPanelFuncs ----

LWPanelID panelCreate(const char *title, LWPanelFuncs *funcs) {
  // The session is found from the function table the caller passes back, so a table that belongs
  // to no session creates nothing and gives null.
  PanelSession *session = PanelSession::ofTable(funcs);
  return session != nullptr ? session->createPanel(title) : nullptr;
}

void panelDestroy(LWPanelID handle) {
  Panel *panel = PanelSession::panelOf(handle);
  if (panel == nullptr) return;
  // Only a blocking open stops the destruction. A panel opened without PANF_BLOCKING has no such
  // call waiting on it and is destroyed while open.
  if (panel->open && (panel->flags & PANF_BLOCKING)) {
    // Its open is still running further up the stack and uses it.
    panel->session->diagnostics().push_back("destroy: the panel \"" + panel->title +
                                            "\" is open; it was not destroyed");
    return;
  }
  panel->session->destroyPanel(panel);
}

int panelOpen(LWPanelID handle, int flags) {
  Panel *panel = PanelSession::panelOf(handle);
  if (panel == nullptr) return 0;
  // Opening twice would start a second open on the same model, so it is refused with a diagnostic
  // and the same 0 that a bad handle gives.
  if (panel->open) {
    panel->session->diagnostics().push_back("open: the panel \"" + panel->title +
                                            "\" is already open");
    return 0;
  }
  return panel->session->openPanel(*panel, flags);
}

// Only asks for the close, with a result of 0; a panel that is not open is left alone, so calling
// this twice does no harm.
void panelClose(LWPanelID handle) {
  Panel *panel = PanelSession::panelOf(handle);
  if (panel != nullptr && panel->open) panel->requestClose(0);
}

// When setting, value is the function pointer itself, and null clears the slot. When getting,
// loadCallback takes value as the address of a pointer to fill in.
template <typename F>
void storeCallback(F *&slot, void *value) {
  slot = reinterpret_cast<F *>(value);
}
template <typename F>
void loadCallback(F *slot, void *value) {
  *static_cast<void **>(value) = reinterpret_cast<void *>(slot);
}

// What value must point to depends on the tag: an int for the position, size and mouse tags, a
// pointer for the callbacks and user data. Unknown tags write nothing.
void panelGet(LWPanelID handle, uint32_t tag, void *value) {
  Panel *panel = PanelSession::panelOf(handle);
  if (panel == nullptr || value == nullptr) return;
  int *number = static_cast<int *>(value);
  switch (tag) {
    case PAN_X:
      *number = panel->screenX();
      break;
    case PAN_Y:
      *number = panel->screenY();
      break;
    case PAN_W:
      *number = panel->width();
      break;
    case PAN_H:
      *number = panel->height();
      break;
    case PAN_MOUSEX:
      *number = panel->mouseX;
      break;
    case PAN_MOUSEY:
      *number = panel->mouseY;
      break;
    case PAN_USERDRAW:
      loadCallback(panel->drawCallback, value);
      break;
    case PAN_USERKEYS:
      loadCallback(panel->keyDown, value);
      break;
    case PAN_USERKEYUPS:
      loadCallback(panel->keyUp, value);
      break;
    case PAN_MOUSEBUTTON:
      loadCallback(panel->mouseButton, value);
      break;
    case PAN_MOUSEMOVE:
      loadCallback(panel->mouseMove, value);
      break;
    case PAN_USERDATA:
      *static_cast<void **>(value) = panel->userData;
      break;
    default:
      break;
  }
}

// For position and size value points to an int, while for the callbacks and user data value is
// itself what is stored. Null therefore clears a callback but leaves the position and size
// unchanged.
void panelSet(LWPanelID handle, uint32_t tag, void *value) {
  Panel *panel = PanelSession::panelOf(handle);
  if (panel == nullptr) return;
  const int number = value != nullptr ? *static_cast<const int *>(value) : 0;
  switch (tag) {
    case PAN_X:
    case PAN_Y:
      if (value == nullptr) return;
      // The other coordinate keeps the place the panel would have had.
      if (!panel->placed) {
        // Both coordinates are fixed at once, and the one named by the tag is then overwritten: an
        // unplaced panel that would appear at (100, 80) lands at (300, 80) after PAN_X is set to
        // 300.
        panel->x = panel->screenX();
        panel->y = panel->screenY();
        panel->placed = true;
      }
      (tag == PAN_X ? panel->x : panel->y) = number;
      break;
    case PAN_W:
      // Only a request is stored, and a negative one counts as 0. PAN_W reads width() instead, so
      // a get need not return the number set here.
      if (value != nullptr) panel->requestedWidth = std::max(number, 0);
      break;
    case PAN_H:
      if (value != nullptr) panel->requestedHeight = std::max(number, 0);
      break;
    case PAN_USERDRAW:
      storeCallback(panel->drawCallback, value);
      break;
    case PAN_USERKEYS:
      storeCallback(panel->keyDown, value);
      break;
    case PAN_USERKEYUPS:
      storeCallback(panel->keyUp, value);
      break;
    case PAN_MOUSEBUTTON:
      storeCallback(panel->mouseButton, value);
      break;
    case PAN_MOUSEMOVE:
      storeCallback(panel->mouseMove, value);
      break;
    case PAN_USERDATA:
      panel->userData = value;
      break;
    default:
      return;
  }
  panel->session->frontEnd().panelChanged(*panel);
}

// Both checks come before anything is built, so a refused control leaves the panel unchanged and
// gives null with a diagnostic. On success the panel owns the control and the caller gets a
// pointer into it.
LWControl *panelAddControl(LWPanelID handle, const char *typeName, LWControlDesc *desc,
                           const char *label) {
  Panel *panel = PanelSession::panelOf(handle);
  if (panel == nullptr) return nullptr;
  ControlType type;
  if (!controlTypeOf(typeName, &type)) {
    panel->session->diagnostics().push_back(std::string("addControl: unknown control type \"") +
                                            (typeName != nullptr ? typeName : "(null)") + "\"");
    return nullptr;
  }
  const int kind = descriptorKindOf(type);
  // A null descriptor is accepted for any type; the kind is then filled in below, so desc.type
  // matches the control type either way.
  if (desc != nullptr && desc->type != kind) {
    panel->session->diagnostics().push_back(std::string("addControl: ") + typeName +
                                            " takes a descriptor of kind " + std::to_string(kind) +
                                            ", not " + std::to_string(desc->type));
    return nullptr;
  }
  auto control = std::make_unique<Control>();
  control->panel = panel;
  control->type = type;
  if (desc != nullptr) control->desc = *desc;
  control->desc.type = kind;
  control->label = label != nullptr ? label : "";
  // A list box starts at -1, no row chosen, while the other index types start at their first
  // entry.
  control->index = type == ControlType::kListBox ? -1 : 0;
  control->api.draw = &controlDraw;
  control->api.get = &controlGet;
  control->api.set = &controlSet;
  // The Control lives on the heap and only its unique_ptr moves into the panel's list, so this
  // address, and that of api, stay valid when the list grows.
  control->api.priv = control.get();
  measureControl(*control);
  // Below every control so far, at the left margin.
  control->x = kPanelMargin;
  // The loop takes the lowest bottom edge plus a gap of 4, not the last control added: a control
  // at y 10 with height 20 puts the new one at 34 unless another reaches lower.
  control->y = kPanelMargin;
  for (const auto &other : panel->controls)
    control->y = std::max(control->y, other->y + other->height + 4);
  // Added before the front end is told, so the control is already in the panel's list then. The
  // local pointer is empty after the move, hence the reference taken from the list.
  panel->controls.push_back(std::move(control));
  Control &added = *panel->controls.back();
  panel->session->frontEnd().controlChanged(added);
  return &added.api;
}

const LWDisplayMetrics *displayMetrics() { return &PanelSession::metrics(); }

const LWPanelDrawFuncs kDrawFuncs = {&displayMetrics};

}  // namespace

// Returned by value so that a session can hold a table of its own, which is what panelCreate needs
// to tell sessions apart. The draw functions are one constant table that the copies share.
LWPanelFuncs panelFuncsTemplate() {
  LWPanelFuncs funcs{};
  funcs.create = &panelCreate;
  funcs.destroy = &panelDestroy;
  funcs.open = &panelOpen;
  funcs.close = &panelClose;
  funcs.get = &panelGet;
  funcs.set = &panelSet;
  funcs.addControl = &panelAddControl;
  funcs.drawFuncs = &kDrawFuncs;
  return funcs;
}

}  // namespace ewhost::panels
