// The headless GL areas: an OSMesa RGBA context a control, drawn on demand.
#include "host/panels/gl_area.h"

#ifndef _WIN32
#include <GL/osmesa.h>
#endif

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ewhost::panels {

#ifdef _WIN32
// No off-screen GL here: the draw callback runs as it would in a window, so
// that what it works out besides its pixels holds, but no context is
// current, so the system's GL draws nothing and the area shows black.
void drawGlArea(Control &control) {
  if (control.event != nullptr) control.event(&control.api, control.userData);
}
void composeGlArea(const Control &control, Image &into) {
  into.fillRect(control.x, control.y, control.width, control.height, 0, 0, 0);
}
void releaseGlArea(Control &) {}
#else
namespace {

// Each control's area is made on its first draw and kept on control.frontEndData: drawGlArea
// renders into the buffer, composeGlArea copies it into a picture, and releaseGlArea frees it.
struct GlArea {
  OSMesaContext context = nullptr;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the bottom, as GL keeps them
};

GlArea *areaOf(const Control &control) { return static_cast<GlArea *>(control.frontEndData); }

}  // namespace

void drawGlArea(Control &control) {
  GlArea *area = areaOf(control);
  if (area == nullptr) {
    area = new GlArea;
    // Fixed-function GL for the module's drawing; 16-bit depth, no stencil.
    area->context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    control.frontEndData = area;
    if (area->context == nullptr)
      std::fprintf(stderr, "panels: no OSMesa context for an OpenGL area\n");
  }
  if (area->context == nullptr) return;
  const SurfaceRect surface = glSurfaceOf(control);
  const int w = surface.width, h = surface.height;
  if (w != area->width || h != area->height) {
    area->width = w;
    area->height = h;
    area->rgba.assign(size_t(w) * h * 4, 0);
  }
  if (!OSMesaMakeCurrent(area->context, area->rgba.data(), GL_UNSIGNED_BYTE, w, h)) return;
  glViewport(0, 0, w, h);
  if (control.event != nullptr) control.event(&control.api, control.userData);
  glFinish();
}

void composeGlArea(const Control &control, Image &into) {
  const GlArea *area = areaOf(control);
  const SurfaceRect surface = glSurfaceOf(control);
  if (area == nullptr || area->rgba.empty()) {
    into.fillRect(surface.x, surface.y, surface.width, surface.height, 0, 0, 0);
    return;
  }
  for (int row = 0; row < area->height; ++row) {
    const uint8_t *source = &area->rgba[size_t(area->height - 1 - row) * area->width * 4];
    for (int column = 0; column < area->width; ++column)
      into.setPixel(surface.x + column, surface.y + row, source[column * 4], source[column * 4 + 1],
                    source[column * 4 + 2]);
  }
}

void releaseGlArea(Control &control) {
  GlArea *area = areaOf(control);
  if (area == nullptr) return;
  if (area->context != nullptr) {
    if (OSMesaGetCurrentContext() == area->context) OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(area->context);
  }
  delete area;
  control.frontEndData = nullptr;
}

#endif

}  // namespace ewhost::panels
