// The polygon and point scans through the stand-in host, and the
// repeated-segment removal on hand-built records.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "analysis/polygon_records.h"
#include "host/host.h"
#include "support/host_edit.h"
#include "support/selection_builder.h"
#include "analysis/analysis_run.h"

using namespace edgewright;

namespace {

using ewhost::Host;

// Letters name positions; a string of them is a polygon's point list.
Vector3 letterPosition(char letter) {
  switch (letter) {
    case 'A':
      return Vector3(0, 0, 0);
    case 'B':
      return Vector3(1, 0, 0);
    case 'C':
      return Vector3(1, 1, 0);
    case 'D':
      return Vector3(0, 1, 0);
    default:
      return Vector3(5, 5, 5);
  }
}

char letterAt(const Vector3 &p) {
  for (char letter : std::string("ABCD"))
    if (samePosition(letterPosition(letter), p)) return letter;
  return '?';
}

struct RepeatCase {
  const char *name;
  const char *points;
  const char *kept;  // start letters after removal until nothing is left to remove
  int firstResult;   // the result of the first call
};

const RepeatCase kRepeatCases[] = {
    {"SecondABGoes", "ABCABD", "ABCD", 1},
    {"ClosingPairNeverCompared", "BCABDA", "BCABDA", 0},
    {"ThreeCoincidentPointsGiveOneEdge", "AAA", "A", 1},
    {"RepeatAtTheEnd", "ABAB", "AB", 1},
    {"FewerThanThreePointsStay", "AA", "AA", 0},
};

// Test names and failure lines show the case by its name.
void PrintTo(const RepeatCase &c, std::ostream *os) { *os << c.name; }

class RepeatedSegmentTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedSegmentTest, RemovesTheFirstRepeatedPair) {
  const RepeatCase &c = GetParam();
  std::vector<Vector3> points;
  testsel::PolygonPoints polygon;
  for (const char *p = c.points; *p != '\0'; ++p) {
    polygon.push_back(static_cast<int>(points.size()));
    points.push_back(letterPosition(*p));
  }
  PolygonRecord record = testsel::makeRecord(points, polygon);
  EXPECT_EQ(removeRepeatedSegment(&record), c.firstResult);
  while (removeRepeatedSegment(&record) != 0) {
  }
  std::string kept;
  for (const EdgeRecord &edge : record.edges) {
    kept += letterAt(edge.start.position);
    // Whole edges move: each start keeps the ID of its own point.
    const LWPntID id = edge.start.pointIds[0];
    ASSERT_GE(id, 1u);
    EXPECT_EQ(c.points[id - 1], kept.back());
  }
  EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(PointLists, RepeatedSegmentTest, ::testing::ValuesIn(kRepeatCases),
                         [](const auto &entry) { return std::string(entry.param.name); });

class PolygonScanTest : public ::testing::Test {
 protected:
  AnalysisRun analysis;
};

TEST_F(PolygonScanTest, CopiesTheSelectedPolygonsOfThePrimaryLayer) {
  Host host;
  auto &object = host.object();
  const LWPntID a = object.addPoint({0, 0, 0}), b = object.addPoint({2, 0, 0}),
                c = object.addPoint({0, 2, 0}), d = object.addPoint({5, 5, 0});
  const LWPntID farPoint = object.addPoint({9, 9, 9}, 2);
  const LWPolID triangle = object.addPolygon({a, b, c}, "Red");
  const LWPolID unselected = object.addPolygon({a, c, b}, "Blue");
  const LWPolID single = object.addPolygon({d}, "Green", LWPOLTYPE_CURV);
  const LWPolID repeated = object.addPolygon({a, b, c, a, b, d}, "Red");
  const LWPolID otherLayer = object.addPolygon({farPoint}, "Red", LWPOLTYPE_FACE, 2);
  for (LWPolID id : {triangle, single, repeated, otherLayer}) object.setPolygonSelected(id, true);
  (void)unselected;

  testsel::PluginEdit edit(host);
  EXPECT_EQ(scanSelectedPolygons(analysis), 0);
  ASSERT_EQ(analysis.selectedPolygons.size(), 3u);

  const PolygonRecord &t = analysis.selectedPolygons[0];
  EXPECT_EQ(t.polygonId, triangle);
  EXPECT_EQ(t.polygonType, LWPOLTYPE_FACE);
  EXPECT_EQ(*t.surfaceName, "Red");
  EXPECT_TRUE(samePosition(t.normal, Vector3(0, 0, 1)));
  const Vector3 corners[] = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)};
  const LWPntID ids[] = {a, b, c};
  ASSERT_EQ(t.edges.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    const EdgeRecord &edge = t.edges[j];
    EXPECT_TRUE(samePosition(edge.start.position, corners[j]));
    EXPECT_TRUE(samePosition(sideEndPosition(t, j), corners[(j + 1) % 3]));
    EXPECT_EQ(edge.start.pointIds, std::vector<LWPntID>{ids[j]});
    EXPECT_EQ(edge.end.pointIds, std::vector<LWPntID>{0});
    EXPECT_EQ(edge.start.stepPositions.count(), 0);
  }

  // One point: one edge that ends where it starts; the host gives it no
  // normal.
  const PolygonRecord &s = analysis.selectedPolygons[1];
  EXPECT_EQ(s.polygonType, LWPOLTYPE_CURV);
  ASSERT_EQ(s.edges.size(), 1u);
  EXPECT_TRUE(samePosition(s.edges[0].start.position, Vector3(5, 5, 0)));
  EXPECT_TRUE(samePosition(sideEndPosition(s, 0), Vector3(5, 5, 0)));
  EXPECT_TRUE(samePosition(s.normal, Vector3(0, 0, 0)));

  // A B C A B D loses its second A B; the last side closes back to A.
  const PolygonRecord &r = analysis.selectedPolygons[2];
  ASSERT_EQ(r.edges.size(), 4u);
  const LWPntID keptIds[] = {a, b, c, d};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(r.edges[j].start.pointIds[0], keptIds[j]);
  EXPECT_TRUE(samePosition(sideEndPosition(r, 3), Vector3(0, 0, 0)));
}

