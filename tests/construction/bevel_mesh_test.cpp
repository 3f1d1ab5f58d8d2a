// Whole bevels through the stand-in host: the resulting mesh after both mesh
// edits, point by point and polygon by polygon, the selection the two closes
// leave, and the runs that stop early.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/outline.h"
#include "analysis/polygon_records.h"
#include "construction/group_bevel.h"
#include "construction/solo_bevel.h"
#include "host.h"
#include "host_edit.h"
#include "mesh_check.h"
#include "settings/bevel_settings.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "shell/command_run.h"
#include "shell/module_lifecycle.h"

namespace {

using ewhost::Host;
using testsel::Snapshot;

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
std::vector<LWPolID> load(Host &host, const InputMesh &mesh) {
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
RunParameters parameters(const std::function<void(RunParameters *)> &change) {
  RunParameters run;
  setRunParameterDefaults(&run);
  if (change) change(&run);
  return run;
}

// The bevel part of a command run, as activate does it after the analysis,
// with the given run parameters; ends with the final close.
void runBevel(Host &host, const RunParameters &run) {
  host.clearRunRecords();
  {
    testsel::PluginEdit edit(host);
    nextVertexNumber = 1;
    scanSelectedPolygons();
    analyseSelection();
    runParameters = run;
    if (runParameters.esp) scanSelectedPoints();
    if (runParameters.soloBevel == 0) {
      buildGroupBevel();
      emitGroupBevel();
    } else {
      buildSoloBevel();
      emitSoloBevel();
    }
    edit.close(finalSelectionMode(runParameters));
  }
  selectedPolygons.clear();
  outlineCorners.clear();
  selectedPointPositions.clear();
}

// Runs the command itself without the panel: the bevel settings (the
// defaults, then the change) are stored as a preset that the argument names.
void runCommandWith(Host &host, const std::function<void(BevelSettings *)> &change = nullptr) {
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

class BevelMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/ewbevelXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    configDir_ = folder;
    setenv("XDG_CONFIG_HOME", folder, 1);
    startupModule();
  }
  void TearDown() override {
    shutdownModule();
    std::filesystem::remove_all(configDir_);
  }
  std::string configDir_;
};

// ---- The mesh cases -------------------------------------------------------

// An n x n plate of selected unit quads, points row by row from (0, 0).
InputMesh plate(int n) {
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

const std::vector<Vector3> kQuad = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0),
                                    Vector3(0, 1, 0)};
const std::vector<Vector3> kStrip = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0),
                                     Vector3(0, 1, 0), Vector3(2, 0, 0), Vector3(2, 1, 0)};

struct ExpectedPolygon {
  std::vector<int> points;
  const char *surface;
  bool selected;
};

struct MeshCase {
  const char *name;
  InputMesh input;
  std::function<void(RunParameters *)> change;  // null: the default run
  bool throughCommand;                          // run activate itself (default settings only)
  bool oriented;  // the input's neighbours run their shared sides both ways
  size_t pointCount, polygonCount;
  // The whole result, in creation order; left empty where the counts and the
  // soundness checks say enough.
  std::vector<Vector3> points;
  std::vector<ExpectedPolygon> polygons;
};

void solo(RunParameters *run) { run->soloBevel = 1; }
void outer(RunParameters *run) { run->edges = 1; }
void onePoint(RunParameters *run) {
  run->pointCount = 1;
  run->insets[0] = 0.1;
  run->shifts[0] = 0.1;
}

const std::vector<Vector3> kQuadStepOne = {Vector3(0.1, 0.1, 0.1), Vector3(0.9, 0.1, 0.1),
                                           Vector3(0.9, 0.9, 0.1), Vector3(0.1, 0.9, 0.1)};

