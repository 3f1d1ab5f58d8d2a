// Figures of the host's own cost on a grid of a million quads, for the calls a
// solo bevel of every quad makes: a scan, a normal and the point positions of
// every quad, four new points and four side quads per quad and the removal
// of the quad in a first edit, then a point scan and the face quads in a
// second; then an edit that removes the grid's old points. Prints wall times
// and the peak memory; not a test.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/host.h"
#include "host_grid.h"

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

// What the scan keeps of a selected quad, as a command would.
struct Quad {
  LWPolID id;
  LWPntID points[4];
};

EDError collectSelected(void *data, const EDPolygonInfo *info) {
  if ((info->flags & EDDF_SELECT) && info->numPnts == 4) {
    Quad quad{info->pol, {}};
    for (int k = 0; k < 4; ++k) quad.points[k] = info->points[k];
    static_cast<std::vector<Quad> *>(data)->push_back(quad);
  }
  return EDERR_NONE;
}

// Finds the raised points again, as a second edit must (by position).
EDError collectRaised(void *data, const EDPointInfo *info) {
  if (info->position[2] == 1.0) static_cast<std::vector<LWPntID> *>(data)->push_back(info->pnt);
  return EDERR_NONE;
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  ewhost::Host host;
  ewhost::MeshObject &object = host.object();

  Clock::time_point start = Clock::now();
  buildSelectedGrid(object, n);
  std::printf("build %d x %d grid: %.3f s\n", n, n, secondsSince(start));

  const Clock::time_point hostStart = Clock::now();
  start = hostStart;
  MeshEditOp *edit = host.editBegin(0, 0, OPSEL_DIRECT);
  std::vector<Quad> quads;
  quads.reserve(static_cast<size_t>(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_SELECT)));
  edit->polyScan(edit->state, &collectSelected, &quads, OPLYR_PRIMARY);
  double check = 0.0;
  for (const Quad &quad : quads) {
    double normal[3];
    edit->polyNormal(edit->state, quad.id, normal);
    check += normal[2];
    for (LWPntID point : quad.points) check += edit->pointInfo(edit->state, point)->position[0];
  }
  std::printf("polyScan, polyNormal and 4 pointInfo of %zu quads: %.3f s (check %g)\n",
              quads.size(), secondsSince(start), check);

  // Each quad: four raised points, four side quads, the source quad removed.
  start = Clock::now();
  for (const Quad &quad : quads) {
    LWPntID raised[4];
    for (int k = 0; k < 4; ++k) {
      double p[3];
      const double *base = edit->pointInfo(edit->state, quad.points[k])->position;
      p[0] = base[0];
      p[1] = base[1];
      p[2] = 1.0;
      raised[k] = edit->addPoint(edit->state, p);
    }
    for (int k = 0; k < 4; ++k) {
      const LWPntID side[4] = {quad.points[k], quad.points[(k + 1) % 4], raised[(k + 1) % 4],
                               raised[k]};
      edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Bevel", 4, side);
    }
    edit->remPoly(edit->state, quad.id);
  }
  std::printf("buffer %zu points, %zu polygons, %zu removals: %.3f s\n", 4 * quads.size(),
              4 * quads.size(), quads.size(), secondsSince(start));
  start = Clock::now();
  edit->done(edit->state, EDERR_NONE, EDSELM_CLEARCURRENT);
  std::printf("done (apply): %.3f s\n", secondsSince(start));

  // The face quads on the raised points, found again by a point scan.
  start = Clock::now();
  edit = host.editBegin(0, 0, OPSEL_USER);
  std::vector<LWPntID> raised;
  raised.reserve(4 * quads.size());
  edit->pointScan(edit->state, &collectRaised, &raised, OPLYR_PRIMARY);
  for (size_t i = 0; i + 4 <= raised.size(); i += 4)
    edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Face", 4, &raised[i]);
  edit->done(edit->state, EDERR_NONE, EDSELM_SELECTNEW);
  std::printf("pointScan, %zu face quads and apply: %.3f s\n", raised.size() / 4,
              secondsSince(start));
  std::printf("host share of the bevel: %.3f s\n", secondsSince(hostStart));

  // Removing the grid's old points: one pass over the polygons.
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
