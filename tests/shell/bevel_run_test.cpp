// Whole bevels through the stand-in host: plates whose inner points are
// replaced, the selection the two closes leave, the surfaces the command
// creates, and the runs that stop early.
#include "support/bevel_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/mesh_check.h"

namespace {

using ewhost::Host;
using testsel::BevelRunTest;
using testsel::InputMesh;
using testsel::load;
using testsel::parameters;
using testsel::plate;
using testsel::runBevel;
using testsel::runCommandWith;
using testsel::Snapshot;

// Handed by name to parameters() where the Solo flag is the one change a run needs.
void solo(RunParameters *run) { run->soloBevel = 1; }

// Scans the points in order and stops at the first match under samePosition. It tells that a point
// lies there, not how many do, so callers check the totals separately.
bool hasPointAt(const Snapshot &s, const Vector3 &p) {
  for (const Vector3 &q : s.points)
    if (samePosition(p, q)) return true;
  return false;
}

// Runs the same 3 x 3 plate with both edge modes. Its 4 x 4 points include four that no boundary
// edge touches, and these must be taken out and put back in both modes, even for "Outer", where
// they end up where they began.
TEST_F(BevelRunTest, PlateInteriorPointsAreReplaced) {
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
    // The snapshot was taken after both edits, so a removed id that is still present would mean
    // the old point survived beside its replacement.
    for (LWPntID removed : host.journal().removedPoints)
      EXPECT_FALSE(host.object().hasPoint(removed));
    // 16 source points less the 4 inner ones, plus 12 new ones along the boundary, plus the 4
    // inner ones made anew: 28 in all.
    EXPECT_EQ(after.points.size(), 16u - 4u + 12u + 4u);
    // One side for each of the 12 boundary edges and one face for each of the 9 quads give 21. A
    // source quad left behind would raise the count.
    EXPECT_EQ(after.polygons.size(), 12u + 9u);
    for (const Vector3 &p : inner) {
      // The last step carries the faces. With "Inner" it lifts them by the shift of 0.5; with
      // "Outer" it is the source position, so z stays 0.
      const Vector3 lifted(p.x, p.y, edges == 0 ? 0.5 : 0.0);
      EXPECT_TRUE(hasPointAt(after, lifted));
      // Checked for "Inner" only, because with "Outer" the new inner points lie exactly at the old
      // places.
      if (edges == 0) {
        EXPECT_FALSE(hasPointAt(after, p));
      }
    }
    testsel::expectSoundMesh(host, before, after, sources, true);
  }
}

// A host that serves the origins service gets the same mesh, made by the
// same edits, as one that does not; it is told of every point and polygon
// the run adds, each from a beveled polygon, the polygons as faces or sides.
TEST_F(BevelRunTest, TellingOriginsChangesNothingAndCoversEveryNewElement) {
  struct Form {
    int solo, edges;
  };
  // All four pairings of Solo or group with "Inner" or "Outer" are run, since each has to report
  // origins for its own new elements.
  for (const Form form : {Form{0, 0}, Form{0, 1}, Form{1, 0}, Form{1, 1}}) {
    SCOPED_TRACE(std::to_string(form.solo) + " " + std::to_string(form.edges));
    Host plain, told;
    told.serveElementOrigins();
    std::vector<LWPolID> sources;
    for (Host *host : {&plain, &told}) {
      InputMesh mesh = plate(3);
      // A quad that touches the plate at one corner only: a pinch point.
      for (const Vector3 &p : {Vector3(4, 3, 0), Vector3(4, 4, 0), Vector3(3, 4, 0)})
        mesh.points.push_back(p);
      // Points 0 to 15 belong to the plate, row by row, so 15 is its corner (3, 3, 0), and 16 to
      // 18 are the three points just added. The two selected parts therefore share that one point
      // and no edge.
      mesh.polygons.push_back({{15, 16, 17, 18}, "Default", true});
      // An unselected triangle on the plate's inner point 5, (1, 1, 0), so the comparison also
      // covers an inner point that a polygon outside the selection still uses.
      mesh.polygons.push_back({{0, 1, 5}, "Default", false});
      // Overwritten on each pass. The ids that remain come from the last host, told, which is the
      // one whose origins are checked below.
      sources = load(*host, mesh);
      runCommandWith(*host, [form](BevelSettings *settings) {
        settings->soloBevel = form.solo;
        settings->edges = form.edges;
        // Three profile points make two rows of sides, so there are points and sides between the
        // source outline and the faces that need origins too.
        settings->pointCount = 3;
        settings->insets[1] = 0.05;
        settings->shifts[1] = 0.02;
        settings->insets[2] = 0.1;
        settings->shifts[2] = 0.1;
      });
    }
    const Snapshot a = testsel::snapshotOf(plain.object()), b = testsel::snapshotOf(told.object());
    // Comparing ids in order, and not just positions, also shows that both runs added and removed
    // their points in the same sequence.
    EXPECT_EQ(a.pointIds, b.pointIds);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t k = 0; k < a.points.size(); ++k)
      EXPECT_TRUE(samePosition(a.points[k], b.points[k]));
    EXPECT_EQ(a.polygonIds, b.polygonIds);
    ASSERT_EQ(a.polygons.size(), b.polygons.size());
    for (size_t k = 0; k < a.polygons.size(); ++k)
      EXPECT_EQ(a.polygons[k].points, b.polygons[k].points);
    EXPECT_EQ(plain.journal().edits.size(), told.journal().edits.size());
    EXPECT_EQ(plain.diagnosticCount(), 0u);
    EXPECT_EQ(told.diagnosticCount(), 0u);

    const ewhost::ElementOrigins &origins = told.elementOrigins();
    auto isSource = [&sources](LWPolID id) {
      return std::find(sources.begin(), sources.end(), id) != sources.end();
    };
    for (LWPntID id : told.journal().addedPoints) {
      // The assertion has to come first: a point without an origin gives null, and the next line
      // reads through the pointer.
      ASSERT_NE(origins.point(id), nullptr) << "point " << id;
      EXPECT_TRUE(isSource(origins.point(id)->source)) << "point " << id;
    }
    size_t faces = 0;
    for (LWPolID id : told.journal().addedPolygons) {
      ASSERT_NE(origins.polygon(id), nullptr) << "polygon " << id;
      EXPECT_TRUE(isSource(origins.polygon(id)->source)) << "polygon " << id;
      if (origins.polygon(id)->kind == EWORIGIN_FACE) ++faces;
    }
    // Each beveled polygon yields one face in every form, however many sides surround it, so the
    // faces must match the sources in number.
    EXPECT_EQ(faces, sources.size());
  }
}

