// Whole command runs on the stand-in host for the end-to-end bevel tests:
// building an input mesh, and running the bevel with chosen run parameters
// or the command itself with chosen settings.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/outline.h"
#include "analysis/selection_index.h"
#include "analysis/polygon_records.h"
#include "construction/group_bevel.h"
#include "construction/solo_bevel.h"
#include "host/host.h"
#include "settings/bevel_settings.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "shell/command_run.h"
#include "shell/module_lifecycle.h"
#include "shell/run_scope.h"
#include "support/host_edit.h"
#include "support/plugin_test_fixture.h"

using namespace edgewright;

namespace testsel {

struct InputPolygon {
  std::vector<int> points;
  const char *surface;
  bool selected;
};

struct InputMesh {
  std::vector<Vector3> points;
  std::vector<InputPolygon> polygons;
};

// Builds the mesh in the host; returns the IDs of the selected polygons.
inline std::vector<LWPolID> load(ewhost::Host &host, const InputMesh &mesh) {
  std::vector<LWPntID> ids;
  for (const Vector3 &p : mesh.points) ids.push_back(host.object().addPoint({p.x, p.y, p.z}));
  std::vector<LWPolID> selected;
  for (const InputPolygon &polygon : mesh.polygons) {
    std::vector<LWPntID> points;
    for (int index : polygon.points) points.push_back(ids[index]);
    const LWPolID id = host.object().addPolygon(points, polygon.surface);
    EXPECT_NE(id, 0u);
    host.object().setPolygonSelected(id, polygon.selected);
    if (polygon.selected) selected.push_back(id);
  }
  return selected;
}

// The run parameters of a case: the start-up values, then its changes.
inline RunParameters parameters(const std::function<void(RunParameters *)> &change) {
  RunParameters run;
  setRunParameterDefaults(&run);
  if (change) change(&run);
  return run;
}

// The analysis and the bevel of a command run, as activate does them, with
// the given run parameters and a run object of its own; ends with the final
// close.
inline void runBevel(ewhost::Host &host, const RunParameters &run) {
  host.clearRunRecords();
  CommandRun commandRun;
  AnalysisRun &analysis = commandRun.analysis;
  {
    testsel::PluginEdit edit(host);
    scanSelectedPolygons(analysis);
    leaveOutShapelessPolygons(analysis);
    analyseSelection(analysis);
    runParameters = run;
    ::runBevel(analysis, commandRun.construction);
    edit.close(finalSelectionMode(runParameters));
  }
  clearSelectionIndex(analysis);
}

// Runs the command itself without the panel: the bevel settings (the
// defaults, then the change) are stored as a preset that the argument names.
inline void runCommandWith(ewhost::Host &host,
                           const std::function<void(BevelSettings *)> &change = nullptr) {
  static BevelSettings settings;
  std::memset(&settings, 0, sizeof settings);
  resetSettings(&settings);
  if (change) change(&settings);
  char folder[kSettingsFolderSize];
  ASSERT_EQ(userSettingsFolder(folder, kSettingsFolderSize), 1);
  const std::string presets = std::string(folder) + kPresetsFileName;
  std::remove(presets.c_str());
  ASSERT_EQ(appendPreset(presets.c_str(), "Edge", &settings), 1);
  EXPECT_EQ(host.runCommand(&activate, "p Edge-ns"), 0);
}

using BevelRunTest = PluginTest;

// An n x n plate of selected unit quads, points row by row from (0, 0).
inline InputMesh plate(int n) {
  InputMesh mesh;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) mesh.points.emplace_back(x, y, 0.0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int a = y * (n + 1) + x;
      mesh.polygons.push_back({{a, a + 1, a + n + 2, a + n + 1}, "Default", true});
    }
  return mesh;
}

}  // namespace testsel
