// The logo picture: a tile beveled in two steps, as the command bevels a
// face, beside the name and what it does, in a small built-in letter set.
#include <algorithm>
#include <cstring>

#include "panel/panel_images.h"

namespace edgewright {
namespace {

struct Colour {
  int r, g, b;
};

// 5 x 7 letters, one byte a row, the high five bits of the low byte left first.
struct Letter {
  char c;
  uint8_t rows[7];
};

constexpr Letter kLetters[] = {
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

const Letter *letterOf(char c) {
  for (const Letter &letter : kLetters)
    if (letter.c == c) return &letter;
  return nullptr;  // a blank
}

class Canvas {
 public:
  explicit Canvas(uint8_t *rgb) : rgb_(rgb) {}
  void set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= kLogoWidth || y >= kLogoHeight) return;
    uint8_t *p = rgb_ + (y * kLogoWidth + x) * 3;
    p[0] = uint8_t(std::clamp(c.r, 0, 255));
    p[1] = uint8_t(std::clamp(c.g, 0, 255));
    p[2] = uint8_t(std::clamp(c.b, 0, 255));
  }
  // Text at (x, y), each letter pixel scale x scale, 6 * scale apart.
  void text(const char *s, int x, int y, int scale, Colour c) {
    for (; *s != '\0'; ++s, x += 6 * scale) {
      const Letter *letter = letterOf(*s);
      if (letter == nullptr) continue;
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (letter->rows[row] & (0x10 >> col))
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx) set(x + col * scale + dx, y + row * scale + dy, c);
    }
  }

 private:
  uint8_t *rgb_;
};

Colour scaled(Colour c, double f) { return {int(c.r * f), int(c.g * f), int(c.b * f)}; }

// The tile: two rings of bevel around a face; each side of a ring is lit by
// a light from the upper left.
void drawTile(Canvas &canvas, int x0, int y0, int size) {
  const Colour base = {226, 158, 52};
  const int ring = 8;
  // Light on the top, left, right and bottom sides of the outer and inner ring.
  const double light[2][4] = {{1.28, 1.12, 0.72, 0.56}, {1.14, 1.06, 0.84, 0.74}};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int d[4] = {y, x, size - 1 - x, size - 1 - y};
      int side = 0;
      for (int s = 1; s < 4; ++s)
        if (d[s] < d[side]) side = s;
      const int level = d[side] / ring;
      Colour c;
      if (level < 2) {
        c = scaled(base, light[level][side]);
      } else {
        // The face, slightly brighter towards its upper left.
        const double f = 1.0 + 0.1 * (1.0 - double(x + y) / (2.0 * size));
        c = scaled(base, f);
      }
      canvas.set(x0 + x, y0 + y, c);
    }
}

void paintLogo(uint8_t *rgb) {
  Canvas canvas(rgb);
  for (int y = 0; y < kLogoHeight; ++y) {
    const double t = double(y) / (kLogoHeight - 1);
    const Colour c = {int(56 - 28 * t), int(64 - 32 * t), int(84 - 38 * t)};
    for (int x = 0; x < kLogoWidth; ++x) canvas.set(x, y, c);
  }
  for (int x = 0; x < kLogoWidth; ++x) {
    canvas.set(x, 0, {92, 102, 124});
    canvas.set(x, kLogoHeight - 1, {14, 16, 22});
  }
  for (int y = 0; y < kLogoHeight; ++y) {
    canvas.set(0, y, {92, 102, 124});
    canvas.set(kLogoWidth - 1, y, {14, 16, 22});
  }
  drawTile(canvas, 12, 10, 60);
  const Colour shadow = {8, 10, 16};
  canvas.text("EDGEWRIGHT", 85, 19, 2, shadow);
  canvas.text("EDGEWRIGHT", 84, 18, 2, {242, 242, 236});
  for (int x = 84; x < 202; ++x) canvas.set(x, 37, {226, 158, 52});
  canvas.text("PROFILE BEVELS", 84, 44, 1, {250, 196, 104});
  canvas.text("VERSION 1.5", 84, 58, 1, {176, 186, 204});
}

}  // namespace

std::vector<uint8_t> logoPixels() {
  std::vector<uint8_t> pixels(kLogoPixels * 3);
  paintLogo(pixels.data());
  return pixels;
}

}  // namespace edgewright
