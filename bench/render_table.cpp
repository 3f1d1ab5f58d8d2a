// The table of a picture's cost beside the command's: the whole "Edgewright"
// command through the stand-in host on an all-selected N x N grid of unit
// quads (the two-point profile, "Inner"), then a 1280x960 picture of the
// result as --render draws it: the scene's arrays, the camera and the
// off-screen drawing. Each row runs in a process of its own, so that its
// peak memory is the whole program's for that run alone. Not a test.
//
//   render_table [N ...] [group|solo] [best=R]
// N: grid sizes (default 500 1000); best=R shows the fastest of R runs.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/parallel_ranges.h"
#include "host/host.h"
#include "host_grid.h"
#include "host/render/polygon_roles.h"
#include "host/render/render_scene.h"
#include "host/render/scene_drawing.h"
#include "shell/command_run.h"
#include "shell/module_lifecycle.h"
#include "run_apart.h"
#include "table_preset.h"
#include "host/render/view_framing.h"

using namespace edgewright;
namespace render = ewhost::render;

namespace {

using Clock = std::chrono::steady_clock;

struct Row {
  int n = 0;
  bool solo = false;
  double command = 0.0;  // seconds
  double scene = 0.0;
  double drawing = 0.0;
  long peakBeforeKilobytes = 0;  // after the command, before the picture
  long peakKilobytes = 0;
  bool ok = false;
};

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Row runRow(int n, bool solo) {
  Row row;
  row.n = n;
  row.solo = solo;
  if (!storeTablePreset(solo, 2)) return row;
  ewhost::Host host;
  buildSelectedGrid(host.object(), n);
  Clock::time_point start = Clock::now();
  host.runCommand(&activate, kTablePresetArgument);
  row.command = secondsSince(start);
  row.peakBeforeKilobytes = peakKilobytes();

  // What the program does for --render.
  start = Clock::now();
  const render::NewPolygonRanges ranges = render::newPolygonRanges(host.journal());
  render::Scene scene;
  std::string error;
  if (!render::buildScene(
          host.object(), [&](LWPolID id) { return render::polygonRole(id, ranges); }, &scene,
          &error))
    return row;
  const render::Focus focus =
      render::listedPolygonsFocus(host.object(), host.journal().addedPolygons);
  const render::View view = render::frameView(focus, scene.bounds, false, 1280, 960);
  row.scene = secondsSince(start);
  start = Clock::now();
  ewhost::panels::Image picture;
  row.ok = render::drawSceneInto(scene, view, &picture, &error);
  row.drawing = secondsSince(start);
  row.peakKilobytes = peakKilobytes();
  return row;
}

// One row in a child process of its own.
Row runRowApart(int n, bool solo) {
  return runApart([&] { return runRow(n, solo); }, Row{n, solo});
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<int> sizes;
  std::vector<bool> forms;
  int runs = 1;
  for (int k = 1; k < argc; ++k) {
    const std::string word = argv[k];
    if (word.compare(0, 5, "best=") == 0)
      runs = std::max(1, std::atoi(word.c_str() + 5));
    else if (word == "group" || word == "solo")
      forms.push_back(word == "solo");
    else
      sizes.push_back(std::atoi(word.c_str()));
  }
  if (forms.empty()) forms = {false};
  if (sizes.empty()) sizes = {500, 1000};
  char folder[] = "/tmp/ewrendertableXXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("XDG_CONFIG_HOME", folder, 1);
  startupModule();

  std::printf(
      "render_table: all-selected N x N quad grids, profile 0,0 0.1,0.05, Inner; a "
      "1280x960 picture of the result\n");
  std::printf("cores: %zu; the fastest of %d run%s a row\n\n", usableCores(), runs,
              runs == 1 ? "" : "s");
  std::printf(
      "| quads | form | command (s) | arrays and camera (s) | drawing (s) | picture / "
      "command | peak before the picture (MB) | peak with it (MB) |\n");
  std::printf("|---:|---|---:|---:|---:|---:|---:|---:|\n");
  bool allOk = true;
  for (bool solo : forms) {
    for (int n : sizes) {
      Row row = runRowApart(n, solo);
      for (int again = 1; again < runs; ++again) {
        const Row next = runRowApart(n, solo);
        if (next.ok && (!row.ok || next.scene + next.drawing < row.scene + row.drawing)) row = next;
      }
      allOk = allOk && row.ok;
      std::printf("| %.0f | %s | %.3f | %.3f | %.3f | %.2f | %.0f | %.0f |%s\n", double(n) * n,
                  solo ? "Solo" : "Group", row.command, row.scene, row.drawing,
                  row.command > 0.0 ? (row.scene + row.drawing) / row.command : 0.0,
                  row.peakBeforeKilobytes / 1024.0, row.peakKilobytes / 1024.0,
                  row.ok ? "" : " (no picture)");
      std::fflush(stdout);
    }
  }
  shutdownModule();
  std::filesystem::remove_all(folder);
  return allOk ? 0 : 1;
}
