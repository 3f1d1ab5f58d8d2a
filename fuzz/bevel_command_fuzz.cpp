// Fuzz target: the whole command, run in process on the stand-in host over a
// small mesh that the input bytes build (points on a small grid, polygons,
// selection, profile, Group or Solo, Inner or Outer, with or without the
// travel clamp), with the host's soundness check as the oracle.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/host.h"
#include "host_link/host_access.h"
#include "mesh_soundness.h"
#include "settings/bevel_settings.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "shell/command_run.h"
#include "shell/module_lifecycle.h"

using namespace edgewright;

namespace {

std::string presetsPath;
BevelSettings preset;
bool clampRun = false;  // the run asks for the travel clamp

void setUp() {
  const std::string folder = ewfuzz::makeProcessFolder();
  startupModule();
  currentRun.global = ewfuzz::quietGlobal;
  char path[kSettingsFolderSize];
  if (userSettingsFolder(path, kSettingsFolderSize) != 1) ewfuzz::fail("no settings folder");
  presetsPath = std::string(path) + kPresetsFileName;
}

// A small number from the bytes: -range..range in steps of 1/denominator.
double smallValue(FuzzedDataProvider &in, int range, double denominator) {
  return in.ConsumeIntegralInRange<int>(-range, range) / denominator;
}

struct Built {
  std::vector<LWPntID> points;
  std::vector<LWPolID> selected;
};

// Adds a point at a grid position, once per position: the command finds
// points by position, so two points of the input never share one.
LWPntID pointAt(ewhost::Host &host, std::map<std::array<double, 3>, LWPntID> *known,
                const std::array<double, 3> &p, Built *built) {
  const auto at = known->find(p);
  if (at != known->end()) return at->second;
  const LWPntID id = host.object().addPoint({p[0], p[1], p[2]});
  (*known)[p] = id;
  built->points.push_back(id);
  return id;
}

void addPolygon(ewhost::Host &host, FuzzedDataProvider &in, const std::vector<LWPntID> &points,
                const char *surface, Built *built) {
  const LWPolID id = host.object().addPolygon(points, surface);
  if (id == 0) return;
  const bool selected = in.remaining_bytes() == 0 || in.ConsumeBool();
  host.object().setPolygonSelected(id, selected);
  if (selected) built->selected.push_back(id);
}

// A box of six quads facing out (closed and oriented), its corners moved a
// little on the grid.
void buildBox(ewhost::Host &host, FuzzedDataProvider &in, Built *built) {
  std::map<std::array<double, 3>, LWPntID> known;
  LWPntID corner[8];
  for (int k = 0; k < 8; ++k) {
    std::array<double, 3> p = {double(k & 1) * 2, double((k >> 1) & 1) * 2,
                               double((k >> 2) & 1) * 2};
    if (in.ConsumeBool()) p[in.ConsumeIntegralInRange<int>(0, 2)] += smallValue(in, 2, 2.0);
    corner[k] = pointAt(host, &known, p, built);
  }
  static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                   {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto &face : kFaces) {
    std::vector<LWPntID> ids;
    for (int v : face) ids.push_back(corner[v]);
    addPolygon(host, in, ids, "Default", built);
  }
}

// A plate of n x m quads (open, oriented), heights on the grid.
void buildPlate(ewhost::Host &host, FuzzedDataProvider &in, Built *built) {
  const int n = in.ConsumeIntegralInRange<int>(1, 3), m = in.ConsumeIntegralInRange<int>(1, 3);
  std::map<std::array<double, 3>, LWPntID> known;
  std::vector<LWPntID> grid;
  for (int y = 0; y <= m; ++y)
    for (int x = 0; x <= n; ++x)
      grid.push_back(pointAt(host, &known, {double(x), double(y), smallValue(in, 2, 2.0)}, built));
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < n; ++x) {
      const int a = y * (n + 1) + x;
      if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
        addPolygon(host, in, {grid[a], grid[a + 1], grid[a + n + 2]}, "Default", built);
        addPolygon(host, in, {grid[a], grid[a + n + 2], grid[a + n + 1]}, "Side", built);
      } else {
        addPolygon(host, in, {grid[a], grid[a + 1], grid[a + n + 2], grid[a + n + 1]}, "Default",
                   built);
      }
    }
}

