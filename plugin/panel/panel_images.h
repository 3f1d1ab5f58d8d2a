// The pictures the main panel and the about panel draw: the logo, the left
// cap and strip of the button row, and the view buttons in their looks, held
// in host rasters for the life of the module.
#pragma once

#include <cstdint>
#include <vector>

#include "modeler_panels.h"
#include "panel/view_buttons.h"

namespace edgewright {

constexpr int kLogoWidth = 216;
constexpr int kLogoHeight = 80;
constexpr int kLogoPixels = kLogoWidth * kLogoHeight;
constexpr int kCapWidth = 12;
constexpr int kRowPictureHeight = 19;
// The strip runs from x 434 to the end of the button row: W - 166 wide.
inline int stripWidth(int width) { return width - 166; }

// The logo as red, green and blue bytes a pixel, rows from the top.
std::vector<uint8_t> logoPixels();

// Builds the pictures through rasters: the first time all of them, later only
// the strip, for a curve area width pixels wide. Does nothing without rasters.
void buildPanelImages(LWRasterFuncs *rasters, int width);

// The pictures built so far (null before the first build).
LWRasterID logoPicture();
LWRasterID leftCapPicture();
LWRasterID stripPicture();
LWRasterID viewButtonPicture(ViewButton button, ButtonLook look);

// Draws a run-length glyph into raster with a palette colour: the pen starts
// at (startColumn, startRow); each byte moves it right by its high four bits
// and then draws a run of its low four bits; once the pen passes lastColumn it
// goes to the next row and back to startColumn.
void drawGlyph(LWRasterFuncs *rasters, LWRasterID raster, int colour, const uint8_t *bytes,
               int count, int startColumn, int startRow, int lastColumn);

}  // namespace edgewright
