// Tests of the host's mesh edit rules: snapshot reads, buffered writes, their
// order of application, provisional IDs, refusals, selection and layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"

namespace ewhost {
namespace {

// The mesh of most tests. Layer 1 (primary):
//
//   4----5----6
//   | A  | B  |
//   1----2----3
//
// Layer 2: quad C on points 7 8 9 10 (a unit square at z = 5), selected,
// with point 7 selected.
class MeshEditTest : public ::testing::Test {
 protected:
  // Points are numbered by x within y, so (0, 0) is 1, (2, 0) is 3 and (0, 1) is 4, and layer 2
  // takes 7 to 10. The tests write these IDs out, so the order of the calls matters. "Wood"
  // becomes surface 0 and "Metal" surface 1. The quads run counterclockwise seen from +z, which
  // gives them the normal (0, 0, 1). The selection on layer 2 lets tests notice an edit that
  // reaches beyond its own layer.
  void SetUp() override {
    MeshObject &object = host.object();
    for (double y : {0.0, 1.0})
      for (double x : {0.0, 1.0, 2.0}) object.addPoint({x, y, 0});
    a = object.addPolygon({1, 2, 5, 4}, "Wood");
    b = object.addPolygon({2, 3, 6, 5}, "Metal");
    for (const Position &p : {Position{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}})
      object.addPoint(p, 2);
    c = object.addPolygon({7, 8, 9, 10}, "Wood", LWPOLTYPE_FACE, 2);
    object.setPolygonSelected(c, true);
    object.setPointSelected(7, true);
  }

  MeshEditOp *begin(int selMode = OPSEL_DIRECT) {
    // For edits that are expected to open. The check cannot be an ASSERT, since those need a
    // function that returns void, so a null edit is reported here and still returned to the
    // caller.
    MeshEditOp *edit = host.editBegin(0, 0, selMode);
    EXPECT_NE(edit, nullptr);
    return edit;
  }

  // The scan takes a plain function pointer, so the lambda captures nothing and gets the vector
  // through the data pointer. It returns EDERR_NONE each time, which lets the scan run to its end.
  static std::vector<LWPolID> scanPolygons(MeshEditOp *edit, int layerMode = OPLYR_PRIMARY) {
    std::vector<LWPolID> ids;
    edit->polyScan(
        edit->state,
        [](void *data, const EDPolygonInfo *info) -> EDError {
          static_cast<std::vector<LWPolID> *>(data)->push_back(info->pol);
          return EDERR_NONE;
        },
        &ids, layerMode);
    return ids;
  }

  // Works like scanPolygons but copies the whole info record, so that tests can look at positions
  // and flags after the scan.
  static std::vector<EDPointInfo> scanPoints(MeshEditOp *edit, int layerMode = OPLYR_PRIMARY) {
    std::vector<EDPointInfo> points;
    edit->pointScan(
        edit->state,
        [](void *data, const EDPointInfo *info) -> EDError {
          static_cast<std::vector<EDPointInfo> *>(data)->push_back(*info);
          return EDERR_NONE;
        },
        &points, layerMode);
    return points;
  }

  // The live point at that position, or 0.
  LWPntID pointAt(const Position &position) const {
    LWPntID found = 0;
    // Compares exactly and looks through all layers; if several points share the position, the
    // last one visited wins. Tests use it to find a point whose permanent ID they do not know.
    host.object().forEachPoint([&](const MeshPoint &p) {
      if (p.position == position) found = p.id;
    });
    return found;
  }

  bool lastDiagnosticHas(const std::string &fragment) const {
    // The empty check comes first because back() on an empty list is undefined.
    return !host.diagnostics().empty() &&
           host.diagnostics().back().find(fragment) != std::string::npos;
  }

