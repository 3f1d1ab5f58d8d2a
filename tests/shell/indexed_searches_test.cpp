// The indexed searches against the literal ones: every mesh of the
// whole-mesh table and a set of random meshes, beveled through the stand-in
// host by the plug-in and by the reference copy of the linear searches, must
// give the same mesh, bit for bit, in the same creation order. The number of
// random meshes is 150, or EW_DIFF_MESHES for a long run by hand. The solo
// form's steps computed as needed are compared with the same steps stored
// first, where the variation is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/parallel_ranges.h"
#include "construction/profile_geometry.h"
#include "construction/solo_bevel.h"
#include "mesh_cases.h"
#include "support/bevel_run.h"
#include "support/forced_ranges.h"
#include "support/host_edit.h"
#include "support/mesh_check.h"
#include "support/reference_bevel/analysis/outline.h"
#include "support/reference_bevel/analysis/polygon_records.h"
#include "support/reference_bevel/construction/emission_steps.h"
#include "support/reference_bevel/construction/group_bevel.h"
#include "support/reference_bevel/construction/solo_bevel.h"
#include "analysis/analysis_run.h"

namespace {

namespace ref = edgewright::reference;
using ewhost::Host;
using testsel::InputMesh;
using testsel::Snapshot;

// An input with selected points besides the polygons.
struct DiffCase {
  InputMesh mesh;
  std::vector<int> selectedPoints;
  RunParameters run;
};

void loadCase(Host &host, const DiffCase &c) {
  testsel::load(host, c.mesh);
  for (int k : c.selectedPoints) host.object().setPointSelected(static_cast<LWPntID>(k + 1), true);
}

// The bevel of the command run on the reference copy, with its checks and
// messages.
void referenceBevel() {
  if (!ref::hasProfile()) {
    ref::warnEmptyProfile();
    return;
  }
  if (!ref::profileMovesPoints()) {
    showError(kWarningTitle,
              "Every inset and shift of the profile is 0, so there is nothing to bevel.");
    return;
  }
  if (ref::selectedPolygons.empty()) {
    showError(kWarningTitle, "none");
    return;
  }
  if (runParameters.esp) ref::scanSelectedPoints();
  if (runParameters.faceSurface == kSourceSurface) runParameters.faceSurface.clear();
  if (runParameters.bevelSurface == kSourceSurface) runParameters.bevelSurface.clear();
  const bool group = runParameters.soloBevel == 0;
  if (group) {
    ref::buildGroupBevel();
  } else {
    ref::buildSoloBevel();
  }
  if (!ref::stepPositionsAreFinite()) {
    discardCurrentEdit();
    showError(kErrorTitle, "not finite");
    return;
  }
  if (ref::leftOutPolygonCount > 0) showNote("left out");
  if (group) {
    ref::emitGroupBevel();
  } else {
    ref::emitSoloBevel();
  }
}

void runReference(Host &host, const RunParameters &run) {
  host.clearRunRecords();
  {
    testsel::PluginEdit edit(host);
    ref::nextVertexNumber = 1;
    ref::scanSelectedPolygons();
    ref::leaveOutShapelessPolygons();
    ref::analyseSelection();
    runParameters = run;
    referenceBevel();
    edit.close(finalSelectionMode(runParameters));
  }
  ref::selectedPolygons.clear();
  ref::outlineCorners.clear();
  ref::selectedPointPositions.clear();
  ref::leftOutPolygonCount = 0;
}

bool sameBits(double a, double b) {
  uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// Whether the meshes and the message titles of the two hosts agree.
bool sameMeshes(Host &indexed, Host &literal, std::string *why);

// Both builds on the same input; true when the meshes and the message
// titles agree.
bool agree(const DiffCase &c, std::string *why) {
  Host indexed, literal;
  loadCase(indexed, c);
  loadCase(literal, c);
  testsel::runBevel(indexed, c.run);
  runReference(literal, c.run);
  return sameMeshes(indexed, literal, why);
}

bool sameMeshes(Host &indexed, Host &literal, std::string *why) {
  const Snapshot a = testsel::snapshotOf(indexed.object());
  const Snapshot b = testsel::snapshotOf(literal.object());
  if (a.points.size() != b.points.size()) {
    *why = "point counts " + std::to_string(a.points.size()) + " and " +
           std::to_string(b.points.size());
    return false;
  }
  for (size_t k = 0; k < a.points.size(); ++k) {
    if (a.pointIds[k] != b.pointIds[k] || !sameBits(a.points[k].x, b.points[k].x) ||
        !sameBits(a.points[k].y, b.points[k].y) || !sameBits(a.points[k].z, b.points[k].z)) {
      *why = "point " + std::to_string(k);
      return false;
    }
    const bool selected = indexed.object().pointSelected(a.pointIds[k]);
    if (selected != literal.object().pointSelected(b.pointIds[k])) {
      *why = "selection of point " + std::to_string(k);
      return false;
    }
  }
  if (a.polygons.size() != b.polygons.size()) {
    *why = "polygon counts " + std::to_string(a.polygons.size()) + " and " +
           std::to_string(b.polygons.size());
    return false;
  }
  for (size_t k = 0; k < a.polygons.size(); ++k) {
    if (a.polygonIds[k] != b.polygonIds[k] || a.polygons[k].points != b.polygons[k].points ||
        a.polygons[k].surface != b.polygons[k].surface ||
        a.polygons[k].selected != b.polygons[k].selected) {
      *why = "polygon " + std::to_string(k);
      return false;
    }
  }
  if (indexed.messages().size() != literal.messages().size()) {
    *why = "message counts";
    return false;
  }
  for (size_t k = 0; k < indexed.messages().size(); ++k) {
    if (indexed.messages()[k].line1 != literal.messages()[k].line1) {
      *why = "message " + std::to_string(k);
      return false;
    }
  }
  return true;
}

// Profiles the comparison runs with: one point, the default two, three, a
// ten-point round, and a shift without inset.
void setProfile(RunParameters *run, int which) {
  for (int k = 0; k < kMaxProfilePoints; ++k) run->insets[k] = run->shifts[k] = 0.0;
  switch (which) {
    case 0:
      run->pointCount = 1;
      run->insets[0] = run->shifts[0] = 0.1;
      break;
    case 1:
      run->pointCount = 2;
      run->insets[1] = 0.1;
      run->shifts[1] = 0.05;
      break;
    case 2:
      run->pointCount = 3;
      run->insets[1] = run->shifts[1] = 0.05;
      run->insets[2] = run->shifts[2] = 0.1;
      break;
    case 3:
      run->pointCount = 10;
      for (int k = 0; k < 10; ++k) {
        const double angle = M_PI / 2.0 * k / 9.0;
        run->insets[k] = 0.1 * std::sin(angle);
        run->shifts[k] = 0.1 * (1.0 - std::cos(angle));
      }
      break;
    default:
      run->pointCount = 2;
      run->shifts[1] = 0.2;
      break;
  }
}

constexpr int kProfileKinds = 5;

// Both forms, both sides and every profile.
std::vector<RunParameters> everyFormSideAndProfile() {
  std::vector<RunParameters> runs;
  for (int solo = 0; solo < 2; ++solo)
    for (int edges = 0; edges < 2; ++edges)
      for (int profile = 0; profile < kProfileKinds; ++profile) {
        RunParameters run = testsel::parameters(nullptr);
        run.soloBevel = solo;
        run.edges = edges;
        setProfile(&run, profile);
        runs.push_back(run);
      }
  return runs;
}

using IndexedSearchesTest = testsel::BevelRunTest;

// Every table mesh with its own run, then both forms, both sides and every
// profile.
TEST_F(IndexedSearchesTest, TableMeshesGiveTheSameResult) {
  int compared = 0;
  for (const meshcases::MeshCase &m : meshcases::kMeshCases) {
    std::vector<RunParameters> runs = {testsel::parameters(m.change)};
    for (const RunParameters &run : everyFormSideAndProfile()) runs.push_back(run);
    for (const RunParameters &run : runs) {
      std::string why;
      EXPECT_TRUE(agree(DiffCase{m.input, {}, run}, &why)) << m.name << ": " << why;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

// A random mesh: a grid with holes, triangles, reversed polygons, random
// selections, repeated and coincident points, signed zeros and now and then a
// coordinate that is not a number, with polygons touching it in single points,
// closed fans round a point of their own, and fans of which only some
// triangles are selected, so that many separate pieces meet in one point.
DiffCase randomCase(uint32_t seed) {
  std::mt19937 random(seed);
  auto chance = [&random](double p) {
    return std::uniform_real_distribution<double>(0, 1)(random) < p;
  };
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  DiffCase c;
  InputMesh &mesh = c.mesh;
  const int w = pick(1, 5), h = pick(1, 5);
  const bool bumpy = chance(0.3);
  auto coordinate = [&](double value) {
    if (value == 0.0 && chance(0.3)) return -0.0;
    return value;
  };
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= w; ++x)
      mesh.points.emplace_back(coordinate(x), coordinate(y),
                               coordinate(bumpy ? pick(0, 2) * 0.25 : 0.0));
  const char *surfaces[] = {"Default", "Red"};
  auto addPolygon = [&](std::vector<int> points, double selectedChance = 0.8) {
    if (chance(0.1)) std::reverse(points.begin(), points.end());
    if (chance(0.08)) {
      const size_t at = static_cast<size_t>(pick(0, static_cast<int>(points.size()) - 1));
      points.insert(points.begin() + static_cast<long>(at), points[at]);
    }
    if (chance(0.08)) {
      // A coincident copy of one of its points.
      const size_t at = static_cast<size_t>(pick(0, static_cast<int>(points.size()) - 1));
      mesh.points.push_back(mesh.points[points[at]]);
      points[at] = static_cast<int>(mesh.points.size()) - 1;
    }
    mesh.polygons.push_back({points, surfaces[pick(0, 1)], chance(selectedChance)});
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (chance(0.12)) continue;
      const int a = y * (w + 1) + x, b = a + 1, d = a + w + 1, e = d + 1;
      if (chance(0.2)) {
        addPolygon({a, b, e});
        addPolygon({a, e, d});
      } else {
        addPolygon({a, b, e, d});
      }
    }
  const int corner = static_cast<int>(mesh.points.size()) > 0 ? w : 0;  // (w, 0)
  if (chance(0.4)) {
    // A quad touching the grid only in its corner (w, 0).
    const int base = static_cast<int>(mesh.points.size());
    mesh.points.emplace_back(w + 1.0, 0.0, 0.0);
    mesh.points.emplace_back(w + 1.0, -1.0, 0.0);
    mesh.points.emplace_back(static_cast<double>(w), -1.0, 0.0);
    addPolygon({corner, base + 2, base + 1, base});
  }
  if (chance(0.4)) {
    // A closed fan of triangles round a point of its own, and maybe a quad
    // that touches it there.
    const int centre = static_cast<int>(mesh.points.size());
    const double cx = -3.0, cy = 2.0;
    mesh.points.emplace_back(cx, cy, 0.0);
    const int n = chance(0.2) ? pick(17, 30) : pick(3, 6);
    for (int k = 0; k < n; ++k)
      mesh.points.emplace_back(cx + std::cos(2 * M_PI * k / n), cy + std::sin(2 * M_PI * k / n),
                               chance(0.3) ? 0.5 : 0.0);
    for (int k = 0; k < n; ++k) addPolygon({centre, centre + 1 + k, centre + 1 + (k + 1) % n});
    if (chance(0.6)) {
      const int base = static_cast<int>(mesh.points.size());
      mesh.points.emplace_back(cx, cy + 0.5, 1.0);
      mesh.points.emplace_back(cx, cy + 1.0, 2.0);
      mesh.points.emplace_back(cx, cy - 0.5, 1.0);
      addPolygon({centre, base, base + 1, base + 2});
    }
  }
  if (chance(0.2)) {
    // A long polygon round a point of its own that now and then runs a pair
    // of its points again, which the scan takes out.
    const int base = static_cast<int>(mesh.points.size());
    const int n = pick(17, 30);
    for (int k = 0; k < n; ++k)
      mesh.points.emplace_back(8.0 + 2.0 * std::cos(2 * M_PI * k / n),
                               2.0 * std::sin(2 * M_PI * k / n), 0.0);
    std::vector<int> ring;
    for (int k = 0; k < n; ++k) {
      ring.push_back(base + k);
      if (k > 3 && chance(0.15)) {
        const int again = pick(0, k - 2);
        ring.push_back(base + again);
        ring.push_back(base + again + 1);
      }
    }
    mesh.polygons.push_back({ring, "Default", true});
  }
  if (chance(0.4)) {
    // A fan round one point, closed or open, with every other triangle or
    // a random part of them selected; now and then its centre is the grid's
    // corner (0, 0), and now and then enough pieces meet there to crowd it.
    const bool onGrid = chance(0.3);
    const int centre = onGrid ? 0 : static_cast<int>(mesh.points.size());
    const double cx = onGrid ? 0.0 : 3.0, cy = onGrid ? 0.0 : -4.0;
    if (!onGrid) mesh.points.emplace_back(cx, cy, 0.0);
    const int n = chance(0.3) ? pick(60, 90) : pick(4, 12);
    const bool closed = chance(0.6), everyOther = chance(0.5), rimBumps = chance(0.3);
    const int base = static_cast<int>(mesh.points.size());
    for (int k = 0; k < n; ++k) {
      const double angle = (onGrid ? M_PI : 0.0) + (closed ? 2.0 : 1.0) * M_PI * k / n;
      mesh.points.emplace_back(cx + 1.5 * std::cos(angle), cy + 1.5 * std::sin(angle),
                               rimBumps ? pick(0, 2) * 0.2 : 0.0);
    }
    for (int k = 0; k < (closed ? n : n - 1); ++k)
      addPolygon({centre, base + k, base + (k + 1) % n}, everyOther ? (k % 2 == 0) : 0.5);
  }
  if (chance(0.05)) {
    Vector3 &p =
        mesh.points[static_cast<size_t>(pick(0, static_cast<int>(mesh.points.size()) - 1))];
    p.y = std::numeric_limits<double>::quiet_NaN();
  }
  RunParameters &run = c.run;
  setRunParameterDefaults(&run);
  run.soloBevel = chance(0.4) ? 1 : 0;
  run.edges = chance(0.35) ? 1 : 0;
  setProfile(&run, pick(0, kProfileKinds - 1));
  run.selectFaces = chance(0.7) ? 1 : 0;
  run.selectBevels = chance(0.5) ? 1 : 0;
  if (chance(0.3)) run.bevelSurface = "Chrome";
  if (chance(0.2)) run.faceSurface = "Gold";
  if (chance(0.3)) {
    run.esp = 1;
    for (int k = 0; k < static_cast<int>(mesh.points.size()); ++k)
      if (chance(0.3)) c.selectedPoints.push_back(k);
  }
  return c;
}

// Points that many polygons share: two open fans of 40 triangles meeting in
// one pinch point (flat, and with a bumpy rim), and a bumpy closed fan of 50
// with a quad touching its centre. Their sides go past the short lists of the index and their walks
// past the short lists of crossed sides.
TEST_F(IndexedSearchesTest, CrowdedPointsGiveTheSameResult) {
  std::vector<InputMesh> meshes(3);
  // Flat fans, and fans whose second half has a bumpy rim.
  for (int bumpy = 0; bumpy < 2; ++bumpy) {
    InputMesh &fans = meshes[static_cast<size_t>(bumpy)];
    fans.points.emplace_back(0.0, 0.0, 0.0);
    for (int half = 0; half < 2; ++half) {
      const int base = static_cast<int>(fans.points.size());
      for (int k = 0; k <= 40; ++k) {
        const double angle = half * M_PI + 0.05 + (M_PI - 0.1) * k / 40;
        fans.points.emplace_back(std::cos(angle), std::sin(angle), bumpy * half * (k % 3) * 0.1);
      }
      for (int k = 0; k < 40; ++k)
        fans.polygons.push_back({{0, base + k, base + k + 1}, "Default", true});
    }
  }
  InputMesh &closed = meshes[2];
  closed.points.emplace_back(0.0, 0.0, 0.0);
  for (int k = 0; k < 50; ++k)
    closed.points.emplace_back(std::cos(2 * M_PI * k / 50), std::sin(2 * M_PI * k / 50),
                               (k % 3) * 0.1);
  for (int k = 0; k < 50; ++k)
    closed.polygons.push_back({{0, 1 + k, 1 + (k + 1) % 50}, "Default", true});
  closed.points.emplace_back(0.0, 0.5, 1.0);
  closed.points.emplace_back(0.0, 1.0, 2.0);
  closed.points.emplace_back(0.0, -0.5, 1.0);
  closed.polygons.push_back({{0, 51, 52, 53}, "Default", true});
  for (const InputMesh &mesh : meshes) {
    const std::vector<RunParameters> runs = everyFormSideAndProfile();
    for (size_t k = 0; k < runs.size(); ++k) {
      std::string why;
      EXPECT_TRUE(agree(DiffCase{mesh, {}, runs[k]}, &why))
          << mesh.polygons.size() << " polygons, run " << k << ": " << why;
    }
  }
}

// The loops that run on several threads split every mesh, however small, in
// three ranges here: the result must not change.
TEST_F(IndexedSearchesTest, SeveralThreadsGiveTheSameResult) {
  edgewright::testRangeCount = 3;
  for (const meshcases::MeshCase &m : meshcases::kMeshCases)
    for (int solo = 0; solo < 2; ++solo) {
      RunParameters run = testsel::parameters(m.change);
      run.soloBevel = solo;
      std::string why;
      EXPECT_TRUE(agree(DiffCase{m.input, {}, run}, &why)) << m.name << ": " << why;
    }
  for (int k = 0; k < 100; ++k) {
    std::string why;
    EXPECT_TRUE(agree(randomCase(static_cast<uint32_t>(50000 + k)), &why))
        << "mesh " << k << ": " << why;
  }
  edgewright::testRangeCount = 0;
}

// A host that refuses some of the new points and reports its points to a
// point scan in the reverse of its order: the last step's points are then
// not the last the scan reports, and must be found by their positions.
struct UnusualHost {
  int refuseEvery = 0;  // every refuseEvery-th addPoint gives 0 and adds nothing
  bool reverseScans = false;
};

UnusualHost unusualHost;
int pointsAsked = 0;
// The host's own edit, and the one the plug-in is handed in its place.
MeshEditOp *hostEdit = nullptr;
MeshEditOp standInEdit;

LWPntID refusingAddPoint(EDStateRef state, const double position[3]) {
  if (unusualHost.refuseEvery > 0 && ++pointsAsked % unusualHost.refuseEvery == 0) return 0;
  return hostEdit->addPoint(state, position);
}

EDError reversedPointScan(EDStateRef state, EDPointScanFunc *callback, void *data, int layer) {
  std::vector<EDPointInfo> points;
  const EDError error = hostEdit->pointScan(
      state,
      [](void *into, const EDPointInfo *info) -> EDError {
        static_cast<std::vector<EDPointInfo> *>(into)->push_back(*info);
        return EDERR_NONE;
      },
      &points, layer);
  if (error != EDERR_NONE) return error;
  for (auto point = points.rbegin(); point != points.rend(); ++point)
    if (const EDError stop = callback(data, &*point); stop != EDERR_NONE) return stop;
  return EDERR_NONE;
}

MeshEditOp *standInFor(MeshEditOp *edit) {
  hostEdit = edit;
  standInEdit = *edit;
  standInEdit.addPoint = refusingAddPoint;
  if (unusualHost.reverseScans) standInEdit.pointScan = reversedPointScan;
  return &standInEdit;
}

TEST_F(IndexedSearchesTest, UnusualHostsGiveTheSameResult) {
  const UnusualHost hosts[] = {{7, false}, {0, true}, {5, true}};
  testsel::wrapPluginEdit = standInFor;
  for (const UnusualHost &host : hosts) {
    unusualHost = host;
    for (const meshcases::MeshCase &m : meshcases::kMeshCases) {
      for (const RunParameters &run : everyFormSideAndProfile()) {
        std::string why;
        // Both builds are asked for the same points in the same order.
        pointsAsked = 0;
        Host indexed, literal;
        loadCase(indexed, DiffCase{m.input, {}, run});
        loadCase(literal, DiffCase{m.input, {}, run});
        testsel::runBevel(indexed, run);
        pointsAsked = 0;
        runReference(literal, run);
        EXPECT_TRUE(sameMeshes(indexed, literal, &why))
            << m.name << (run.soloBevel ? " solo" : " group") << (run.edges ? " outer " : " inner ")
            << run.pointCount << " points, refusing every " << host.refuseEvery
            << (host.reverseScans ? ", reversed scans: " : ": ") << why;
      }
    }
  }
  testsel::wrapPluginEdit = nullptr;
}

// The solo bevel of a command run with its steps stored for the whole
// selection first, as for the clamp, or computed as each pass needs them;
// the variation's generator seeded first. Returns the generator's next draw
// after the run.
int soloBevel(Host &host, const RunParameters &run, bool stored, uint64_t seed) {
  host.clearRunRecords();
  AnalysisRun analysis;
  {
    testsel::PluginEdit edit(host);
    scanSelectedPolygons(analysis, false);
    leaveOutShapelessPolygons(analysis);
    runParameters = run;
    if (runParameters.esp) scanSelectedPoints(analysis);
    seedStepVariation(seed);
    SoloSteps steps;
    if (stored) {
      buildSoloBevel(analysis);
    } else {
      prepareSoloSteps(analysis, &steps);
    }
    if (soloStepsAreFinite(analysis, steps)) {
      emitSoloBevel(analysis, steps);
    } else {
      discardCurrentEdit();
      showError(kErrorTitle, "not finite");
    }
    edit.close(finalSelectionMode(runParameters));
  }
  return nextVariationDraw();
}

// The solo form computes its steps polygon by polygon as each pass needs
// them: with or without variation, the mesh is the one of the same steps
// stored first, bit for bit, and the generator ends where it ends then.
TEST_F(IndexedSearchesTest, SoloStepsComputedAsNeededMatchStoredOnes) {
  const double variations[][2] = {{0.0, 0.0}, {0.2, 0.0}, {0.3, -0.15}};
  for (int k = 0; k < 90; ++k) {
    DiffCase c = randomCase(static_cast<uint32_t>(70000 + k));
    c.run.soloBevel = 1;
    c.run.insetVar = variations[k % 3][0];
    c.run.shiftVar = variations[k % 3][1];
    Host computed, stored;
    loadCase(computed, c);
    loadCase(stored, c);
    const int drawAfterComputed = soloBevel(computed, c.run, false, static_cast<uint64_t>(k));
    const int drawAfterStored = soloBevel(stored, c.run, true, static_cast<uint64_t>(k));
    std::string why;
    EXPECT_TRUE(sameMeshes(computed, stored, &why)) << "mesh " << k << ": " << why;
    EXPECT_EQ(drawAfterComputed, drawAfterStored) << "mesh " << k;
  }
}

TEST_F(IndexedSearchesTest, RandomMeshesGiveTheSameResult) {
  int count = 150;
  if (const char *text = std::getenv("EW_DIFF_MESHES")) count = std::atoi(text);
  int compared = 0;
  for (int k = 0; k < count; ++k) {
    std::string why;
    EXPECT_TRUE(agree(randomCase(static_cast<uint32_t>(k)), &why)) << "mesh " << k << ": " << why;
    ++compared;
  }
  std::printf("compared %d random meshes\n", compared);
}

}  // namespace
