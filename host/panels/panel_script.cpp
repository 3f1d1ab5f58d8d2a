// The headless front end: the script language, played line by line by each
// blocking open; a nested open goes on reading the same lines.
#include "host/panels/panel_script.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/panels/gl_area.h"
#include "host/panels/panel_picture.h"

namespace ewhost::panels {
namespace {

// Blank-separated words; a word in double quotes may hold blanks.
bool splitWords(const std::string &line, std::vector<std::string> *words, std::string *error) {
  // A quote counts only at the start of a word. The line choose "Face Surface"#2 3 gives three
  // words: choose, Face Surface#2 and 3. An empty pair of quotes gives an empty word, which lets
  // set clear a text field.
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        *error = "unterminated quote";
        return false;
      }
      word = line.substr(i + 1, end - i - 1);
      i = end + 1;
      // A suffix such as #2 may follow the closing quote.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        word += line[i++];
    }
    words->push_back(word);
  }
  return true;
}

// Base 0 lets a script write 16 as 0x10, but also makes 010 mean 8. The range check keeps the
// number within an int, and strtol's result for an overflow falls outside it too. *value changes
// only on success.
bool parseInt(const std::string &word, int *value) {
  if (word.empty()) return false;
  char *end = nullptr;
  const long number = std::strtol(word.c_str(), &end, 0);
  if (*end != '\0' || number < -1000000000L || number > 1000000000L) return false;
  *value = int(number);
  return true;
}

bool parseKey(const std::string &word, int *code) {
  static const struct {
    const char *name;
    int code;
  } kNames[] = {{"left", LWDK_LEFT},     {"right", LWDK_RIGHT},  {"up", LWDK_UP},
                {"down", LWDK_DOWN},     {"shift", LWDK_SHIFT},  {"ctrl", LWDK_CTRL},
                {"alt", LWDK_ALT},       {"enter", LWDK_RETURN}, {"return", LWDK_RETURN},
                {"escape", LWDK_ESCAPE}, {"space", ' '},         {"tab", '\t'}};
  // Names come before single characters and codes, and their case matters.
  for (const auto &entry : kNames)
    if (word == entry.name) {
      *code = entry.code;
      return true;
    }
  // A single character stands for its own code, so the word 5 is the key '5' (53), not code 5; a
  // numeric code needs the 0x form. The cast keeps bytes above 127 from turning negative.
  if (word.size() == 1) {
    *code = static_cast<unsigned char>(word[0]);
    return true;
  }
  return word.rfind("0x", 0) == 0 && parseInt(word, code);
}

// A control by label ("Face Surface", "+/-#2" for the second of that label)
// or by place ("@271,6": the control placed there, else the one under it).
Control *findControl(const Panel &panel, const std::string &name) {
  // A longer name that starts with @ is only ever a place: if its numbers do not parse, no label
  // is tried. In "@271,6" the comma is at 4, which gives "271" and "6".
  if (name.size() > 1 && name[0] == '@') {
    int x = 0, y = 0;
    const size_t comma = name.find(',');
    if (comma == std::string::npos || !parseInt(name.substr(1, comma - 1), &x) ||
        !parseInt(name.substr(comma + 1), &y))
      return nullptr;
    return panel.findAt(x, y);
  }
  // The whole name is tried as a label first, so a label that itself contains # can be found. Only
  // then is "+/-#2" split at its last # into the label "+/-" and the count 2.
  if (Control *control = panel.findByLabel(name)) return control;
  const size_t hash = name.rfind('#');
  int nth = 0;
  if (hash != std::string::npos && hash > 0 && parseInt(name.substr(hash + 1), &nth) && nth > 0)
    return panel.findByLabel(name.substr(0, hash), nth);
  return nullptr;
}

bool isListType(ControlType type) {
  return type == ControlType::kChoice || type == ControlType::kPopup ||
         type == ControlType::kListBox;
}

// The item count is taken at the moment of the call, so the range follows the list as it is now. A
// script cannot choose -1, and with no items every index fails. On failure the control keeps its
// index.
bool setIndex(Control &control, const std::string &word, std::string *error) {
  int index = 0;
  const int count = int(control.items().size());
  if (!parseInt(word, &index) || index < 0 || index >= count) {
    *error = "item " + word + " is not one of the " + std::to_string(count) + " items";
    return false;
  }
  control.index = index;
  return true;
}