// The first close holds the sides, the final close the faces; together they
// leave exactly the new polygons the two flags ask for selected.
TEST_F(BevelRunTest, SelectionFlagsSelectFacesSidesBothOrNothing) {
  struct Flags {
    int faces, bevels, firstMode, finalMode;
  };
  // The last two numbers are the selection modes expected at the first and the final close. Both
  // depend on the pair of flags together: the first close gets 9 for sides alone but 8 when faces
  // are wanted too. Solo and group expect the same modes.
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
      // plate(2) uses points 0 to 8, so 9, 10 and 11 are the three added above. The triangle
      // touches nothing that is beveled.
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
      // Solo gives each of the 4 quads its own 4 sides, 16 in all; a group has sides only along
      // the 8 boundary edges. The 4 faces follow, so an index of at least sides means a face.
      ASSERT_EQ(journal.addedPolygons.size(), sides + 4);
      for (size_t k = 0; k < journal.addedPolygons.size(); ++k) {
        const bool face = k >= sides;
        EXPECT_EQ(host.object().polygonSelected(journal.addedPolygons[k]),
                  face ? f.faces == 1 : f.bevels == 1)
            << (face ? "face " : "side ") << k;
      }
      // The loop above sees only new polygons. This total also catches the separate triangle if it
      // became selected: with both flags on, Solo must give exactly 4 + 16 = 20.
      EXPECT_EQ(host.object().selectedPolygonCount(),
                (f.faces ? 4u : 0u) + (f.bevels ? sides : 0u));
    }
  }
}

// Surfaces the scene lacks are created on the current object (or on
// "Unnamed") before the bevel; "<< SOURCE >>" and known names create none.
TEST_F(BevelRunTest, CommandCreatesMissingSurfacesOnTheObject) {
  struct SurfaceCase {
    const char *face, *bevel;
    const char *objectName;  // null: the object has none
    std::vector<std::string> created;
    const char *faceWant, *sideWant;
  };
  // In the second row the sides keep "Default", the surface of the source quad, because "<< SOURCE
  // >>" names no surface of its own. In the third, "Default" is already known through the plate.
  const SurfaceCase kSurfaceCases[] = {
      {"Gold", "Chrome", "Box", {"Gold", "Chrome"}, "Gold", "Chrome"},
      {"Gold", "<< SOURCE >>", nullptr, {"Gold"}, "Gold", "Default"},
      {"<< SOURCE >>", "Default", "Box", {}, "Default", "Default"},
  };
  for (const SurfaceCase &c : kSurfaceCases) {
    SCOPED_TRACE(std::string(c.face) + " / " + c.bevel);
    Host host;
    // Guarded because a std::string must not be built from a null pointer. Without the call the
    // object has no name, which is the case that expects "Unnamed".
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
    // The first edit adds the sides and the second the face, so the one quad's 4 sides come at
    // indices 0 to 3 and its face at 4.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(after.polygons[k].surface, c.sideWant);
    EXPECT_EQ(after.polygons[4].surface, c.faceWant);
  }
}