  // GoogleTest builds a new fixture for each test, so every test starts with an empty host and the
  // same IDs.
  Host host;
  LWPolID a = 0, b = 0, c = 0;
};

TEST_F(MeshEditTest, ReadsSeeTheMeshAtEditBeginAndWritesWaitForDone) {
  MeshEditOp *edit = begin();
  const double position[3] = {0.5, 0.5, 1};
  // The provisional ID can be used as a polygon corner at once, before the object holds the point.
  const LWPntID added = edit->addPoint(edit->state, position);
  const LWPntID corners[] = {1, 2, added};
  const LWPolID newPolygon = edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Glass", 3, corners);
  ASSERT_NE(added, 0u);
  ASSERT_NE(newPolygon, 0u);
  EXPECT_EQ(edit->remPoly(edit->state, a), EDERR_NONE);
  EXPECT_EQ(edit->remPoint(edit->state, 3), EDERR_NONE);

  // Still A and B: the new triangle is not counted yet and the removed A still is.
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_ALL), 2);
  // Counts A alone. B will fall with point 3, but that is worked out when the edit applies.
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_DELETE), 1);
  EXPECT_EQ(scanPolygons(edit), (std::vector<LWPolID>{a, b}));
  EXPECT_EQ(scanPoints(edit).size(), 6u);
  EXPECT_EQ(edit->pointInfo(edit->state, added), nullptr);
  // A point marked for removal can still be read until done().
  const EDPointInfo *three = edit->pointInfo(edit->state, 3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->position[0], 2.0);
  double normal[3];
  EXPECT_EQ(edit->polyNormal(edit->state, a, normal), 1);
  EXPECT_EQ(normal[2], 1.0);
  // Reads go to the mesh as it was at edit begin, so a polygon of this edit has no normal yet.
  EXPECT_EQ(edit->polyNormal(edit->state, newPolygon, normal), 0);
  EXPECT_EQ(host.object().polygonCount(), 3u);
  // Surface names brought by addPoly are not created before the edit applies either.
  EXPECT_EQ(host.object().findSurface("Glass"), -1);

  edit->done(edit->state, EDERR_NONE, 0);
  EXPECT_FALSE(host.editOpen());
  // A removed, B taken along with point 3, the triangle added.
  EXPECT_EQ(host.object().polygonCount(1), 1u);
  EXPECT_FALSE(host.object().hasPoint(3));
  // Index 2 follows "Wood" at 0 and "Metal" at 1.
  EXPECT_EQ(host.object().findSurface("Glass"), 2);
  EXPECT_EQ(host.diagnosticCount(), 0u);

  const EditJournal &journal = host.journal();
  ASSERT_EQ(journal.edits.size(), 1u);
  EXPECT_EQ(journal.edits[0].end, EditRecord::End::kApplied);
  // A was removed by request and comes first; B follows because it uses point 3. Both kinds of
  // removal go into the same list.
  EXPECT_EQ(journal.removedPolygons, (std::vector<LWPolID>{a, b}));
  EXPECT_EQ(journal.removedPoints, (std::vector<LWPntID>{3}));
  ASSERT_EQ(journal.addedPolygons.size(), 1u);
  const std::optional<MeshPolygon> triangle = host.object().polygon(journal.addedPolygons[0]);
  ASSERT_TRUE(triangle.has_value());
  // The third corner was given as a provisional ID and must have been replaced by the permanent
  // one.
  EXPECT_EQ(triangle->points.toVector(), (std::vector<LWPntID>{1, 2, journal.addedPoints.at(0)}));
  EXPECT_EQ(host.object().surfaceName(triangle->surface), "Glass");
}

// Removing a point removes the polygons that use it, but only those that are
// left after the polygon removals: nothing is counted twice.
TEST_F(MeshEditTest, PolygonRemovalsApplyBeforePointRemovals) {
  MeshEditOp *edit = begin();
  edit->remPoly(edit->state, a);
  // A repeated removal is accepted without a diagnostic and changes nothing, for polygons as for
  // points.
  edit->remPoly(edit->state, a);
  edit->remPoint(edit->state, 2);
  edit->remPoint(edit->state, 2);
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_DELETE), 1);
  edit->done(edit->state, EDERR_NONE, 0);
  // Point 2 is a corner of both A and B. A is already gone when the point is removed, so it is
  // listed once and just B is added for the point.
  EXPECT_EQ(host.journal().removedPolygons, (std::vector<LWPolID>{a, b}));
  EXPECT_EQ(host.journal().removedPoints, (std::vector<LWPntID>{2}));
  EXPECT_EQ(host.object().polygonCount(), 1u);
  EXPECT_EQ(host.object().pointCount(1), 5u);
  EXPECT_EQ(host.diagnosticCount(), 0u);
}

TEST_F(MeshEditTest, ProvisionalIdsAreRenumberedAndUnknownInTheNextEdit) {
  MeshEditOp *first = begin();
  const double position[3] = {7, 7, 7};
  const LWPntID provisional = first->addPoint(first->state, position);
  const LWPntID quad[] = {1, 2, 3, provisional};
  const LWPolID provisionalPolygon =
      first->addPoly(first->state, LWPOLTYPE_FACE, 0, "Wood", 4, quad);
  first->done(first->state, EDERR_NONE, 0);

  // The position is the link between the two IDs, since done() reports no mapping to the caller.
  const LWPntID permanent = pointAt({7, 7, 7});
  ASSERT_NE(permanent, 0u);
  EXPECT_NE(permanent, provisional);
  EXPECT_EQ(host.journal().addedPoints, (std::vector<LWPntID>{permanent}));
  // The old provisional number must not turn up as an ID in the object.
  EXPECT_FALSE(host.object().hasPoint(provisional));
  EXPECT_FALSE(host.object().hasPolygon(provisionalPolygon));

  MeshEditOp *second = begin(OPSEL_USER);
  const LWPntID stale[] = {1, 2, provisional};
  // Points 1 and 2 are fine; the ID from the first edit alone is enough to have the whole polygon
  // refused.
  EXPECT_EQ(second->addPoly(second->state, LWPOLTYPE_FACE, 0, "Wood", 3, stale), 0u);
  EXPECT_TRUE(lastDiagnosticHas("unknown in this edit"));
  EXPECT_EQ(second->remPoint(second->state, provisional), EDERR_BADARGS);
  EXPECT_EQ(second->remPoly(second->state, provisionalPolygon), EDERR_BADARGS);
  EXPECT_EQ(second->pointInfo(second->state, provisional), nullptr);
  // Found again by scanning, under its permanent ID.
  bool found = false;
  for (const EDPointInfo &p : scanPoints(second))
    found = found || (p.pnt == permanent && p.position[0] == 7.0);
  EXPECT_TRUE(found);
  // The second edit's own provisional IDs never repeat the first edit's.
  const LWPntID again = second->addPoint(second->state, position);
  EXPECT_NE(again, provisional);
  // A permanent ID from the earlier edit and a provisional one from this edit may stand side by
  // side in one polygon.
  const LWPntID fresh[] = {1, permanent, again};
  EXPECT_NE(second->addPoly(second->state, LWPOLTYPE_FACE, 0, "Wood", 3, fresh), 0u);
  second->done(second->state, EDERR_NONE, 0);
  // A, B, the quad of the first edit and the triangle of the second.
  EXPECT_EQ(host.object().polygonCount(1), 4u);
  EXPECT_EQ(host.journal().edits[1].selMode, OPSEL_USER);
}