// Only stores the value; play fires the control's event afterwards. A word that does not fit the
// type leaves the control as it was.
bool setValue(Control &control, const std::string &word, std::string *error) {
  switch (control.type) {
    case ControlType::kEdit:
    case ControlType::kInfo:
    case ControlType::kFile:
      control.text = word;
      return true;
    case ControlType::kFloat: {
      char *end = nullptr;
      const double number = std::strtod(word.c_str(), &end);
      if (word.empty() || *end != '\0') {
        *error = "\"" + word + "\" is not a number";
        return false;
      }
      control.number = number;
      return true;
    }
    case ControlType::kBoolButton:
      if (word != "0" && word != "1") {
        *error = "a toggle takes 0 or 1";
        return false;
      }
      control.index = word == "1";
      return true;
    default:
      if (isListType(control.type)) return setIndex(control, word, error);
      *error = std::string("a ") + controlTypeName(control.type) + " has no value";
      return false;
  }
}

}  // namespace

HeadlessFrontEnd::HeadlessFrontEnd(HeadlessOptions options)
    : snapshotPath_(std::move(options.snapshotPath)), screen_(options.screen) {
  // Blank lines are kept, so that a position in lines_ plus one is the line number given in
  // messages.
  std::istringstream in(options.script);
  std::string line;
  while (std::getline(in, line)) lines_.push_back(line);
}

int HeadlessFrontEnd::open(Panel &panel, int flags) {
  repaintPanel(panel);
  // A panel that does not block returns at once: it plays no script lines and writes no closing
  // picture.
  if (!(flags & PANF_BLOCKING)) return 1;
  while (!panel.closeRequested) {
    if (next_ >= lines_.size()) {
      panel.requestClose(0);  // the script ended with the panel open
      break;
    }
    // next_ moves on before the line is played, because the line may run a callback that opens
    // another blocking panel, and that open must go on with the following line. The number also
    // counts from 1 for the message.
    const size_t number = ++next_;
    std::string error;
    bool snapshotFailed = false;
    if (!play(panel, lines_[number - 1], &error, &snapshotFailed)) {
      const std::string text = "panel script line " + std::to_string(number) + ": " + error;
      std::fprintf(stderr, "%s\n", text.c_str());
      panel.session->diagnostics().push_back(text);
      if (snapshotFailed)
        panel.session->noteSnapshotFailure();
      else
        panel.session->noteScriptFailure();
      // The rest is meant for a state the script did not reach: every open
      // panel ends as cancelled.
      next_ = lines_.size();
      panel.requestClose(0);
    }
  }
  // Written as each blocking panel closes, always to the same path: a nested panel closes first,
  // so the picture of the panel that opened it replaces the nested one.
  if (!snapshotPath_.empty()) {
    std::string error;
    if (!snapshotPanel(panel, snapshotPath_, &error)) {
      // The picture asked for is missing: the panel ends as cancelled, so
      // that the run stores nothing, and so does every panel under it.
      panel.session->diagnostics().push_back(error);
      panel.session->noteSnapshotFailure();
      // Set directly, as the loop is over and the panel may already have been closed with another
      // result, such as the 1 of ok.
      panel.result = 0;
      next_ = lines_.size();
    }
  }
  return panel.result;
}

