// The "RasterServices" table: RGB pictures in memory, the palette, and
// blitPanel into a panel's picture.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "host/panels/panel_model.h"

namespace ewhost::panels {
namespace {

// Every live raster; a raster the module never destroys lives until the
// program ends, so module-lifetime pictures are not reported as leaks.
std::unordered_map<Image *, std::unique_ptr<Image>> &liveRasters() {
  // The map owns the rasters, and the key is the address handed out as the ID. One map serves all
  // sessions.
  static std::unordered_map<Image *, std::unique_ptr<Image>> rasters;
  return rasters;
}

// Looks the ID up instead of dereferencing it, so null or an already destroyed raster gives null
// and the drawing functions do nothing.
Image *rasterOf(LWRasterID id) {
  auto it = liveRasters().find(static_cast<Image *>(id));
  return it != liveRasters().end() ? it->second.get() : nullptr;
}

uint8_t clampPart(int value) { return uint8_t(std::clamp(value, 0, 255)); }

struct PaletteEntry {
  int code;
  uint8_t rgb[3];
};

constexpr PaletteEntry kPalette[] = {
    {LWP_BLACK, {0, 0, 0}},          {LWP_GRAY, {120, 120, 120}},
    {LWP_WHITE, {255, 255, 255}},    {LWP_BACKGROUND, {192, 192, 192}},
    {LWP_HIGHLIGHT, {255, 208, 64}},
};

// Null for a code outside the palette; drawLine and drawBox then draw nothing.
const uint8_t *paletteColour(int code) {
  for (const PaletteEntry &entry : kPalette)
    if (entry.code == code) return entry.rgb;
  return nullptr;
}

// Cuts the line to the picture (Liang-Barsky) when an end lies outside, so the
// walk below never takes more steps than the picture is wide or high. False
// when nothing of it is inside.
bool clipLine(int w, int h, int *x1, int *y1, int *x2, int *y2) {
  auto inside = [w, h](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
  // A line wholly inside is left exactly as given, with no rounding.
  if (inside(*x1, *y1) && inside(*x2, *y2)) return true;
  const double dx = double(*x2) - *x1, dy = double(*y2) - *y1;
  double t0 = 0.0, t1 = 1.0;
  // Each pair p, q is one edge: left, right, top, bottom. The line is inside that edge while t * p
  // <= q, with t running from 0 at the first end to 1 at the second.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {*x1 - 0.0, (w - 1.0) - *x1, *y1 - 0.0, (h - 1.0) - *y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: either wholly outside it, or not limited by it. This also avoids
    // dividing by zero.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the line enters across this edge, so t0 rises; otherwise it leaves and t1
    // falls. In a 10 by 10 picture (-5, 0) to (5, 0) enters at t = 0.5 and becomes (0, 0) to (5,
    // 0).
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  // It leaves before it has entered, as when passing a corner: (-4, 2) to (2, -4) has t0 = 0.67
  // and t1 = 0.33.
  if (t0 > t1) return false;
  const double ax = *x1, ay = *y1;
  *x1 = int(std::lround(ax + t0 * dx));
  *y1 = int(std::lround(ay + t0 * dy));
  *x2 = int(std::lround(ax + t1 * dx));
  *y2 = int(std::lround(ay + t1 * dy));
  return true;
}

// The picture starts in the panel background colour, and the third argument is ignored. An empty
// size gives null, which the other functions accept as an ID.
LWRasterID rasterCreate(int w, int h, int) {
  if (w <= 0 || h <= 0) return nullptr;
  auto image = std::make_unique<Image>(w, h, kBackground[0], kBackground[1], kBackground[2]);
  Image *id = image.get();
  liveRasters().emplace(id, std::move(image));
  return id;
}

void rasterDestroy(LWRasterID id) { liveRasters().erase(static_cast<Image *>(id)); }

void drawRGBPixel(LWRasterID id, int r, int g, int b, int x, int y) {
  if (Image *image = rasterOf(id)) image->setPixel(x, y, clampPart(r), clampPart(g), clampPart(b));
}

void drawLine(LWRasterID id, int colour, int x1, int y1, int x2, int y2) {
  Image *image = rasterOf(id);
  const uint8_t *rgb = paletteColour(colour);
  if (image == nullptr || rgb == nullptr) return;
  if (!clipLine(image->width, image->height, &x1, &y1, &x2, &y2)) return;
  // Bresenham, both ends included.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // dy is kept negative, so err weighs both directions at once. From (0, 0) to (3, 1) err starts
  // at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
  int err = dx + dy;
  for (;;) {
    image->setPixel(x1, y1, rgb[0], rgb[1], rgb[2]);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void drawBox(LWRasterID id, int colour, int x, int y, int w, int h) {
  Image *image = rasterOf(id);
  const uint8_t *rgb = paletteColour(colour);
  if (image != nullptr && rgb != nullptr) image->fillRect(x, y, w, h, rgb[0], rgb[1], rgb[2]);
}

void drawRGBBox(LWRasterID id, int r, int g, int b, int x, int y, int w, int h) {
  if (Image *image = rasterOf(id))
    image->fillRect(x, y, w, h, clampPart(r), clampPart(g), clampPart(b));
}

// The picture is made anew, in the background colour, when the panel's size no longer matches it;
// what was blitted earlier is then lost. At an unchanged size, blits add up.
void blitPanel(LWRasterID id, int srcX, int srcY, LWPanelID handle, int x, int y, int w, int h) {
  Image *image = rasterOf(id);
  Panel *panel = PanelSession::panelOf(handle);
  if (image == nullptr || panel == nullptr) return;
  if (panel->picture.width != panel->width() || panel->picture.height != panel->height())
    panel->picture =
        Image(panel->width(), panel->height(), kBackground[0], kBackground[1], kBackground[2]);
  panel->picture.copyFrom(*image, srcX, srcY, x, y, w, h);
  panel->session->frontEnd().pictureChanged(*panel);
}

// Filled by position, so the order must match the members of LWRasterFuncs.
LWRasterFuncs rasterTable = {&rasterCreate, &rasterDestroy, &drawRGBPixel, &drawLine,
                             &drawBox,      &drawRGBBox,    &blitPanel};

}  // namespace

LWRasterFuncs *PanelSession::rasterFuncs() { return &rasterTable; }

}  // namespace ewhost::panels