// Points anywhere on a 5 x 5 x 3 grid and polygons of 3 to 6 of them.
void buildFree(ewhost::Host &host, FuzzedDataProvider &in, Built *built) {
  std::map<std::array<double, 3>, LWPntID> known;
  std::vector<LWPntID> points;
  const int pointCount = in.ConsumeIntegralInRange<int>(3, 10);
  for (int k = 0; k < pointCount; ++k)
    points.push_back(pointAt(host, &known,
                             {double(in.ConsumeIntegralInRange<int>(-2, 2)),
                              double(in.ConsumeIntegralInRange<int>(-2, 2)),
                              double(in.ConsumeIntegralInRange<int>(-1, 1))},
                             built));
  const int polygonCount = in.ConsumeIntegralInRange<int>(1, 6);
  for (int k = 0; k < polygonCount; ++k) {
    const int size = in.ConsumeIntegralInRange<int>(3, 6);
    std::vector<LWPntID> ids;
    for (int v = 0; v < size; ++v) {
      const LWPntID id = points[in.ConsumeIntegralInRange<size_t>(0, points.size() - 1)];
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    if (ids.size() >= 3) addPolygon(host, in, ids, k % 2 ? "Side" : "Default", built);
  }
}

void chooseSettings(FuzzedDataProvider &in, BevelSettings *s) {
  std::memset(s, 0, sizeof *s);
  resetSettings(s);
  s->pointCount = in.ConsumeIntegralInRange<int>(1, 8);
  for (int k = 0; k < s->pointCount; ++k) {
    s->insets[k] = smallValue(in, 8, 20.0);
    s->shifts[k] = smallValue(in, 8, 20.0);
  }
  const uint8_t flags = in.ConsumeIntegral<uint8_t>();
  s->soloBevel = flags & 1;
  s->edges = (flags >> 1) & 1;
  s->esp = (flags >> 2) & 1;
  s->selectFaces = (flags >> 3) & 1;
  s->selectBevels = (flags >> 4) & 1;
  if (flags & 0x20) s->insetVar = 0.05;
  if (flags & 0x40) s->shiftVar = 0.05;
  clampRun = (flags & 0x80) != 0;
  static const char *kSurfaces[] = {kSourceSurface, "Default", "Fresh"};
  copyToField(s->faceSurface, kTextFieldSize, kSurfaces[in.ConsumeIntegralInRange<int>(0, 2)]);
  copyToField(s->bevelSurface, kTextFieldSize, kSurfaces[in.ConsumeIntegralInRange<int>(0, 2)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  if (size > 512) return -1;
  FuzzedDataProvider in(data, size);
  ewhost::Host host;
  Built built;
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      buildBox(host, in, &built);
      break;
    case 1:
      buildPlate(host, in, &built);
      break;
    default:
      buildFree(host, in, &built);
      break;
  }
  // Selected points, for ESP.
  for (LWPntID id : built.points)
    if (in.remaining_bytes() > 0 && in.ConsumeIntegralInRange<int>(0, 3) == 0)
      host.object().setPointSelected(id, true);
  chooseSettings(in, &preset);
  std::remove(presetsPath.c_str());
  if (appendPreset(presetsPath.c_str(), "Edge", &preset) != 1) ewfuzz::fail("preset not stored");

  const ewfuzz::MeshPicture before = ewfuzz::pictureOf(host.object());
  // The variation draws from the C library's generator, which the start-up
  // seeds with the time: seed it from the input so that a run repeats.
  const unsigned seed = in.ConsumeIntegral<unsigned>();
  std::srand(seed);
  // Half the runs have the host told where new elements come from; a call
  // it refuses shows as a refused host call.
  const bool told = (seed & 1) != 0;
  if (told) host.serveElementOrigins();
  const int result = host.runCommand(&activate, clampRun ? "p Edge-ns-clamp" : "p Edge-ns");
  if (result != 0) ewfuzz::fail("the command failed: " + std::to_string(result));
  const ewfuzz::MeshPicture after = ewfuzz::pictureOf(host.object());
  std::string fault = ewfuzz::meshFault(host, before, after, built.selected, preset.pointCount > 1,
                                        preset.edges == 0);
  if (fault.empty() && told) fault = ewfuzz::originFault(host, built.selected);
  if (!fault.empty()) {
    std::fprintf(stderr, "profile:");
    for (int k = 0; k < preset.pointCount; ++k)
      std::fprintf(stderr, " (%g %g)", preset.insets[k], preset.shifts[k]);
    std::fprintf(stderr, "\nsolo %d outer %d esp %d clamp %d vars %g %g\nbefore:\n%safter:\n%s",
                 preset.soloBevel, preset.edges, preset.esp, clampRun ? 1 : 0, preset.insetVar,
                 preset.shiftVar, ewfuzz::describe(before).c_str(),
                 ewfuzz::describe(after).c_str());
    ewfuzz::fail(fault);
  }
  return 0;
}
