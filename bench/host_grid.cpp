// Building benchmark grids in the host's object.
#include "host_grid.h"

// Fills the object with a selected grid; points go in row by row because the quads find their
// corners by computed ID.
void buildSelectedGrid(ewhost::MeshObject &object, int n) {
  const size_t quads = static_cast<size_t>(n) * n;
  object.reserveMore(static_cast<size_t>(n + 1) * (n + 1), quads, 4 * quads);
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) object.addPoint({double(x), double(y), 0.0});
  // Assumes an empty object numbering from 1: with n = 2, (1, 1) gives 5.
  const auto id = [n](int x, int y) { return static_cast<LWPntID>(y * (n + 1) + x + 1); };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const LWPolID quad =
          object.addPolygon({id(x, y), id(x + 1, y), id(x + 1, y + 1), id(x, y + 1)}, "Default");
      object.setPolygonSelected(quad, true);
    }
}
