// The whole "Edgewright" command run in process through the stand-in host on
// N x N grids of unit quads, for the group and the solo path, with the
// default profile and a 10-point profile. The mesh comes from the grid's OBJ
// text in memory; the settings reach the command as a stored preset that the
// argument names.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "grid_obj.h"
#include "host/host.h"
#include "host/formats/obj_reader.h"
#include "settings/bevel_settings.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "shell/command_run.h"
#include "shell/module_lifecycle.h"

using ewhost::formats::ObjFace;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::readObjText;

using namespace edgewright;

namespace {

constexpr int kRoundProfilePoints = 10;

// A host holding the grid with every polygon selected.
std::unique_ptr<ewhost::Host> gridHost(const ObjMesh &grid) {
  auto host = std::make_unique<ewhost::Host>();
  ewhost::MeshObject &object = host->object();
  std::vector<LWPntID> ids;
  ids.reserve(grid.positions.size());
  for (const ObjPosition &p : grid.positions) ids.push_back(object.addPoint({p[0], p[1], p[2]}));
  std::vector<LWPntID> points;
  for (const ObjFace &face : grid.faces) {
    points.clear();
    for (int v : grid.vertices(face)) points.push_back(ids[v]);
    object.setPolygonSelected(object.addPolygon(points, grid.surfaceNames[face.surface]), true);
  }
  return host;
}

// Stores the bevel settings as the preset "Bench" in the per-user folder.
bool storePreset(bool solo, int profilePoints) {
  static BevelSettings settings;
  std::memset(&settings, 0, sizeof settings);
  resetSettings(&settings);
  settings.soloBevel = solo ? 1 : 0;
  if (profilePoints == kRoundProfilePoints) {
    // A quarter round of radius 0.1: inset and shift grow together.
    settings.pointCount = kRoundProfilePoints;
    for (int k = 0; k < kRoundProfilePoints; ++k) {
      const double angle = M_PI / 2.0 * k / (kRoundProfilePoints - 1);
      settings.insets[k] = 0.1 * std::sin(angle);
      settings.shifts[k] = 0.1 * (1.0 - std::cos(angle));
    }
  }
  char folder[kSettingsFolderSize];
  if (userSettingsFolder(folder, kSettingsFolderSize) != 1) return false;
  const std::string presets = std::string(folder) + kPresetsFileName;
  std::remove(presets.c_str());
  return appendPreset(presets.c_str(), "Bench", &settings) == 1;
}

// The polygons a bevel of an n x n grid leaves.
size_t expectedPolygons(int n, bool solo, int profilePoints) {
  const size_t faces = static_cast<size_t>(n) * n;
  const size_t sideEdges = solo ? 4 * faces : 4 * static_cast<size_t>(n);
  return faces + sideEdges * (profilePoints - 1);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void runBevelCommand(benchmark::State &state, bool solo) {
  const int n = static_cast<int>(state.range(0));
  const int profilePoints = static_cast<int>(state.range(1));
  ObjMesh grid;
  std::string error;
  if (!readObjText(gridObjText(n), "grid", &grid, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!storePreset(solo, profilePoints)) {
    state.SkipWithError("the preset could not be stored");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ewhost::Host> host = gridHost(grid);
    state.ResumeTiming();
    host->runCommand(&activate, "p Bench-ns");
    state.PauseTiming();
    if (host->object().polygonCount() != expectedPolygons(n, solo, profilePoints)) {
      state.SkipWithError("the run did not bevel as asked");
      break;
    }
    host.reset();
    state.ResumeTiming();
  }
  state.counters["polygons"] = static_cast<double>(n) * n;
  state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}

void BM_GroupBevel(benchmark::State &state) { runBevelCommand(state, false); }
void BM_SoloBevel(benchmark::State &state) { runBevelCommand(state, true); }

// bevel_table gives the figures at a million quads.
BENCHMARK(BM_GroupBevel)->Args({30, 2})->Args({30, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupBevel)->Args({100, 2})->Args({100, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoloBevel)->Args({30, 2})->Args({30, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoloBevel)->Args({100, 2})->Args({100, 10})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The command's settings folder lives only as long as the benchmark.
  char folder[] = "/tmp/ewbenchXXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("XDG_CONFIG_HOME", folder, 1);
  startupModule();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shutdownModule();
  std::filesystem::remove_all(folder);
  return 0;
}