// Names that begin alike are held apart in any order, and a name given
// again is the same held copy.
TEST(HeldSurfaceNameTest, NamesThatBeginAlikeAreHeldApart) {
  std::map<std::string, const std::string *> firstHeld;
  for (const char *name : {"Metal", "Metal2", "Metal", "Meta", "", "Metal2", "M", ""}) {
    const std::string *held = heldSurfaceName(name);
    EXPECT_EQ(*held, name);
    EXPECT_EQ(firstHeld.emplace(name, held).first->second, held) << '"' << name << '"';
  }
}

TEST_F(PolygonScanTest, SelectedPointsAreRecordedOncePerPosition) {
  Host host;
  auto &object = host.object();
  const LWPntID a = object.addPoint({1, 2, 3}), twin = object.addPoint({1, 2, 3}),
                b = object.addPoint({4, 5, 6});
  object.addPoint({7, 8, 9});  // not selected
  const LWPntID elsewhere = object.addPoint({0, 0, 1}, 2);
  for (LWPntID id : {a, twin, b, elsewhere}) object.setPointSelected(id, true);

  testsel::PluginEdit edit(host);
  EXPECT_EQ(scanSelectedPoints(analysis), 0);
  ASSERT_EQ(analysis.selectedPointPositions.size(), 2u);
  EXPECT_TRUE(samePosition(analysis.selectedPointPositions[0], Vector3(1, 2, 3)));
  EXPECT_TRUE(samePosition(analysis.selectedPointPositions[1], Vector3(4, 5, 6)));
}

// A host that reports polygons the stand-in's mesh cannot hold: one without
// points and one on a point the host cannot describe.
EDPointInfo fakePoint{7, 1, 0, {1, 1, 1}};
const LWPntID kKnown[] = {7, 7, 7};
const LWPntID kUnknown[] = {7, 99};

const EDPointInfo *fakePointInfo(EDStateRef, LWPntID id) { return id == 7 ? &fakePoint : nullptr; }
int fakeNormal(EDStateRef, LWPolID, double normal[3]) {
  normal[0] = normal[1] = 0.0;
  normal[2] = 2.0;
  return 1;
}
EDError fakePolyScan(EDStateRef, EDPolyScanFunc *callback, void *data, int) {
  const EDPolygonInfo polygons[] = {
      {1, 1, EDDF_SELECT, 0, nullptr, "S", LWPOLTYPE_FACE},
      {2, 1, EDDF_SELECT, 0, kKnown, "S", LWPOLTYPE_FACE},
      {3, 1, EDDF_SELECT, 2, kUnknown, "S", LWPOLTYPE_FACE},
      {4, 1, EDDF_SELECT, 3, kKnown, "S", LWPOLTYPE_FACE},
  };
  for (const EDPolygonInfo &info : polygons) callback(data, &info);
  return EDERR_NONE;
}

TEST_F(PolygonScanTest, PolygonsWithoutAShapeAddNothing) {
  MeshEditOp fake{};
  fake.polyScan = &fakePolyScan;
  fake.pointInfo = &fakePointInfo;
  fake.polyNormal = &fakeNormal;
  MeshEditCell cell{&fake};
  currentRun.editCell = &cell;
  scanSelectedPolygons(analysis);
  currentRun.editCell = nullptr;

  ASSERT_EQ(analysis.selectedPolygons.size(), 1u);
  EXPECT_EQ(analysis.selectedPolygons[0].polygonId, 4u);
  EXPECT_EQ(analysis.selectedPolygons[0].edges.size(), 1u);  // three coincident points
  // The host's normal is made a unit vector.
  EXPECT_TRUE(samePosition(analysis.selectedPolygons[0].normal, Vector3(0, 0, 1)));
}

}  // namespace
