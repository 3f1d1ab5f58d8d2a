// The headless front end: open plays a script of user events, one a line,
// against the panel model, and pictures come from the host's own drawing and
// OSMesa.
#pragma once

#include <string>
#include <vector>

#include "host/panels/panel_model.h"

namespace ewhost::panels {

struct HeadlessOptions {
  std::string script;        // the script text (see README: "Headless panel scripts")
  std::string snapshotPath;  // written each time a blocking panel closes; "" none
  LWDisplayMetrics screen{1920, 1080};
};

class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(HeadlessOptions options);

  int open(Panel &panel, int flags) override;
  void drawControl(Control &control, int mode) override;
  void panelDestroyed(Panel &panel) override;
  void getCursor(int *x, int *y) override;
  void setCursor(int x, int y) override;
  void showCursor(bool shown) override { cursorShown_ = shown; }
  LWDisplayMetrics displayMetrics() override { return screen_; }

  bool cursorShown() const { return cursorShown_; }
  // Lines not yet played.
  size_t linesLeft() const { return lines_.size() - next_; }

 private:
  // Plays one line on the panel; false with a reason for a bad line, and
  // *snapshotFailed set when it was a picture that could not be written.
  bool play(Panel &panel, const std::string &line, std::string *error, bool *snapshotFailed);

  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::string snapshotPath_;
  LWDisplayMetrics screen_;
  int cursorX_ = 0;
  int cursorY_ = 0;
  bool cursorShown_ = true;
};

// Repaints the whole panel (background and draw callback, controls, GL areas
// through their draw callbacks) and writes it as PNG.
bool snapshotPanel(Panel &panel, const std::string &path, std::string *error);
// Repaints the panel into its picture.
void repaintPanel(Panel &panel);

}  // namespace ewhost::panels