// One refused addPoly call and a piece of the diagnostic it must give. A count of -1 stands for
// the size of the list, so the row for a negative count has to use -2.
struct AddPolyRefusal {
  const char *name;
  std::vector<LWPntID> points;  // LWPntID(-1): the provisional point of the edit
  int count;                    // -1: points.size()
  const char *surface;
  LWID type;
  const char *diagnostic;
};

TEST_F(MeshEditTest, AddPolyRefusalsGiveNoPolygonAndADiagnostic) {
  const AddPolyRefusal cases[] = {
      {"no points", {1, 2, 5}, 0, "Wood", LWPOLTYPE_FACE, "no points"},
      {"negative count", {1, 2, 5}, -2, "Wood", LWPOLTYPE_FACE, "no points"},
      {"point 0", {1, 0, 5}, -1, "Wood", LWPOLTYPE_FACE, "point ID 0"},
      {"unknown point", {1, 2, 77}, -1, "Wood", LWPOLTYPE_FACE, "point 77 is unknown"},
      {"other layer", {1, 2, 8}, -1, "Wood", LWPOLTYPE_FACE, "point 8 is on another layer"},
      {"removed point", {1, 2, 6}, -1, "Wood", LWPOLTYPE_FACE, "point 6 was removed"},
      {"null surface", {1, 2, 5}, -1, nullptr, LWPOLTYPE_FACE, "no surface name"},
      {"empty surface", {1, 2, 5}, -1, "", LWPOLTYPE_FACE, "no surface name"},
      {"type 0", {1, 2, 5}, -1, "Wood", 0, "polygon type 0"},
  };
  MeshEditOp *edit = begin();
  // Prepares the "removed point" row: point 6 is on the right layer and still in the object, and
  // just this pending removal makes it unusable.
  ASSERT_EQ(edit->remPoint(edit->state, 6), EDERR_NONE);
  for (const AddPolyRefusal &row : cases) {
    const size_t before = host.diagnosticCount();
    // The "no points" row passes 0 although its list holds three IDs, so the refusal comes from
    // the count and not from the list.
    const int count = row.count == -1 ? static_cast<int>(row.points.size()) : row.count;
    EXPECT_EQ(edit->addPoly(edit->state, row.type, 0, row.surface, count, row.points.data()), 0u)
        << row.name;
    // Exactly one more diagnostic per row; the edit stays open and takes the next call.
    EXPECT_EQ(host.diagnosticCount(), before + 1) << row.name;
    EXPECT_TRUE(lastDiagnosticHas(row.diagnostic)) << row.name << ": " << host.diagnostics().back();
  }
  // A null list is refused even though the count of 1 is valid.
  EXPECT_EQ(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Wood", 1, nullptr), 0u);
  edit->done(edit->state, EDERR_NONE, 0);
  EXPECT_TRUE(host.journal().addedPolygons.empty());
}

// Surfaces the object lacks are added when the edit applies, in the order
// of their first use, however many one edit brings.
TEST_F(MeshEditTest, ManyNewSurfacesAreAddedInOrderOfFirstUse) {
  MeshEditOp *edit = begin();
  const LWPntID triangle[] = {1, 2, 5};
  std::vector<std::string> surfaces;
  for (int k = 0; k < 300; ++k) {
    // The names run from New299 down to New0, so neither alphabetical order nor numeric order
    // would match the order of first use. Growing the vector can move the strings, so the host
    // must take the name during the addPoly call and not keep the pointer.
    surfaces.push_back("New" + std::to_string(299 - k));
    edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, surfaces.back().c_str(), 3, triangle);
    edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Wood", 3, triangle);
  }
  edit->done(edit->state, EDERR_NONE, 0);
  const MeshObject &object = host.object();
  ASSERT_EQ(object.surfaceCount(), 302);  // Wood, Metal and the new ones
  ASSERT_EQ(host.journal().addedPolygons.size(), 600u);
  for (int k = 0; k < 300; ++k) {
    EXPECT_EQ(object.surfaceName(2 + k), surfaces[static_cast<size_t>(k)]) << k;
    // The loop above adds a new surface and "Wood" in turn, so polygon 2k has the k-th new surface
    // and polygon 2k + 1 has "Wood". For k = 3 these are entries 6 and 7.
    const LWPolID onNew = host.journal().addedPolygons[2 * static_cast<size_t>(k)];
    const LWPolID onWood = host.journal().addedPolygons[2 * static_cast<size_t>(k) + 1];
    EXPECT_EQ(object.surfaceName(object.polygonSurface(onNew)), surfaces[static_cast<size_t>(k)]);
    EXPECT_EQ(object.surfaceName(object.polygonSurface(onWood)), "Wood");
  }
}

