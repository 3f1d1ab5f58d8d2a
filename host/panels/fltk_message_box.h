// The windowed front end's modal message box, and giving a new modal window
// the keyboard.
#pragma once

#include <string>

class Fl_Window;

namespace ewhost::panels {

// Shows title and text in a modal box with one OK button, centred over
// `over` (or the screen when null), until the user closes it; `over` then
// has the keyboard again.
void runMessageBox(const std::string &title, const std::string &text, Fl_Window *over);

// Waits until the shown window is on the screen and gives it the keyboard,
// so that typing reaches it whether or not a window manager moves the focus
// (a new modal window would otherwise lose its focus to the window under
// the pointer, and the window under a closed one would get none). Nothing
// for a null or hidden window.
void takeKeyboard(Fl_Window *window);

}  // namespace ewhost::panels