TEST_F(BevelRunTest, NoSecondMeshEditStopsWithAnError) {
  for (int soloBevel : {0, 1}) {
    SCOPED_TRACE(soloBevel ? "Solo" : "Group");
    Host host;
    load(host, plate(1));
    // The first begin succeeds and the second is refused, so the run fails after the sides are
    // made and before the faces are.
    host.refuseEditBegin(2);
    // The group form goes through the whole command and the Solo form straight into the bevel, so
    // the error is checked on both ways in.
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
    EXPECT_EQ(host.journal().edits[0].end, ewhost::EditRecord::End::kApplied);
    EXPECT_EQ(host.journal().refusedBegins, 1);
    EXPECT_EQ(host.diagnosticCount(), 0u);
    EXPECT_FALSE(host.editOpen());
    // The applied first edit is not undone: the source quad is gone and its 4 sides remain without
    // a face.
    EXPECT_EQ(host.object().polygonCount(), 4u);  // the sides
  }
}

TEST_F(BevelRunTest, EmptyProfileWarnsAndLeavesTheMesh) {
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
    // The mesh edit is opened before the empty profile is noticed, so one record is expected even
    // though the edit holds no change.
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

namespace {

using ewhost::Host;
using testsel::BevelRunTest;
using testsel::InputMesh;

// An equilateral triangle: an inset a moves each vertex 2a along its bisector.
const InputMesh kTriangle = {
    {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.5, 0.8660254037844386, 0)},
    {{{0, 1, 2}, "Default", true}}};

// Runs that have nothing to bevel, or whose positions would not be finite:
// they say so and leave the mesh, the surfaces and the edits as they were.
struct StoppedRun {
  const char *name;
  InputMesh mesh;
  // May be empty, for a case whose mesh alone stops the run.
  std::function<void(RunParameters *)> change;
  const char *title;
  bool discarded;  // the first edit is ended without being applied
};

TEST_F(BevelRunTest, RunsThatCannotBevelChangeNothing) {
  // Three points on one line enclose no area, so the polygon has no normal to shift along and no
  // corners to inset.
  const InputMesh line = {{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)},
                          {{{0, 1, 2}, "Default", true}}};
  // In the last case the inset is itself finite, but the triangle's vertices move twice as far: 2
  // x 1.5e308 = 3e308 is beyond the largest double, about 1.8e308. Only a check of the resulting
  // positions finds it, not one of the profile values.
  const StoppedRun kRuns[] = {
      {"EmptyProfile", kTriangle, [](RunParameters *run) { run->pointCount = 0; },
       "Edgewright Warning", false},
      {"ProfileOfZeros", kTriangle, [](RunParameters *run) { run->insets[1] = run->shifts[1] = 0; },
       "Edgewright Warning", false},
      {"NoPolygonWithAShape", line, nullptr, "Edgewright Warning", false},
      {"InsetNotANumber", kTriangle,
       [](RunParameters *run) { run->insets[1] = std::numeric_limits<double>::quiet_NaN(); },
       "Edgewright Error", true},
      {"InsetOverflows", kTriangle, [](RunParameters *run) { run->insets[1] = 1.5e308; },
       "Edgewright Error", true},
  };
  for (const StoppedRun &r : kRuns) {
    for (int soloBevel : {0, 1}) {
      SCOPED_TRACE(std::string(r.name) + (soloBevel ? " Solo" : " Group"));
      Host host;
      testsel::load(host, r.mesh);
      const Snapshot before = testsel::snapshotOf(host.object());
      testsel::runBevel(host, testsel::parameters([&](RunParameters *run) {
                          // Calling an empty std::function throws, hence the test. The case's
                          // change goes first, so the Solo flag and the surface names set below
                          // hold in every run.
                          if (r.change) r.change(run);
                          run->soloBevel = soloBevel;
                          // Neither name exists in the scene, so a run that created its surfaces
                          // before finding that it must stop would show up in surfaceCreates().
                          run->bevelSurface = "Chrome";
                          run->faceSurface = "Gold";
                        }));
      ASSERT_EQ(host.messages().size(), 1u);
      EXPECT_EQ(host.messages()[0].line1, r.title);
      EXPECT_FALSE(host.messages()[0].line2.empty());
      EXPECT_TRUE(host.surfaceCreates().empty());
      ASSERT_EQ(host.journal().edits.size(), 1u);
      // Runs that end in a warning close their edit normally with nothing in it; those that end in
      // an error discard it.
      EXPECT_EQ(host.journal().edits[0].end, r.discarded ? ewhost::EditRecord::End::kDiscarded
                                                         : ewhost::EditRecord::End::kApplied);
      EXPECT_TRUE(host.journal().addedPoints.empty());
      EXPECT_TRUE(host.journal().addedPolygons.empty());
      EXPECT_TRUE(host.journal().removedPolygons.empty());
      EXPECT_EQ(host.diagnosticCount(), 0u);
      EXPECT_FALSE(host.editOpen());
      const Snapshot after = testsel::snapshotOf(host.object());
      // Ids are compared because equal counts would also pass if an element had been removed and
      // an identical one added.
      EXPECT_EQ(after.pointIds, before.pointIds);
      EXPECT_EQ(after.polygonIds, before.polygonIds);
    }
  }
}

}  // namespace