TEST_F(MeshEditTest, PointRemovedAfterItsAddPolyDropsThePolygon) {
  MeshEditOp *edit = begin();
  const LWPntID triangle[] = {1, 2, 4};
  // Accepted, because point 4 is not yet marked. With the two calls the other way round, addPoly
  // itself would refuse.
  ASSERT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "New", 3, triangle), 0u);
  edit->remPoint(edit->state, 4);
  edit->done(edit->state, EDERR_NONE, EDSELM_SELECTNEW);
  EXPECT_TRUE(host.journal().addedPolygons.empty());
  EXPECT_TRUE(lastDiagnosticHas("new polygon dropped: point 4 was removed"));
  // The dropped polygon was the one user of "New", so the surface is not created.
  EXPECT_EQ(host.object().findSurface("New"), -1);
  // A also uses point 4 and goes with it; B and C remain.
  EXPECT_EQ(host.object().polygonIds(), (std::vector<LWPolID>{b, c}));
}

// Enough dropped polygons that whole pages of their storage are given back
// before the others are selected.
TEST_F(MeshEditTest, ManyDroppedPolygonsAndSelectedOnes) {
  MeshEditOp *edit = begin();
  const LWPntID onFour[] = {1, 2, 4};
  constexpr int kDropped = 200000;
  for (int i = 0; i < kDropped; ++i)
    edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Wood", 3, onFour);
  // Comes after the loop, so all 200000 polygons were accepted first and are dropped when the edit
  // applies.
  edit->remPoint(edit->state, 4);
  const LWPntID onFive[] = {2, 3, 5};
  ASSERT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Wood", 3, onFive), 0u);
  edit->done(edit->state, EDERR_NONE, EDSELM_SELECTNEW);
  // Every dropped polygon is reported by itself.
  EXPECT_EQ(host.diagnosticCount(), static_cast<size_t>(kDropped));
  ASSERT_EQ(host.journal().addedPolygons.size(), 1u);
  const LWPolID added = host.journal().addedPolygons[0];
  // The kept polygon was added last, behind all the dropped ones, and must be the one that gets
  // the last ID and the selection.
  EXPECT_EQ(added, host.object().lastPolygonId());
  EXPECT_TRUE(host.object().polygonSelected(added));
  EXPECT_EQ(host.object().selectedPolygonCount(1), 1u);
  // B and the new triangle.
  EXPECT_EQ(host.object().polygonCount(1), 2u);  // A went with point 4
}

// New surfaces are added in the order of their first use by the polygons
// that stay: one whose first user is dropped comes later, one used only by
// dropped polygons (whole pages of them, given back) is not added.
TEST_F(MeshEditTest, NewSurfacesOfDroppedPolygonsFollowTheKeptOnes) {
  MeshEditOp *edit = begin();
  const LWPntID onFour[] = {1, 2, 4};
  const LWPntID onFive[] = {2, 3, 5};
  // "Later" is met first, but on a polygon that will be dropped, so this use must not count for
  // the order.
  ASSERT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Later", 3, onFour), 0u);
  for (int i = 0; i < 300000; ++i)
    ASSERT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Gone", 3, onFour), 0u);
  ASSERT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Kept", 3, onFive), 0u);
  ASSERT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Later", 3, onFive), 0u);
  ASSERT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Metal", 3, onFive), 0u);
  edit->remPoint(edit->state, 4);
  edit->done(edit->state, EDERR_NONE, 0);
  const MeshObject &object = host.object();
  // "Wood" and "Metal" from the set-up, then "Kept" and "Later".
  ASSERT_EQ(object.surfaceCount(), 4);
  EXPECT_EQ(object.surfaceName(2), "Kept");
  EXPECT_EQ(object.surfaceName(3), "Later");
  EXPECT_EQ(object.findSurface("Gone"), -1);
  std::vector<int> surfaces;
  for (LWPolID id : host.journal().addedPolygons) surfaces.push_back(object.polygonSurface(id));
  // The polygons keep the order in which they were added: "Kept" is 2, "Later" is 3 and the
  // existing "Metal" is 1.
  EXPECT_EQ(surfaces, (std::vector<int>{2, 3, 1}));
}

TEST_F(MeshEditTest, RemovalsOfUnknownOrForeignElementsAreRefused) {
  MeshEditOp *edit = begin();
  EXPECT_EQ(edit->remPoint(edit->state, 0), EDERR_BADARGS);
  EXPECT_EQ(edit->remPoint(edit->state, 99), EDERR_BADARGS);
  EXPECT_EQ(edit->remPoly(edit->state, 99), EDERR_BADARGS);
  // The point exists but lies on layer 2, which gives a different error code from an ID that is
  // not there at all.
  EXPECT_EQ(edit->remPoint(edit->state, 8), EDERR_BADLAYER);
  EXPECT_EQ(edit->remPoly(edit->state, c), EDERR_BADLAYER);
  // Every refused removal leaves a diagnostic, and applying the edit afterwards changes nothing.
  EXPECT_EQ(host.diagnosticCount(), 5u);
  edit->done(edit->state, EDERR_NONE, 0);
  EXPECT_EQ(host.object().pointCount(), 10u);
  EXPECT_EQ(host.object().polygonCount(), 3u);
}

