// A built-in proportional font, at most 5 x 7 pixels a character, for the
// host's own drawing of panel text.
#pragma once

#include <string>

#include "host/panels/panel_model.h"

namespace ewhost::panels {

constexpr int kGlyphHeight = 7;
// How far g, j, p, q and y reach below the glyph height.
constexpr int kDescenderRows = 2;

// The width of text in pixels: each character as wide as its glyph's lit
// columns plus one column of space (a space is three columns).
int textWidthOf(const std::string &text);

// Draws text with its top-left corner at (x, y) in one colour (the tails of
// g, j, p, q and y below the glyph height); characters
// outside 32..126 draw as '?'. Nothing is drawn right of clipRight.
void drawText(Image &image, int x, int y, const std::string &text, const uint8_t rgb[3],
              int clipRight);

}  // namespace ewhost::panels
