// Building benchmark grids and fans in the host's object.
#include "host_grid.h"

#include <cmath>

// Fills a host object with points first, then with faces that name them by computed ids, so the
// object must start empty and number its points from 1 in adding order.
void buildSelectedGrid(ewhost::MeshObject &object, int n) {
  const size_t quads = static_cast<size_t>(n) * n;
  object.reserveMore(static_cast<size_t>(n + 1) * (n + 1), quads, 4 * quads);
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) object.addPoint({double(x), double(y), 0.0});
  const auto id = [n](int x, int y) { return static_cast<LWPntID>(y * (n + 1) + x + 1); };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const LWPolID quad =
          object.addPolygon({id(x, y), id(x + 1, y), id(x + 1, y + 1), id(x, y + 1)}, "Default");
      object.setPolygonSelected(quad, true);
    }
}

void buildHalfSelectedFan(ewhost::MeshObject &object, int n) {
  const size_t triangles = static_cast<size_t>(n);
  object.reserveMore(triangles + 1, triangles, 3 * triangles);
  object.addPoint({0.0, 0.0, 0.0});
  for (int k = 0; k < n; ++k) {
    const double angle = 2.0 * M_PI * k / n;
    object.addPoint({std::cos(angle), std::sin(angle), 0.0});
  }
  // The centre is point 1 and rim point k is k + 2; k % n makes rim(n) 2 again, which closes the
  // fan.
  const auto rim = [n](int k) { return static_cast<LWPntID>(k % n + 2); };
  for (int k = 0; k < n; ++k) {
    const LWPolID triangle = object.addPolygon({1, rim(k), rim(k + 1)}, "Default");
    // With an odd n the last and first triangles would both be selected and share an edge.
    object.setPolygonSelected(triangle, k % 2 == 0);
  }
}
