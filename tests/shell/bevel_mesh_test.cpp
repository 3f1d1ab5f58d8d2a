// Whole bevels through the stand-in host, compared point by point and
// polygon by polygon after both mesh edits, with the checks of a mesh a
// modeler accepts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mesh_cases.h"
#include "support/bevel_run.h"
#include "support/mesh_check.h"

namespace {

using ewhost::Host;
using meshcases::MeshCase;
using testsel::Snapshot;

// Runs one test body over a table of mesh cases, each giving an input mesh, a change to the run
// parameters and the expected result. The body loads the mesh, takes a snapshot, bevels it
// directly or through the command, and takes a second snapshot. Counts, messages and general
// soundness are checked for each case; a reference mesh and an exact listing are compared only
// where the case supplies them.
class MeshCaseTest : public testsel::BevelRunTest,
                     public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshCaseTest, ResultingMesh) {
  const MeshCase &c = GetParam();
  Host host;
  const std::vector<LWPolID> sources = testsel::load(host, c.input);
  const Snapshot before = testsel::snapshotOf(host.object());
  if (c.throughCommand) {
    testsel::runCommandWith(host);
  } else {
    testsel::runBevel(host, testsel::parameters(c.change));
  }
  if (c.leftOut == 0) {
    EXPECT_TRUE(host.messages().empty());
  } else {
    // One note of how many were left out; the run goes on.
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].line1, "Edgewright Note");
    // Searching from position 0 matches only at the start, so the note must begin with the number.
    // The text stops before any plural ending, so both "1 selected polygon" and "2 selected
    // polygons" fit.
    EXPECT_EQ(host.messages()[0].line2.rfind(std::to_string(c.leftOut) + " selected polygon", 0),
              0u)
        << host.messages()[0].line2;
  }
  ASSERT_EQ(host.journal().edits.size(), 2u);
  EXPECT_EQ(host.journal().edits[1].selMode, OPSEL_USER);
  EXPECT_FALSE(host.editOpen());

  const Snapshot after = testsel::snapshotOf(host.object());
  EXPECT_EQ(after.points.size(), c.pointCount);
  EXPECT_EQ(after.polygons.size(), c.polygonCount);
  testsel::expectSoundMesh(host, before, after, sources, c.oriented);
  // A beveled source polygon is replaced by new ones, so the sources still present must be exactly
  // those left out.
  int kept = 0;
  for (LWPolID source : sources) kept += host.object().hasPolygon(source) ? 1 : 0;
  EXPECT_EQ(kept, c.leftOut);

  // The same change applied to the reference mesh must give the same points and polygons in the
  // same order, since they are compared index by index.
  if (c.reference != nullptr) {
    Host plain;
    testsel::load(plain, *c.reference);
    testsel::runBevel(plain, testsel::parameters(c.change));
    const Snapshot want = testsel::snapshotOf(plain.object());
    ASSERT_EQ(after.points.size(), want.points.size());
    for (size_t k = 0; k < want.points.size(); ++k)
      EXPECT_TRUE(samePosition(after.points[k], want.points[k])) << "point " << k;
    ASSERT_EQ(after.polygons.size(), want.polygons.size());
    for (size_t k = 0; k < want.polygons.size(); ++k)
      EXPECT_EQ(after.polygons[k].points, want.polygons[k].points) << "polygon " << k;
  }

  // Cases without listed points end here, so their polygons are not compared with a listing
  // either.
  if (c.points.empty()) return;
  ASSERT_EQ(after.points.size(), c.points.size());
  for (size_t k = 0; k < c.points.size(); ++k) {
    // The small tolerance allows for rounding in coordinates that were written out by hand or
    // computed another way.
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

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Meshes, MeshCaseTest, ::testing::ValuesIn(meshcases::kMeshCases),
                         [](const auto &entry) { return std::string(entry.param.name); });

}  // namespace
