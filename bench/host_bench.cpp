// Figures of the host's own cost on a grid of a million quads: building, a
// scan, an edit that replaces every polygon, and one that removes the inner
// points. Prints wall times and the peak memory; not a test.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "host.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// An n x n grid of unit quads on (n + 1)^2 points, every quad selected.
void buildGrid(ewhost::MeshObject &object, int n) {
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

EDError countSelected(void *data, const EDPolygonInfo *info) {
  if (info->flags & EDDF_SELECT) ++*static_cast<size_t *>(data);
  return EDERR_NONE;
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  ewhost::Host host;
  ewhost::MeshObject &object = host.object();

  Clock::time_point start = Clock::now();
  buildGrid(object, n);
  std::printf("build %d x %d grid: %.3f s\n", n, n, secondsSince(start));

  start = Clock::now();
  MeshEditOp *edit = host.editBegin(0, 0, OPSEL_DIRECT);
  size_t selected = 0;
  edit->polyScan(edit->state, &countSelected, &selected, OPLYR_PRIMARY);
  std::printf("polyScan of %zu polygons (%d counted selected): %.3f s\n", selected,
              edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_SELECT), secondsSince(start));

  // Each quad replaced by a raised copy on four new points.
  start = Clock::now();
  for (LWPolID quad = 1; quad <= object.lastPolygonId(); ++quad) {
    const std::optional<ewhost::MeshPolygon> polygon = object.polygon(quad);
    LWPntID ids[4];
    for (int k = 0; k < 4; ++k) {
      ewhost::Position p = object.pointPosition(polygon->points[k]);
      p[2] = 1.0;
      ids[k] = edit->addPoint(edit->state, p.data());
    }
    edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Face", 4, ids);
    edit->remPoly(edit->state, quad);
  }
  std::printf("buffer %zu additions and removals: %.3f s\n", selected, secondsSince(start));
  start = Clock::now();
  edit->done(edit->state, EDERR_NONE, EDSELM_CLEARCURRENT | EDSELM_SELECTNEW);
  std::printf("done (apply): %.3f s\n", secondsSince(start));

  // Removing the grid's old inner points: one pass over the polygons.
  start = Clock::now();
  edit = host.editBegin(0, 0, OPSEL_USER);
  for (LWPntID p = 1; p <= static_cast<LWPntID>((n + 1) * (n + 1)); ++p)
    edit->remPoint(edit->state, p);
  edit->done(edit->state, EDERR_NONE, 0);
  std::printf("remove %d points and apply: %.3f s\n", (n + 1) * (n + 1), secondsSince(start));
  std::printf("points %zu, polygons %zu, selected %zu, diagnostics %zu\n", object.pointCount(),
              object.polygonCount(), object.selectedPolygonCount(), host.diagnosticCount());
  std::printf("peak memory: %ld MiB\n", peakKilobytes() / 1024);
  return 0;
}