// The selection bits passed to done() and what they must leave behind: whether A, selected
// beforehand, stays selected, whether the new triangle is selected, and whether the host is in
// polygon selection mode.
struct SelectionCase {
  int selm;
  bool oldSelected;
  bool newSelected;
  bool polygonMode;
};

// MeshEditTest already derives from ::testing::Test, so just the parameter interface is added to
// it.
class DoneSelectionTest : public MeshEditTest,
                          public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(DoneSelectionTest, ModeBitsSetTheSelection) {
  const SelectionCase expected = GetParam();
  // Selects A and point 2 on the primary layer, so that each bit has something to clear or to
  // leave alone. B stays unselected as the control.
  host.object().setPolygonSelected(a, true);
  host.object().setPointSelected(2, true);
  MeshEditOp *edit = begin();
  const double position[3] = {1, 2, 0};
  const LWPntID top = edit->addPoint(edit->state, position);
  const LWPntID triangle[] = {4, 5, top};
  edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Wood", 3, triangle);
  edit->done(edit->state, EDERR_NONE, expected.selm);

  const MeshObject &object = host.object();
  EXPECT_EQ(object.polygonSelected(a), expected.oldSelected);
  EXPECT_FALSE(object.polygonSelected(b));
  EXPECT_EQ(object.polygonSelected(host.journal().addedPolygons.at(0)), expected.newSelected);
  // Expected to follow EDSELM_SELECTNEW alone; clearing the selection does not switch the mode.
  EXPECT_EQ(host.polygonSelectionMode(), expected.polygonMode);
  // Adds the two flags as numbers: mode 0 gives 1 + 0, EDSELM_SELECTNEW gives 1 + 1, and both bits
  // together give 0 + 1.
  EXPECT_EQ(object.selectedPolygonCount(1),
            size_t{expected.oldSelected} + size_t{expected.newSelected});
  // Other layers and points keep their selection; new points are unselected.
  EXPECT_TRUE(object.polygonSelected(c));
  EXPECT_TRUE(object.pointSelected(2));
  EXPECT_TRUE(object.pointSelected(7));
  EXPECT_FALSE(object.pointSelected(host.journal().addedPoints.at(0)));
  EXPECT_EQ(host.journal().edits[0].doneSelm, expected.selm);
}

// Covers the four combinations of the two bits.
INSTANTIATE_TEST_SUITE_P(AllModes, DoneSelectionTest,
                         ::testing::Values(SelectionCase{0, true, false, false},
                                           SelectionCase{EDSELM_CLEARCURRENT, false, false, false},
                                           SelectionCase{EDSELM_SELECTNEW, true, true, true},
                                           SelectionCase{EDSELM_CLEARCURRENT | EDSELM_SELECTNEW,
                                                         false, true, true}));

TEST_F(MeshEditTest, OtherLayersAreNeverSeenNorTouched) {
  // A copy taken before the edit, to compare C with afterwards.
  const MeshPolygon before = *host.object().polygon(c);
  MeshEditOp *edit = begin();
  EXPECT_EQ(scanPolygons(edit), (std::vector<LWPolID>{a, b}));
  // The background is every layer but the primary one, here layer 2 with C.
  EXPECT_EQ(scanPolygons(edit, OPLYR_BG), (std::vector<LWPolID>{c}));
  EXPECT_EQ(scanPolygons(edit, OPLYR_ALL), (std::vector<LWPolID>{a, b, c}));
  EXPECT_EQ(scanPoints(edit).size(), 6u);
  // The selected C does not count for the primary layer but does for all layers.
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_SELECT), 0);
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_ALL, EDCOUNT_SELECT), 1);
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_BG, EDCOUNT_ALL), 1);
  // Empties layer 1; A and B go with their points.
  for (LWPntID id = 1; id <= 6; ++id) edit->remPoint(edit->state, id);
  const double position[3] = {0, 0, 5};  // where point 7 of layer 2 is
  // The new point has the same position as point 7 but must become a point of its own on layer 1,
  // not be merged with that of layer 2.
  const LWPntID p = edit->addPoint(edit->state, position);
  const LWPntID single[] = {p};
  edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Wood", 1, single);
  // Clears the current selection, which must not reach C on the other layer.
  edit->done(edit->state, EDERR_NONE, EDSELM_CLEARCURRENT | EDSELM_SELECTNEW);

  const MeshObject &object = host.object();
  // Just the new point and its one-point polygon are left on layer 1.
  EXPECT_EQ(object.pointCount(1), 1u);
  EXPECT_EQ(object.polygonCount(1), 1u);
  EXPECT_EQ(object.pointLayer(host.journal().addedPoints.at(0)), 1);
  const std::optional<MeshPolygon> after = object.polygon(c);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->points.toVector(), before.points.toVector());
  EXPECT_TRUE(after->selected);
  EXPECT_EQ(object.pointPosition(7), (Position{0, 0, 5}));
  EXPECT_TRUE(object.pointSelected(7));
  EXPECT_EQ(object.pointCount(2), 4u);
}