bool HeadlessFrontEnd::play(Panel &panel, const std::string &line, std::string *error,
                            bool *snapshotFailed) {
  std::vector<std::string> words;
  if (!splitWords(line, &words, error)) return false;
  // A # starts a comment only at the first word; later in a line it is part of its word, as in a
  // label's #2.
  if (words.empty() || words[0][0] == '#') return true;
  const std::string &verb = words[0];
  const size_t argc = words.size() - 1;

  if (verb == "press" || verb == "move" || verb == "release") {
    int x = 0, y = 0;
    if (argc < 2 || !parseInt(words[1], &x) || !parseInt(words[2], &y)) {
      *error = verb + " needs X Y in panel pixels";
      return false;
    }
    // Without a button word the left button is meant. The words may come in any order after X Y;
    // of several button words the last one counts.
    int modifiers = 0, buttons = MOUSE_LEFT;
    for (size_t i = 3; i < words.size(); ++i) {
      if (words[i] == "ctrl")
        modifiers |= IQ_CTRL;
      else if (words[i] == "shift")
        modifiers |= IQ_SHIFT;
      else if (words[i] == "alt")
        modifiers |= IQ_ALT;
      else if (words[i] == "secondary")
        buttons = MOUSE_LEFT | MOUSE_RIGHT;
      else if (words[i] == "secondary-only")
        buttons = MOUSE_RIGHT;
      else {
        *error = "unknown qualifier \"" + words[i] + "\"";
        return false;
      }
    }
    int qualifiers = modifiers;
    // The pressed buttons are remembered on the panel, so later lines need not repeat them. After
    // "press 10 5 secondary", a plain "move 20 5" still reports MOUSE_DOWN with both buttons, and
    // "release 20 5" reports both without MOUSE_DOWN. A move with nothing held carries only its
    // modifiers.
    if (verb == "press") {
      panel.heldButtons = buttons;
      qualifiers |= MOUSE_DOWN | buttons;
    } else if (verb == "move") {
      if (panel.heldButtons != 0) qualifiers |= MOUSE_DOWN | panel.heldButtons;
    } else {
      // With nothing held, the release reports the buttons its own line names.
      qualifiers |= panel.heldButtons != 0 ? panel.heldButtons : buttons;
      panel.heldButtons = 0;
    }
    // The pointer is where the event happens.
    cursorX_ = panel.screenX() + x;
    cursorY_ = panel.screenY() + y;
    // The cursor and the held buttons are updated before this call, so a callback that asks for
    // the cursor gets the place of this event.
    deliverMouse(panel, verb == "move", qualifiers, x, y);
    return true;
  }
  if (verb == "keydown" || verb == "keyup") {
    int code = 0;
    if (argc != 1 || !parseKey(words[1], &code)) {
      *error = verb + " needs one key: a character, a name or a 0x code";
      return false;
    }
    deliverKey(panel, verb == "keydown", code);
    return true;
  }
  // set on a choice, pop-up or list box does the same as choose, but choose refuses the other
  // types. button takes no value: it flips a toggle and only fires the event of a plain button.
  if (verb == "set" || verb == "choose" || verb == "button") {
    const size_t want = verb == "button" ? 1 : 2;
    if (argc != want) {
      *error = verb + (want == 1 ? " needs LABEL" : " needs LABEL VALUE");
      return false;
    }
    Control *control = findControl(panel, words[1]);
    if (control == nullptr) {
      *error = "no control \"" + words[1] + "\" on the panel \"" + panel.title + "\"";
      return false;
    }
    if (verb == "button") {
      if (control->type == ControlType::kBoolButton)
        control->index = !control->index;
      else if (control->type != ControlType::kButton) {
        *error = "\"" + words[1] + "\" is not a button";
        return false;
      }
    } else if (verb == "choose") {
      if (!isListType(control->type)) {
        *error = "\"" + words[1] + "\" has no items to choose";
        return false;
      }
      if (!setIndex(*control, words[2], error)) return false;
    } else if (!setValue(*control, words[2], error)) {
      return false;
    }
    // Fired after the value is stored, so the callback finds the new one in the control. It also
    // fires when the value did not change.
    fireControlEvent(*control);
    return true;
  }
  if (verb == "cursor") {
    if (argc != 2 || !parseInt(words[1], &cursorX_) || !parseInt(words[2], &cursorY_)) {
      *error = "cursor needs X Y in screen pixels";
      return false;
    }
    return true;
  }
  // The flag tells open to record a failed picture as a snapshot failure instead of a script
  // failure; either one ends the run of the script.
  if (verb == "snapshot") {
    if (argc != 1) {
      *error = "snapshot needs one file name";
      return false;
    }
    *snapshotFailed = !snapshotPanel(panel, words[1], error);
    return !*snapshotFailed;
  }
  // ok and cancel close with 1 and 0 directly, while escape goes through the key delivery like a
  // typed key. With a further word, such as "ok now", the line is an unknown event.
  if (argc == 0 && (verb == "ok" || verb == "cancel" || verb == "escape")) {
    if (verb == "escape")
      deliverKey(panel, true, LWDK_ESCAPE);
    else
      panel.requestClose(verb == "ok" ? 1 : 0);
    return true;
  }
  *error = "unknown event \"" + line + "\"";
  return false;
}

// Only a render request for a GL area is acted on at once; a changed value of another control
// appears in the picture at the next repaintPanel.
void HeadlessFrontEnd::drawControl(Control &control, int mode) {
  if (control.type == ControlType::kOpenGL && mode == DR_RENDER) drawGlArea(control);
}

// GL areas hold data of the front end that must be released while the controls still exist.
void HeadlessFrontEnd::panelDestroyed(Panel &panel) {
  for (const auto &control : panel.controls)
    if (control->type == ControlType::kOpenGL) releaseGlArea(*control);
}

void HeadlessFrontEnd::getCursor(int *x, int *y) {
  *x = cursorX_;
  *y = cursorY_;
}

void HeadlessFrontEnd::setCursor(int x, int y) {
  cursorX_ = x;
  cursorY_ = y;
}

// The order matters: paintBackground starts the picture anew and runs the panel's draw callback,
// the controls go over that, and the GL areas, which paintControls skips, come last. Each call
// therefore runs the draw callback again.
void repaintPanel(Panel &panel) {
  paintBackground(panel);
  paintControls(panel);
  for (const auto &control : panel.controls)
    if (control->type == ControlType::kOpenGL) {
      drawGlArea(*control);
      composeGlArea(*control, panel.picture);
    }
}

// Repaints first, because script lines change control values without touching the picture.
bool snapshotPanel(Panel &panel, const std::string &path, std::string *error) {
  repaintPanel(panel);
  return writePng(panel.picture, path, error);
}

}  // namespace ewhost::panels