template <class T>
std::vector<T> join(std::vector<T> a, const std::vector<T> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void threePoints(RunParameters *run) {
  run->pointCount = 3;
  run->insets[1] = run->shifts[1] = 0.05;
  run->insets[2] = run->shifts[2] = 0.1;
}

// One quad: its four side quads from source points (step 0) to step 1, and
// the face on step 1, whichever path builds it.
const std::vector<ExpectedPolygon> kQuadBevel = {{{1, 5, 4, 0}, "Default", false},
                                                 {{2, 6, 5, 1}, "Default", false},
                                                 {{3, 7, 6, 2}, "Default", false},
                                                 {{0, 4, 7, 3}, "Default", false},
                                                 {{4, 5, 6, 7}, "Default", true}};

const MeshCase kMeshCases[] = {
    {"OneQuadGroupInnerThroughTheCommand",
     {kQuad, {{{0, 1, 2, 3}, "Default", true}}},
     nullptr,
     true,
     true,
     8,
     5,
     join(kQuad, kQuadStepOne),
     kQuadBevel},
    {"OneQuadSoloInner",
     {kQuad, {{{0, 1, 2, 3}, "Default", true}}},
     solo,
     false,
     true,
     8,
     5,
     join(kQuad, kQuadStepOne),
     kQuadBevel},
    // The source points are the last step; step 0 lies outside and below.
    {"OneQuadGroupOuter",
     {kQuad, {{{0, 1, 2, 3}, "Default", true}}},
     outer,
     false,
     true,
     8,
     5,
     join(kQuad, {Vector3(-0.1, -0.1, -0.1), Vector3(1.1, -0.1, -0.1), Vector3(1.1, 1.1, -0.1),
                  Vector3(-0.1, 1.1, -0.1)}),
     {{{5, 1, 0, 4}, "Default", false},
      {{6, 2, 1, 5}, "Default", false},
      {{7, 3, 2, 6}, "Default", false},
      {{4, 0, 3, 7}, "Default", false},
      {{0, 1, 2, 3}, "Default", true}}},
    // No side along the shared side B C; one column at B and at C, used by
    // both faces; each polygon's side quads and face keep its surface.
    {"TwoQuadsGroupInnerKeepTheirSurfaces",
     {kStrip, {{{0, 1, 2, 3}, "Red", true}, {{1, 4, 5, 2}, "Blue", true}}},
     nullptr,
     false,
     true,
     12,
     8,
     join(kStrip, {Vector3(0.1, 0.1, 0.1), Vector3(1, 0.1, 0.1), Vector3(1, 0.9, 0.1),
                   Vector3(0.1, 0.9, 0.1), Vector3(1.9, 0.1, 0.1), Vector3(1.9, 0.9, 0.1)}),
     {{{1, 7, 6, 0}, "Red", false},
      {{3, 9, 8, 2}, "Red", false},
      {{0, 6, 9, 3}, "Red", false},
      {{4, 10, 7, 1}, "Blue", false},
      {{5, 11, 10, 4}, "Blue", false},
      {{2, 8, 11, 5}, "Blue", false},
      {{6, 7, 8, 9}, "Red", true},
      {{7, 10, 11, 8}, "Blue", true}}},
    // Every polygon by itself: sides along the shared side from both, on the
    // run's surfaces, which the host adds to the object.
    {"TwoQuadsSoloOnNewSurfaces",
     {kStrip, {{{0, 1, 2, 3}, "Red", true}, {{1, 4, 5, 2}, "Blue", true}}},
     [](RunParameters *run) {
       solo(run);
       run->bevelSurface = "Chrome";
       run->faceSurface = "Gold";
     },
     false,
     true,
     14,
     10,
     join(kStrip, {Vector3(0.1, 0.1, 0.1), Vector3(0.9, 0.1, 0.1), Vector3(0.9, 0.9, 0.1),
                   Vector3(0.1, 0.9, 0.1), Vector3(1.1, 0.1, 0.1), Vector3(1.9, 0.1, 0.1),
                   Vector3(1.9, 0.9, 0.1), Vector3(1.1, 0.9, 0.1)}),
     {{{1, 7, 6, 0}, "Chrome", false},
      {{2, 8, 7, 1}, "Chrome", false},
      {{3, 9, 8, 2}, "Chrome", false},
      {{0, 6, 9, 3}, "Chrome", false},
      {{4, 11, 10, 1}, "Chrome", false},
      {{5, 12, 11, 4}, "Chrome", false},
      {{2, 13, 12, 5}, "Chrome", false},
      {{1, 10, 13, 2}, "Chrome", false},
      {{6, 7, 8, 9}, "Gold", true},
      {{10, 11, 12, 13}, "Gold", true}}},
    // One step: no sides; the group rebuilds the face on new points and
    // leaves the source points, the solo path rebuilds it on the source points.
    {"OneQuadGroupOnePointProfile",
     {kQuad, {{{0, 1, 2, 3}, "Default", true}}},
     onePoint,
     false,
     true,
     8,
     1,
     join(kQuad, kQuadStepOne),
     {{{4, 5, 6, 7}, "Default", true}}},
    {"OneQuadSoloOnePointProfile",
     {kQuad, {{{0, 1, 2, 3}, "Default", true}}},
     [](RunParameters *run) {
       onePoint(run);
       solo(run);
       run->faceSurface = "Gold";
     },
     false,
     true,
     4,
     1,
     kQuad,
     {{{0, 1, 2, 3}, "Gold", true}}},
    // The unselected neighbours keep their points and stay joined to the bevel.
    {"MiddleOfAStripOfThree",
     {join(kStrip, {Vector3(3, 0, 0), Vector3(3, 1, 0)}),
      {{{0, 1, 2, 3}, "Default", false},
       {{1, 4, 5, 2}, "Default", true},
       {{4, 6, 7, 5}, "Default", false}}},
     nullptr,
     false,
     true,
     12,
     7,
     {},
     {}},
    // The two quads meet in (1, 1, 0) only: a column of points for each.
    {"TwoQuadsTouchingInOnePoint",
     {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Vector3(2, 1, 0),
       Vector3(2, 2, 0), Vector3(1, 2, 0)},
      {{{0, 1, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}},
     nullptr,
     false,
     true,
     15,
     10,
     {},
     {}},
    {"TwoQuadsTouchingInOnePointOuter",
     {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Vector3(2, 1, 0),
       Vector3(2, 2, 0), Vector3(1, 2, 0)},
      {{{0, 1, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}},
     outer,
     false,
     true,
     15,
     10,
     {},
     {}},
    // Four quads close a fan round (1, 1, 0), where two more quads touch
    // from above and below: the closed fan's column needs its last step only.
    {"ClosedFanAtAPinchPoint",
     {join(plate(2).points, {Vector3(1.5, 1.5, 1), Vector3(1, 2, 2), Vector3(0.5, 1.5, 1),
                             Vector3(0.5, 0.5, -1), Vector3(1, 0, -2), Vector3(1.5, 0.5, -1)}),
      join(plate(2).polygons,
           {{{4, 9, 10, 11}, "Default", true}, {{4, 12, 13, 14}, "Default", true}})},
     threePoints,
     false,
     true,
     15 + 16 + 1 + 2 + 2 + 6 + 6,
     32 + 6,
     {},
     {}},
    // Shift without inset: the neighbours' last steps meet in the same
    // places, yet each face takes the points of its own side polygons.
    {"TwoQuadsSoloExtrude",
     {kStrip, {{{0, 1, 2, 3}, "Default", true}, {{1, 4, 5, 2}, "Default", true}}},
     [](RunParameters *run) {
       solo(run);
       run->insets[1] = 0.0;
     },
     false,
     true,
     14,
     10,
     {},
     {}},
    {"TouchingQuadsGroupExtrude",
     {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Vector3(2, 1, 0),
       Vector3(2, 2, 0), Vector3(1, 2, 0)},
      {{{0, 1, 2, 3}, "Default", true}, {{2, 4, 5, 6}, "Default", true}}},
     [](RunParameters *run) { run->insets[1] = 0.0; },
     false,
     true,
     15,
     10,
     {},
     {}},
    // The second quad runs the shared side B C the same way as the first:
    // B and C are pinch points and keep their source points, which the
    // bevels use. At C both fans have B as their previous outline point, so
    // they share one column.
    {"NeighboursOfOppositeWinding",
     {kStrip, {{{0, 1, 2, 3}, "Default", true}, {{2, 5, 4, 1}, "Default", true}}},
     nullptr,
     false,
     false,
     13,
     10,
     {},
     {}},
    {"NeighboursOfOppositeWindingOuter",
     {kStrip, {{{0, 1, 2, 3}, "Default", true}, {{2, 5, 4, 1}, "Default", true}}},
     outer,
     false,
     false,
     13,
     10,
     {},
     {}},
};

// Test names and failure lines show the case by its name.
void PrintTo(const MeshCase &c, std::ostream *os) { *os << c.name; }

class MeshCaseTest : public BevelMeshTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshCaseTest, ResultingMesh) {
  const MeshCase &c = GetParam();
  Host host;
  const std::vector<LWPolID> sources = load(host, c.input);
  const Snapshot before = testsel::snapshotOf(host.object());
  if (c.throughCommand) {
    runCommandWith(host);
  } else {
    runBevel(host, parameters(c.change));
  }
  EXPECT_TRUE(host.messages().empty());
  ASSERT_EQ(host.journal().edits.size(), 2u);
  EXPECT_EQ(host.journal().edits[1].selMode, OPSEL_USER);
  EXPECT_FALSE(host.editOpen());

  const Snapshot after = testsel::snapshotOf(host.object());
  EXPECT_EQ(after.points.size(), c.pointCount);
  EXPECT_EQ(after.polygons.size(), c.polygonCount);
  testsel::expectSoundMesh(host, before, after, sources, c.oriented);
  for (LWPolID source : sources) EXPECT_FALSE(host.object().hasPolygon(source));

  if (c.points.empty()) return;
  ASSERT_EQ(after.points.size(), c.points.size());
  for (size_t k = 0; k < c.points.size(); ++k) {
    EXPECT_NEAR(after.points[k].x, c.points[k].x, 1e-12) << "point " << k;
    EXPECT_NEAR(after.points[k].y, c.points[k].y, 1e-12) << "point " << k;
    EXPECT_NEAR(after.points[k].z, c.points[k].z, 1e-12) << "point " << k;
  }
  ASSERT_EQ(after.polygons.size(), c.polygons.size());
  for (size_t k = 0; k < c.polygons.size(); ++k) {
    EXPECT_EQ(after.polygons[k].points, c.polygons[k].points) << "polygon " << k;
    EXPECT_EQ(after.polygons[k].surface, c.polygons[k].surface) << "polygon " << k;
    EXPECT_EQ(after.polygons[k].selected, c.polygons[k].selected) << "polygon " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshCaseTest, ::testing::ValuesIn(kMeshCases),
                         [](const auto &entry) { return std::string(entry.param.name); });

// ---- Plates, selection, early stops -----------------------------------------

bool hasPointAt(const Snapshot &s, const Vector3 &p) {
  for (const Vector3 &q : s.points)
    if (samePosition(p, q)) return true;
  return false;
}

TEST_F(BevelMeshTest, PlateInteriorPointsAreReplaced) {
  const Vector3 inner[] = {Vector3(1, 1, 0), Vector3(2, 1, 0), Vector3(1, 2, 0), Vector3(2, 2, 0)};
  for (int edges : {0, 1}) {
    SCOPED_TRACE(edges == 0 ? "Inner" : "Outer");
    Host host;
    const std::vector<LWPolID> sources = load(host, plate(3));
    const Snapshot before = testsel::snapshotOf(host.object());
    runBevel(host, parameters([edges](RunParameters *run) {
               run->edges = edges;
               run->shifts[1] = 0.5;
             }));
    const Snapshot after = testsel::snapshotOf(host.object());
    // Removed in the first edit, added again in the second.
    ASSERT_EQ(host.journal().removedPoints.size(), 4u);
    for (LWPntID removed : host.journal().removedPoints)
      EXPECT_FALSE(host.object().hasPoint(removed));
    EXPECT_EQ(after.points.size(), 16u - 4u + 12u + 4u);
    EXPECT_EQ(after.polygons.size(), 12u + 9u);
    for (const Vector3 &p : inner) {
      const Vector3 lifted(p.x, p.y, edges == 0 ? 0.5 : 0.0);
      EXPECT_TRUE(hasPointAt(after, lifted));
      if (edges == 0) {
        EXPECT_FALSE(hasPointAt(after, p));
      }
    }
    testsel::expectSoundMesh(host, before, after, sources, true);
  }
}

// The first close holds the sides, the final close the faces; together they
// leave exactly the new polygons the two flags ask for selected.
TEST_F(BevelMeshTest, SelectionFlagsSelectFacesSidesBothOrNothing) {
  struct Flags {
    int faces, bevels, firstMode, finalMode;
  };
  const Flags kFlags[] = {{0, 0, 1, 1}, {0, 1, 9, 0}, {1, 0, 0, 8}, {1, 1, 8, 8}};
  for (int soloBevel : {0, 1}) {
    for (const Flags &f : kFlags) {
      SCOPED_TRACE(std::string(soloBevel ? "Solo" : "Group") + " faces " + std::to_string(f.faces) +
                   " bevels " + std::to_string(f.bevels));
      Host host;
      InputMesh mesh = plate(2);
      mesh.points.emplace_back(5, 5, 0);
      mesh.points.emplace_back(6, 5, 0);
      mesh.points.emplace_back(6, 6, 0);
      mesh.polygons.push_back({{9, 10, 11}, "Default", false});  // stays unselected
      load(host, mesh);
      runBevel(host, parameters([&](RunParameters *run) {
                 run->soloBevel = soloBevel;
                 run->selectFaces = f.faces;
                 run->selectBevels = f.bevels;
               }));
      const auto &journal = host.journal();
      ASSERT_EQ(journal.edits.size(), 2u);
      EXPECT_EQ(journal.edits[0].doneSelm, f.firstMode);
      EXPECT_EQ(journal.edits[1].doneSelm, f.finalMode);
      // The first edit's polygons are the sides, the second's the faces.
      const size_t sides = soloBevel ? 16 : 8;
      ASSERT_EQ(journal.addedPolygons.size(), sides + 4);
      for (size_t k = 0; k < journal.addedPolygons.size(); ++k) {
        const bool face = k >= sides;
        EXPECT_EQ(host.object().polygonSelected(journal.addedPolygons[k]),
                  face ? f.faces == 1 : f.bevels == 1)
            << (face ? "face " : "side ") << k;
      }
      EXPECT_EQ(host.object().selectedPolygonCount(),
                (f.faces ? 4u : 0u) + (f.bevels ? sides : 0u));
    }
  }
}

// Surfaces the scene lacks are created on the current object (or on
// "Unnamed") before the bevel; "<< SOURCE >>" and known names create none.
TEST_F(BevelMeshTest, CommandCreatesMissingSurfacesOnTheObject) {
  struct SurfaceCase {
    const char *face, *bevel;
    const char *objectName;  // null: the object has none
    std::vector<std::string> created;
    const char *faceWant, *sideWant;
  };
  const SurfaceCase kSurfaceCases[] = {
      {"Gold", "Chrome", "Box", {"Gold", "Chrome"}, "Gold", "Chrome"},
      {"Gold", "<< SOURCE >>", nullptr, {"Gold"}, "Gold", "Default"},
      {"<< SOURCE >>", "Default", "Box", {}, "Default", "Default"},
  };
  for (const SurfaceCase &c : kSurfaceCases) {
    SCOPED_TRACE(std::string(c.face) + " / " + c.bevel);
    Host host;
    if (c.objectName != nullptr) host.object().setName(std::string(c.objectName));
    load(host, plate(1));
    runCommandWith(host, [&c](BevelSettings *settings) {
      copyToField(settings->faceSurface, kTextFieldSize, c.face);
      copyToField(settings->bevelSurface, kTextFieldSize, c.bevel);
    });
    ASSERT_EQ(host.surfaceCreates().size(), c.created.size());
    for (size_t k = 0; k < c.created.size(); ++k) {
      EXPECT_EQ(host.surfaceCreates()[k].surfaceName, c.created[k]);
      EXPECT_EQ(host.surfaceCreates()[k].objectName,
                c.objectName != nullptr ? c.objectName : "Unnamed");
      EXPECT_TRUE(host.surfaceCreates()[k].accepted);
    }
    const Snapshot after = testsel::snapshotOf(host.object());
    ASSERT_EQ(after.polygons.size(), 5u);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(after.polygons[k].surface, c.sideWant);
    EXPECT_EQ(after.polygons[4].surface, c.faceWant);
  }
}

TEST_F(BevelMeshTest, NoSecondMeshEditStopsWithAnError) {
  for (int soloBevel : {0, 1}) {
    SCOPED_TRACE(soloBevel ? "Solo" : "Group");
    Host host;
    load(host, plate(1));
    host.refuseEditBegin(2);
    if (soloBevel == 0) {
      runCommandWith(host);
    } else {
      runBevel(host, parameters(solo));
    }
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].line1, "Edgewright Error");
    EXPECT_FALSE(host.messages()[0].line2.empty());
    // The first edit was applied once; nothing else was opened or closed.
    ASSERT_EQ(host.journal().edits.size(), 1u);
    EXPECT_EQ(host.journal().edits[0].end, ewhost::EditRecord::End::Applied);
    EXPECT_EQ(host.journal().refusedBegins, 1);
    EXPECT_EQ(host.diagnosticCount(), 0u);
    EXPECT_FALSE(host.editOpen());
    EXPECT_EQ(host.object().polygonCount(), 4u);  // the sides
  }
}

TEST_F(BevelMeshTest, EmptyProfileWarnsAndLeavesTheMesh) {
  for (int soloBevel : {0, 1}) {
    SCOPED_TRACE(soloBevel ? "Solo" : "Group");
    Host host;
    load(host, plate(2));
    const Snapshot before = testsel::snapshotOf(host.object());
    runBevel(host, parameters([soloBevel](RunParameters *run) {
               run->pointCount = 0;
               run->soloBevel = soloBevel;
             }));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].line1, "Edgewright Warning");
    EXPECT_FALSE(host.messages()[0].line2.empty());
    ASSERT_EQ(host.journal().edits.size(), 1u);
    EXPECT_TRUE(host.journal().addedPoints.empty());
    EXPECT_TRUE(host.journal().addedPolygons.empty());
    EXPECT_TRUE(host.journal().removedPoints.empty());
    EXPECT_TRUE(host.journal().removedPolygons.empty());
    const Snapshot after = testsel::snapshotOf(host.object());
    EXPECT_EQ(after.points.size(), before.points.size());
    EXPECT_EQ(after.polygons.size(), before.polygons.size());
    EXPECT_EQ(host.diagnosticCount(), 0u);
  }
}

}  // namespace