TEST_F(MeshEditTest, ThePrimaryLayerCanBeAnyLayer) {
  // Has to come before begin(), so that the edit opens with layer 2 as its own layer.
  host.object().setPrimaryLayer(2);
  MeshEditOp *edit = begin();
  EXPECT_EQ(scanPolygons(edit), (std::vector<LWPolID>{c}));
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_SELECT), 1);
  // The roles are swapped: A on layer 1 is now the foreign polygon.
  EXPECT_EQ(edit->remPoly(edit->state, a), EDERR_BADLAYER);
  const LWPntID onLayerTwo[] = {7, 8, 9};
  EXPECT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Wood", 3, onLayerTwo), 0u);
  edit->done(edit->state, EDERR_NONE, 0);
  EXPECT_EQ(host.object().polygonCount(2), 2u);
  EXPECT_EQ(host.object().polygonCount(1), 2u);
}

TEST_F(MeshEditTest, OneEditAtATimeAndTheRefusalSwitch) {
  MeshEditOp *edit = begin();
  // The refused begin leaves the open edit intact, as the done() below closes it normally.
  EXPECT_EQ(host.editBegin(0, 0, OPSEL_USER), nullptr);
  EXPECT_TRUE(lastDiagnosticHas("already open"));
  edit->done(edit->state, EDERR_NONE, 0);

  // The number counts begins from here on: the first opens, the second is refused and the third
  // opens again, so the switch works once.
  host.refuseEditBegin(2);
  MeshEditOp *first = host.editBegin(0, 0, OPSEL_DIRECT);
  ASSERT_NE(first, nullptr);
  first->done(first->state, EDERR_NONE, 0);
  EXPECT_EQ(host.editBegin(0, 0, OPSEL_USER), nullptr);
  MeshEditOp *third = host.editBegin(0, 0, OPSEL_USER);
  ASSERT_NE(third, nullptr);
  third->done(third->state, EDERR_NONE, 0);
  // The edit from the top of the test and the two that opened after the switch was set. Refused
  // begins make no entry.
  EXPECT_EQ(host.journal().edits.size(), 3u);
  // Includes the begin that was refused because an edit was already open, as well as the one
  // refused by the switch.
  EXPECT_EQ(host.journal().refusedBegins, 2);

  host.refuseEditBegin(1);
  EXPECT_EQ(host.editBegin(0, 0, OPSEL_DIRECT), nullptr);
  EXPECT_FALSE(host.editOpen());
}

TEST_F(MeshEditTest, DoneWithAnErrorCodeDiscardsEverything) {
  // Each round makes one change of every kind, so that anything applied by mistake would show in
  // the checks after the loop.
  for (EDError code : {EDERR_NOMEMORY, EDERR_BADARGS, EDERR_USERABORT}) {
    MeshEditOp *edit = begin();
    const double position[3] = {9, 9, 9};
    const LWPntID p = edit->addPoint(edit->state, position);
    const LWPntID ids[] = {1, p, 2};
    edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Discarded", 3, ids);
    edit->remPoly(edit->state, a);
    edit->remPoint(edit->state, 3);
    // The selection bits go with an error code and must be ignored, including the switch to
    // polygon mode.
    edit->done(edit->state, code, EDSELM_CLEARCURRENT | EDSELM_SELECTNEW);
    EXPECT_EQ(host.journal().edits.back().end, EditRecord::End::kDiscarded) << code;
  }
  const MeshObject &object = host.object();
  EXPECT_EQ(object.pointCount(), 10u);
  EXPECT_EQ(object.polygonIds(), (std::vector<LWPolID>{a, b, c}));
  EXPECT_EQ(object.findSurface("Discarded"), -1);
  EXPECT_TRUE(object.polygonSelected(c));
  EXPECT_FALSE(host.polygonSelectionMode());
  // The journal lists additions and removals that were applied; the discarded edits appear just as
  // entries in its edits list.
  EXPECT_TRUE(host.journal().addedPoints.empty());
  EXPECT_TRUE(host.journal().removedPolygons.empty());

  // What the discarded edits held stays out of reach: an ID the object keeps
  // for it is unknown to a later edit, whose own additions apply as usual.
  MeshEditOp *edit = begin();
  // The object had 10 points, so a higher last ID belongs to what the discarded edits added. The
  // test needs such an ID to show that it cannot be used.
  const LWPntID held = object.lastPointId();
  ASSERT_GT(held, 10u);
  EXPECT_EQ(edit->pointInfo(edit->state, held), nullptr);
  EXPECT_EQ(edit->remPoint(edit->state, held), EDERR_BADARGS);
  const LWPntID onHeld[] = {1, 2, held};
  EXPECT_EQ(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Kept", 3, onHeld), 0u);
  const double position[3] = {7, 7, 7};
  const LWPntID added[] = {1, 2, edit->addPoint(edit->state, position)};
  edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Kept", 3, added);
  // The six points of layer 1: neither the held points nor the one added in this edit may be
  // reported.
  EXPECT_EQ(scanPoints(edit).size(), 6u);
  edit->done(edit->state, EDERR_NONE, 0);
  // Ten points from the set-up plus the one just applied.
  EXPECT_EQ(object.pointCount(), 11u);
  EXPECT_EQ(object.polygonCount(), 4u);
  ASSERT_EQ(host.journal().addedPolygons.size(), 1u);
  const std::optional<MeshPolygon> kept = object.polygon(host.journal().addedPolygons[0]);
  ASSERT_TRUE(kept.has_value());
  // The corner must be the new permanent point and not one of the IDs held for the discarded
  // edits.
  EXPECT_EQ(kept->points.toVector(),
            (std::vector<LWPntID>{1, 2, host.journal().addedPoints.at(0)}));
  EXPECT_EQ(object.pointPosition(host.journal().addedPoints[0]), (Position{7, 7, 7}));
}

// What a discarded edit was to remove is untouched and unmarked: a later
// edit may build on it and remove it as if the first had never asked.
TEST_F(MeshEditTest, RemovalsOfADiscardedEditLeaveNoTrace) {
  MeshEditOp *edit = begin();
  // Had this edit been applied, removing point 6 would also have taken B, so both marks concern
  // the same corner of the mesh.
  ASSERT_EQ(edit->remPoint(edit->state, 6), EDERR_NONE);
  ASSERT_EQ(edit->remPoly(edit->state, b), EDERR_NONE);
  edit->done(edit->state, EDERR_USERABORT, 0);

  edit = begin();
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_DELETE), 0);
  const LWPntID onSix[] = {5, 6, 3};
  // A mark left on point 6 would make this fail as a removed point.
  EXPECT_NE(edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Wood", 3, onSix), 0u);
  EXPECT_EQ(edit->remPoly(edit->state, b), EDERR_NONE);
  edit->done(edit->state, EDERR_NONE, 0);
  EXPECT_EQ(host.diagnosticCount(), 0u);
  // B is listed once, for the second edit; the first request left no entry.
  EXPECT_EQ(host.journal().removedPolygons, (std::vector<LWPolID>{b}));
  EXPECT_EQ(host.journal().addedPolygons.size(), 1u);
  EXPECT_TRUE(host.object().hasPoint(6));
}

