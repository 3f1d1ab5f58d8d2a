// An off-screen OpenGL area that a caller draws into itself (the drawing's
// tests and benchmark): an OSMesa RGBA context and its pixels, read with rows
// counted from the top.
#pragma once

#include <GL/osmesa.h>

#include <cstdint>
#include <vector>

namespace ewhost::panels {

struct Rgb {
  int r, g, b;
};

class OsMesaArea {
 public:
  OsMesaArea(int width, int height)
      : width_(width), height_(height), rgba_(size_t(width) * height * 4, 0) {
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (context_ != nullptr &&
        OSMesaMakeCurrent(context_, rgba_.data(), GL_UNSIGNED_BYTE, width, height))
      glViewport(0, 0, width, height);
  }
  ~OsMesaArea() {
    if (context_ == nullptr) return;
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(context_);
  }
  OsMesaArea(const OsMesaArea &) = delete;
  OsMesaArea &operator=(const OsMesaArea &) = delete;

  bool ready() const { return context_ != nullptr; }
  void finish() const { glFinish(); }
  // The pixel at column x, row y from the top.
  Rgb at(int x, int y) const {
    const uint8_t *p = &rgba_[(size_t(height_ - 1 - y) * width_ + x) * 4];
    return {p[0], p[1], p[2]};
  }
  void fill(uint8_t r, uint8_t g, uint8_t b) {
    for (size_t i = 0; i < rgba_.size(); i += 4) rgba_[i] = r, rgba_[i + 1] = g, rgba_[i + 2] = b;
  }

 private:
  int width_, height_;
  std::vector<uint8_t> rgba_;
  OSMesaContext context_ = nullptr;
};

}  // namespace ewhost::panels
