// The host calls the curve editor makes, as one small interface, so that the
// editor's handlers run the same against the real panel and in tests.
#pragma once

namespace edgewright {

class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // The desktop's cursor, in screen pixels, and its visibility.
  virtual void getCursor(int *x, int *y) = 0;
  virtual void setCursor(int x, int y) = 0;
  virtual void hideCursor() = 0;
  virtual void showCursor() = 0;
  // One press and release of Escape, which closes the open main panel.
  virtual void pressEscape() = 0;
  // Redraws the curve area now.
  virtual void redrawArea() = 0;
  // Shows a point in the Inset and Shift fields.
  virtual void showPoint(double inset, double shift) = 0;
  // Redraws the view buttons after one of them changed its look.
  virtual void redrawViewButtons() = 0;
  // A warning to the user, titled "Edgewright Warning".
  virtual void warn(const char *message) = 0;
};

}  // namespace edgewright