TEST_F(MeshEditTest, CallsAfterDoneAreRefused) {
  MeshEditOp *edit = begin();
  edit->done(edit->state, EDERR_NONE, 0);
  const double position[3] = {0, 0, 0};
  // The edit pointer can still be called after done(). Each such call returns its failure value
  // and leaves the object alone.
  edit->done(edit->state, EDERR_NONE, 0);
  EXPECT_EQ(edit->addPoint(edit->state, position), 0u);
  EXPECT_EQ(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_ALL), 0);
  EXPECT_EQ(edit->remPoly(edit->state, a), EDERR_BADARGS);
  // One each for the second done(), addPoint, polyCount and remPoly.
  EXPECT_EQ(host.diagnosticCount(), 4u);
  EXPECT_TRUE(lastDiagnosticHas("the edit has ended"));
  EXPECT_EQ(host.object().polygonCount(), 3u);
}

TEST_F(MeshEditTest, ScansReportElementsAndStopOnACallbackResult) {
  host.object().setPolygonSelected(b, true);
  MeshEditOp *edit = begin();
  // The point list and the surface name are reached through pointers in the info record, so the
  // callback copies them into containers of their own.
  struct Seen {
    std::vector<EDPolygonInfo> polygons;
    std::vector<std::vector<LWPntID>> points;
    std::vector<std::string> surfaces;
  } seen;
  const EDError result = edit->polyScan(
      edit->state,
      [](void *data, const EDPolygonInfo *info) -> EDError {
        auto *s = static_cast<Seen *>(data);
        s->polygons.push_back(*info);
        s->points.emplace_back(info->points, info->points + info->numPnts);
        s->surfaces.emplace_back(info->surface);
        // Stops at the second polygon. C would be the third, since the scan covers all layers, and
        // must not be reported.
        return s->polygons.size() == 2 ? EDERR_USERABORT : EDERR_NONE;
      },
      &seen, OPLYR_ALL);
  // The scan hands the callback's own code back to its caller.
  EXPECT_EQ(result, EDERR_USERABORT);
  ASSERT_EQ(seen.polygons.size(), 2u);
  // Masked, so that other flag bits would not disturb the check.
  EXPECT_EQ(seen.polygons[0].flags & EDDF_SELECT, 0);
  EXPECT_EQ(seen.polygons[1].flags & EDDF_SELECT, EDDF_SELECT);
  EXPECT_EQ(seen.polygons[1].type, LWPOLTYPE_FACE);
  EXPECT_EQ(seen.polygons[1].layer, 1);
  EXPECT_EQ(seen.points[1], (std::vector<LWPntID>{2, 3, 6, 5}));
  EXPECT_EQ(seen.surfaces, (std::vector<std::string>{"Wood", "Metal"}));

  const std::vector<EDPointInfo> points = scanPoints(edit, OPLYR_BG);
  // Points 7 to 10 on layer 2, of which point 7 is selected.
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].pnt, 7u);
  EXPECT_EQ(points[0].flags & EDDF_SELECT, EDDF_SELECT);
  EXPECT_EQ(points[2].position[2], 5.0);
  edit->done(edit->state, EDERR_NONE, 0);
}

