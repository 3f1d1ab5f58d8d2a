// The button row's pictures: a box of the panel background with a vertical
// shading of one-pixel rows, and on the buttons a run-length glyph.
#include "panel/panel_images.h"

#include <string>
#include <vector>

namespace edgewright {
namespace {

// The shading fills picture rows 1 to 17; row 0 keeps the background colour.
constexpr int kShadingRows = 17;
constexpr int kLookCount = 3;

// The pictures outlive a single panel: the logo, the cap and the buttons are made once, the strip
// again for each build. A null entry is one the host refused or a look the button does not have.
struct Pictures {
  bool built = false;
  LWRasterID logo = nullptr;
  LWRasterID leftCap = nullptr;
  LWRasterID strip = nullptr;
  int stripWidth = 0;
  LWRasterID buttons[kViewButtonCount][kLookCount] = {};
};

// Built once, kept for the life of the module (see host_link/module_state.h).
Pictures pictures;

// ---- Glyphs ----

// The glyphs as pictures, '#' drawn; each row spans the columns from the
// pen's start column to its last column. They are turned into the run-length
// bytes the pen draws.
struct GlyphArt {
  int startRow;
  char rows[13][14];  // up to 13 rows of up to 13 columns; unused rows empty
};

// 9 columns (1 to 9) in the 12-wide buttons.
const GlyphArt kSmallerArt = {9, {"..#####.."}};
// The pen starts at row 3 in the 12-wide buttons; the cross's first rows
// are blank so that it centres on the Smaller bar's row.
const GlyphArt kBiggerArt = {3,
                             {".........", ".........", ".........", ".........", "....#....",
                              "....#....", "..#####..", "....#....", "....#...."}};
// 14 columns (3 to 16) in the 19-wide buttons.
const GlyphArt kZoomArt = {3,
                           {"...#####.....", "..#.....#....", ".#.......#...", ".#...#...#...",
                            ".#..###..#...", ".#...#...#...", ".#.......#...", "..#.....#....",
                            "...#####.#...", "..........#..", "...........#.", "............#"}};
const GlyphArt kPanArt = {
    3,
    {"......#......", ".....###.....", "....#.#.#....", "......#......", "..#...#...#..",
     ".#....#....#.", "#############", ".#....#....#.", "..#...#...#..", "......#......",
     "....#.#.#....", ".....###.....", "......#......"}};
const GlyphArt kFitArt = {
    3,
    {"####.....####", "#...........#", "#...........#", ".............", "....#####....",
     "....#...#....", "....#...#....", "....#...#....", "....#####....", ".............",
     "#...........#", "#...........#", "####.....####"}};

// The run-length bytes of art for a row of the given number of columns:
// one byte per run (gap before it, length), and a last gap that takes the
// pen past the row's end.
std::vector<uint8_t> encodeGlyph(const GlyphArt &art, int columns) {
  std::vector<uint8_t> bytes;
  for (const char *row : art.rows) {
    const std::string text(row);
    if (text.empty()) break;
    int pen = 0, column = 0;
    while (column < columns) {
      if (column >= int(text.size()) || text[column] != '#') {
        ++column;
        continue;
      }
      int end = column;
      while (end < int(text.size()) && end < columns && text[end] == '#') ++end;
      bytes.push_back(uint8_t(((column - pen) << 4) | (end - column)));
      pen = column = end;
    }
    if (pen < columns) bytes.push_back(uint8_t((columns - pen) << 4));
  }
  return bytes;
}

// startColumn and lastColumn are both drawn on, so a row has lastColumn - startColumn + 1 columns:
// 9 for 1 to 9, 14 for 3 to 16.
struct ButtonShape {
  int width;
  int startColumn, lastColumn;
  const GlyphArt *art;
};

ButtonShape shapeOf(ViewButton button) {
  switch (button) {
    case kZoomButton:
      return {19, 3, 16, &kZoomArt};
    case kPanButton:
      return {19, 3, 16, &kPanArt};
    case kFitButton:
      return {19, 3, 16, &kFitArt};
    case kSmallerButton:
      return {12, 1, 9, &kSmallerArt};
    case kBiggerButton:
    case kViewButtonCount:
      break;
  }
  return {12, 1, 9, &kBiggerArt};
}

// ---- Shading ----

struct Rgb {
  int r, g, b;
};

// The colour of shading row k of a button in a look.
Rgb shadeOf(ViewButton button, ButtonLook look, int k) {
  const bool pressed = look == ButtonLook::kPressed;
  switch (button) {
    case kBiggerButton:
      if (look == ButtonLook::kDisabled) {
        const int v = 193 - 3 * k;
        return {v - 8, v, v - 12};
      } else {
        const int v = pressed ? 120 + 3 * k : 210 - 3 * k;
        return {v - 31, v, v - 47};
      }
    case kSmallerButton:
      if (look == ButtonLook::kDisabled) {
        const int v = 180 - 3 * k;
        return {v + 17, v + 17, v};
      } else {
        const int v = pressed ? 135 + 3 * k : 225 - 3 * k;
        return {v, v, v - 69};
      }
    case kFitButton: {
      const int v = pressed ? 83 + 3 * k : 173 - 3 * k;
      return {v, v, v + 15};
    }
    case kZoomButton:
    case kPanButton:
    case kViewButtonCount:
      break;
  }
  const int v = pressed ? 83 + 3 * k : 173 - 3 * k;
  return {v, v + 15, v};
}

int glyphColour(ViewButton button, ButtonLook look) {
  if (look == ButtonLook::kDisabled) return LWP_GRAY;
  if (look == ButtonLook::kPressed) return button == kFitButton ? LWP_HIGHLIGHT : LWP_WHITE;
  return LWP_BLACK;
}

// A picture of the background colour, shaded row by row by shade(k).
template <class Shade>
LWRasterID shadedPicture(LWRasterFuncs *rasters, int width, Shade shade) {
  LWRasterID raster = rasters->create(width, kRowPictureHeight, 0);
  // A refused raster is passed on as null, which the callers store or return and blit skips when
  // drawing.
  if (raster == nullptr) return nullptr;
  rasters->drawBox(raster, LWP_BACKGROUND, 0, 0, width, kRowPictureHeight);
  for (int k = 0; k < kShadingRows; ++k) {
    const Rgb c = shade(k);
    // The box starts at x 1 and is width - 2 wide, so one background column stays on each side: a
    // 12-wide button is shaded in columns 1 to 10.
    rasters->drawRGBBox(raster, c.r, c.g, c.b, 1, 1 + k, width - 2, 1);
  }
  return raster;
}

// Shared by the cap and the strip so that both ends of the row match; v falls from 188 in the
// first row to 140 in the last.
Rgb greyShade(int k) {
  const int v = 188 - 3 * k;
  return {v, v, v};
}

LWRasterID buttonPicture(LWRasterFuncs *rasters, ViewButton button, ButtonLook look) {
  const ButtonShape shape = shapeOf(button);
  LWRasterID raster =
      shadedPicture(rasters, shape.width, [&](int k) { return shadeOf(button, look, k); });
  if (raster == nullptr) return nullptr;
  const std::vector<uint8_t> glyph =
      encodeGlyph(*shape.art, shape.lastColumn - shape.startColumn + 1);
  drawGlyph(rasters, raster, glyphColour(button, look), glyph.data(), int(glyph.size()),
            shape.startColumn, shape.art->startRow, shape.lastColumn);
  return raster;
}

// Only the two size buttons have a disabled picture. For the others that entry stays null and
// viewButtonPicture falls back to entry 0.
bool hasLook(ViewButton button, ButtonLook look) {
  return look != ButtonLook::kDisabled || button == kSmallerButton || button == kBiggerButton;
}

}  // namespace

void drawGlyph(LWRasterFuncs *rasters, LWRasterID raster, int colour, const uint8_t *bytes,
               int count, int startColumn, int startRow, int lastColumn) {
  // For the bytes 0x25 0x20 with columns 1 to 9, the pen moves from 1 to 3, draws 3 to 7 and
  // stands at 8; the second byte takes it to 10, past column 9, so the next byte starts a new row
  // at column 1.
  int x = startColumn, y = startRow;
  for (int i = 0; i < count; ++i) {
    x += bytes[i] >> 4;
    const int run = bytes[i] & 0x0F;
    // The line includes both end points, hence the - 1. A run of 0 only moves the pen, as in the
    // closing gap of a row.
    if (run > 0) rasters->drawLine(raster, colour, x, y, x + run - 1, y);
    x += run;
    if (x > lastColumn) {
      ++y;
      x = startColumn;
    }
  }
}

void buildPanelImages(LWRasterFuncs *rasters, int width) {
  if (rasters == nullptr) return;
  if (!pictures.built) {
    pictures.built = true;
    pictures.logo = rasters->create(kLogoWidth, kLogoHeight, 0);
    if (pictures.logo != nullptr) {
      const std::vector<uint8_t> pixels = logoPixels();
      const uint8_t *rgb = pixels.data();
      for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x, rgb += 3)
          rasters->drawRGBPixel(pictures.logo, rgb[0], rgb[1], rgb[2], x, y);
    }
    pictures.leftCap = shadedPicture(rasters, kCapWidth, &greyShade);
    for (int b = 0; b < kViewButtonCount; ++b)
      for (int l = 0; l < kLookCount; ++l) {
        const auto button = static_cast<ViewButton>(b);
        const auto look = static_cast<ButtonLook>(l);
        if (hasLook(button, look)) pictures.buttons[b][l] = buttonPicture(rasters, button, look);
      }
  }
  if (pictures.strip != nullptr) rasters->destroy(pictures.strip);
  pictures.stripWidth = stripWidth(width);
  pictures.strip = shadedPicture(rasters, pictures.stripWidth, &greyShade);
}

LWRasterID logoPicture() { return pictures.logo; }
LWRasterID leftCapPicture() { return pictures.leftCap; }
LWRasterID stripPicture() { return pictures.strip; }

LWRasterID viewButtonPicture(ViewButton button, ButtonLook look) {
  // kViewButtonCount is itself a ViewButton value, so the check keeps it from indexing past the
  // table.
  if (button < 0 || button >= kViewButtonCount) return nullptr;
  LWRasterID picture = pictures.buttons[button][static_cast<int>(look)];
  // The result can still be null when entry 0 was refused as well.
  return picture != nullptr ? picture : pictures.buttons[button][0];
}

}  // namespace edgewright