// A callback may end the edit in the middle of a scan. The scan goes on over
// the object as it is then: removed polygons (whose storage was given back
// here) are not reported any more, and the elements the edit added are.
TEST(MeshEditScanTest, ACallbackThatEndsTheEditMidScan) {
  Host host;
  MeshObject &object = host.object();
  const LWPntID p = object.addPoint({0, 0, 0});
  constexpr LWPolID kPolygons = 400000;  // several pages of storage
  // All polygons share the one point, and the check pins each ID to its loop count, so the ranges
  // below can be written as plain IDs.
  for (LWPolID i = 1; i <= kPolygons; ++i) ASSERT_EQ(object.addPolygon({p}, "S"), i);
  // The edit ends at 160000, inside the range to be removed, so part of that range has been
  // reported by then and the rest must not be.
  constexpr LWPolID kRemovedFrom = 150000, kRemovedTo = 300000, kDoneAt = 160000;

  struct Scan {
    MeshEditOp *edit;
    LWPolID doneAt;
    std::vector<LWPolID> polygons;
    std::vector<LWPntID> points;
  };
  MeshEditOp *edit = host.editBegin(0, 0, OPSEL_DIRECT);
  ASSERT_NE(edit, nullptr);
  // These are marks until done(), so the scan still reports 150000 to 160000.
  for (LWPolID id = kRemovedFrom; id <= kRemovedTo; ++id)
    ASSERT_EQ(edit->remPoly(edit->state, id), EDERR_NONE);
  Scan scan{edit, kDoneAt, {}, {}};
  edit->polyScan(
      edit->state,
      [](void *data, const EDPolygonInfo *info) -> EDError {
        auto *s = static_cast<Scan *>(data);
        s->polygons.push_back(info->pol);
        // Applies the edit from inside its own scan. The ID is recorded first, so polygon 160000
        // itself counts as reported.
        if (info->pol == s->doneAt) s->edit->done(s->edit->state, EDERR_NONE, 0);
        return EDERR_NONE;
      },
      &scan, OPLYR_PRIMARY);
  std::vector<LWPolID> expected;
  // Expects 1 to 160000 and then 300001 to 400000, which is 260000 polygons.
  for (LWPolID id = 1; id <= kPolygons; ++id)
    if (id <= kDoneAt || id > kRemovedTo) expected.push_back(id);
  EXPECT_EQ(scan.polygons, expected);
  // Both ends of the range are removed: 400000 - 150001 = 249999 remain, fewer than were reported,
  // because 150000 to 160000 were seen before they went.
  EXPECT_EQ(object.polygonCount(), kPolygons - (kRemovedTo - kRemovedFrom + 1));

  // A point scan whose first call applies an edit that added a point.
  edit = host.editBegin(0, 0, OPSEL_DIRECT);
  ASSERT_NE(edit, nullptr);
  const double position[3] = {1, 2, 3};
  ASSERT_NE(edit->addPoint(edit->state, position), 0u);
  // Starts with empty lists and the new edit. The point callback does not look at doneAt, so 0 is
  // just a filler.
  scan = Scan{edit, 0, {}, {}};
  edit->pointScan(
      edit->state,
      [](void *data, const EDPointInfo *info) -> EDError {
        auto *s = static_cast<Scan *>(data);
        // The list is empty on the first call alone, so done() runs once. The info record is read
        // after it and has to outlast the end of the edit.
        if (s->points.empty()) s->edit->done(s->edit->state, EDERR_NONE, 0);
        s->points.push_back(info->pnt);
        return EDERR_NONE;
      },
      &scan, OPLYR_PRIMARY);
  // The object held just p when the scan began; p + 1 was added by the done() inside it.
  EXPECT_EQ(scan.points, (std::vector<LWPntID>{p, p + 1}));
  EXPECT_EQ(host.diagnosticCount(), 0u);
}

TEST_F(MeshEditTest, PolyNormalOfUnknownAndDegeneratePolygons) {
  // Points 1, 2 and 3 all lie on y = 0, so the polygon has no area and no direction for a normal.
  const LWPolID flat = host.object().addPolygon({1, 2, 3}, "Wood");  // collinear
  MeshEditOp *edit = begin();
  // Filled with 5 so that the zeros checked below must have been written by the call.
  double normal[3] = {5, 5, 5};
  EXPECT_EQ(edit->polyNormal(edit->state, flat, normal), 0);
  EXPECT_EQ(normal[0], 0.0);
  EXPECT_EQ(normal[2], 0.0);
  EXPECT_EQ(edit->polyNormal(edit->state, 999, normal), 0);
  // C is on layer 2, so a normal can be asked for beyond the primary layer.
  EXPECT_EQ(edit->polyNormal(edit->state, c, normal), 1);
  EXPECT_EQ(normal[2], 1.0);
  edit->done(edit->state, EDERR_NONE, 0);
}

}  // namespace
}  // namespace ewhost
