// Tests of the host's mesh store and of Newell normals.
#include "host/mesh_object.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ewhost {
namespace {

TEST(MeshObjectTest, IdsAreNeverZeroNorReusedAndListedInCreationOrder) {
  MeshObject object;
  const LWPntID a = object.addPoint({0, 0, 0});
  const LWPntID b = object.addPoint({1, 0, 0});
  const LWPntID c = object.addPoint({0, 1, 0});
  EXPECT_NE(a, 0u);
  const LWPolID first = object.addPolygon({a, b, c}, "Default");
  const LWPolID second = object.addPolygon({c, b, a}, "Default");
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(object.removePolygon(first));
  EXPECT_FALSE(object.removePolygon(first));
  const LWPolID third = object.addPolygon({a, c, b}, "Default");
  EXPECT_GT(third, second);
  EXPECT_EQ(object.polygonIds(), (std::vector<LWPolID>{second, third}));
  EXPECT_FALSE(object.polygon(first).has_value());
  EXPECT_EQ(object.polygonCount(), 2u);

  object.removePoints({b});
  const LWPntID d = object.addPoint({2, 0, 0});
  EXPECT_GT(d, c);
  EXPECT_EQ(object.pointIds(), (std::vector<LWPntID>{a, c, d}));
  // Both polygons used b.
  EXPECT_EQ(object.polygonCount(), 0u);
}

// Large batches fill many pages of storage, reserved ahead or not; what is
// stored must come back as it went in, across every page boundary.
TEST(MeshObjectTest, LargeBatchesReadBackAcrossPages) {
  MeshObject object;
  constexpr size_t kPoints = 300000;
  object.reserveMore(kPoints, kPoints / 2, 2 * kPoints);
  std::vector<Position> positions(kPoints);
  for (size_t i = 0; i < kPoints; ++i) positions[i] = {double(i), 0.5 * double(i), -1.0};
  ASSERT_EQ(object.addPoints(positions.data(), kPoints, 1), 1u);
  const LWPntID extra = object.addPoint({7, 7, 7});
  EXPECT_EQ(extra, kPoints + 1);
  EXPECT_EQ(object.pointCount(1), kPoints + 1);
  for (size_t i = 0; i < kPoints; i += 997)
    ASSERT_EQ(object.pointPosition(static_cast<LWPntID>(i + 1)), positions[i]) << i;
  EXPECT_FALSE(object.pointSelected(kPoints));

  // Quads on consecutive points, then one polygon larger than a page of point
  // lists, then quads again.
  std::vector<LWPolID> quads;
  for (LWPntID p = 1; p + 3 <= kPoints; p += 4)
    quads.push_back(object.addPolygon({p, p + 1, p + 2, p + 3}, "A"));
  std::vector<LWPntID> all(kPoints);
  for (size_t i = 0; i < kPoints; ++i) all[i] = static_cast<LWPntID>(i + 1);
  const LWPolID big = object.addPolygon(all, "B");
  const LWPolID last = object.addPolygon({1, 2, extra}, "A");
  ASSERT_NE(big, 0u);
  ASSERT_NE(last, 0u);
  for (size_t k = 0; k < quads.size(); k += 331) {
    const LWPntID p = static_cast<LWPntID>(4 * k + 1);
    ASSERT_EQ(object.polygon(quads[k])->points.toVector(),
              (std::vector<LWPntID>{p, p + 1, p + 2, p + 3}))
        << k;
  }
  EXPECT_EQ(object.polygon(big)->points.toVector(), all);
  EXPECT_EQ(object.polygon(last)->points.toVector(), (std::vector<LWPntID>{1, 2, extra}));
  EXPECT_EQ(object.polygonCount(), quads.size() + 2);
}

// The storage of polygons that are all removed is given back a page at a
// time; the IDs stay dead, and a page with one polygon left keeps it whole.
TEST(MeshObjectTest, RemovedPolygonsStayGoneWhenTheirStorageIsGivenBack) {
  MeshObject object;
  const LWPntID p = object.addPoint({0, 0, 0});
  const LWPntID q = object.addPoint({1, 0, 0});
  constexpr LWPolID kPolygons = 300000;  // several pages of storage
  for (LWPolID i = 1; i <= kPolygons; ++i) ASSERT_EQ(object.addPolygon({p, q}, "S"), i);
  const LWPolID kept = 100000;
  for (LWPolID i = 1; i <= kPolygons; ++i) {
    if (i == kept) continue;
    ASSERT_TRUE(object.removePolygon(i));
  }
  EXPECT_EQ(object.polygonIds(), (std::vector<LWPolID>{kept}));
  for (LWPolID id : {LWPolID{1}, LWPolID{99999}, LWPolID{100001}, kPolygons}) {
    EXPECT_FALSE(object.polygon(id).has_value()) << id;
    EXPECT_FALSE(object.removePolygon(id)) << id;
    EXPECT_FALSE(object.setPolygonSelected(id, true)) << id;
  }
  EXPECT_EQ(object.polygon(kept)->points.toVector(), (std::vector<LWPntID>{p, q}));
  const LWPolID next = object.addPolygon({q, p}, "S");
  EXPECT_EQ(next, kPolygons + 1);
  std::vector<LWPolID> dropped;
  object.removePoints({q}, &dropped);
  EXPECT_EQ(dropped, (std::vector<LWPolID>{kept, next}));
  EXPECT_EQ(object.polygonCount(), 0u);
}

// A polygon keeps its type and surface whatever the number of types and
// surfaces in the object: the few usual ones and hundreds of others, before
// and after removals.
TEST(MeshObjectTest, PolygonsKeepTheirTypesAndSurfaces) {
  MeshObject object;
  const LWPntID p = object.addPoint({0, 0, 0});
  struct Added {
    LWPolID id;
    LWID type;
    std::string surface;
  };
  std::vector<Added> added;
  const auto add = [&](LWID type, const std::string &surface) {
    added.push_back({object.addPolygon({p}, surface, type), type, surface});
  };
  for (LWID type = 1; type <= 600; ++type) {
    add(type, "S" + std::to_string(type));
    add(LWPOLTYPE_FACE, "Default");
    add(LWPOLTYPE_CURV, "S" + std::to_string(601 - type));
  }
  for (size_t k = 0; k < added.size(); k += 7) object.removePolygon(added[k].id);
  add(599, "S599");
  for (size_t k = 0; k < added.size(); ++k) {
    const std::optional<MeshPolygon> polygon = object.polygon(added[k].id);
    if (k % 7 == 0 && k + 1 != added.size()) {
      EXPECT_FALSE(polygon.has_value()) << k;
      continue;
    }
    ASSERT_TRUE(polygon.has_value()) << k;
    EXPECT_EQ(polygon->type, added[k].type) << k;
    EXPECT_EQ(object.surfaceName(polygon->surface), added[k].surface) << k;
    EXPECT_EQ(object.polygonSurface(added[k].id), polygon->surface) << k;
  }
}

TEST(MeshObjectTest, AddPolygonRefusesBadPoints) {
  MeshObject object;
  const LWPntID p = object.addPoint({0, 0, 0});
  const LWPntID q = object.addPoint({1, 0, 0});
  const LWPntID other = object.addPoint({0, 1, 0}, 2);
  const LWPntID gone = object.addPoint({1, 1, 0});
  object.removePoints({gone});
  const struct {
    const char *name;
    std::vector<LWPntID> points;
  } cases[] = {
      {"no points", {}},      {"point 0", {p, 0, q}},         {"unknown point", {p, q, 99}},
      {"removed", {p, gone}}, {"other layer", {p, q, other}},
  };
  for (const auto &row : cases) {
    EXPECT_EQ(object.addPolygon(row.points, "Refused"), 0u) << row.name;
  }
  EXPECT_EQ(object.polygonCount(), 0u);
  EXPECT_EQ(object.findSurface("Refused"), -1) << "a refused polygon adds no surface";
  EXPECT_NE(object.addPolygon({p}, "One point"), 0u);
}

// Points added from a vector that the object takes over read back as they
// went in, whether the vector ends on a page boundary or inside a page, and
// the object grows from there; an object that holds points copies instead.
TEST(MeshObjectTest, PointsTakenOverFromAVectorReadBack) {
  constexpr size_t kPage = size_t{1} << 17;  // positions a page holds
  for (size_t count : {size_t{0}, size_t{5}, kPage, 2 * kPage + 7}) {
    const auto make = [](size_t n, double z) {
      std::vector<Position> positions(n);
      for (size_t i = 0; i < n; ++i) positions[i] = {double(i), -double(i), z};
      return positions;
    };
    MeshObject object;
    std::vector<Position> given = make(count, 1);
    EXPECT_EQ(object.addPoints(std::move(given), 1), count == 0 ? 0u : 1u) << count;
    EXPECT_TRUE(given.empty()) << count;
    const LWPntID next = object.addPoint({9, 9, 9});
    std::vector<Position> more = make(kPage + 3, 2);
    EXPECT_EQ(object.addPoints(std::move(more), 2), next + 1) << count;
    EXPECT_EQ(object.pointCount(), count + kPage + 4) << count;
    EXPECT_EQ(object.pointCount(2), kPage + 3) << count;
    const std::vector<Position> first = make(count, 1), second = make(kPage + 3, 2);
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(object.pointPosition(static_cast<LWPntID>(i + 1)), first[i]) << count << " " << i;
    EXPECT_EQ(object.pointPosition(next), (Position{9, 9, 9})) << count;
    for (size_t i = 0; i < second.size(); ++i)
      ASSERT_EQ(object.pointPosition(static_cast<LWPntID>(next + 1 + i)), second[i])
          << count << " " << i;
  }
}

// A batch of polygons, filled on several threads, is what adding them one by
// one makes: IDs, points (in slots and in the pool), surfaces (in slots and
// beyond), types, layers, counts and what later calls see.
TEST(MeshObjectTest, AddPolygonsMatchesAddingOneByOne) {
  constexpr size_t kPoints = 1000;
  constexpr size_t kPolygons = 300000;  // several threads' share
  std::vector<int> offsets;
  std::vector<MeshObject::BatchPolygon> batch;
  std::vector<size_t> starts;
  for (size_t k = 0; k < kPolygons; ++k) {
    const int count = k % 97 == 0 ? 9 : 3 + static_cast<int>(k % 2);
    starts.push_back(offsets.size());
    for (int i = 0; i < count; ++i) offsets.push_back(static_cast<int>((k * 7 + i * 13) % kPoints));
    batch.push_back({nullptr, count, static_cast<int>(k % 450)});
  }
  for (size_t k = 0; k < kPolygons; ++k) batch[k].offsets = offsets.data() + starts[k];

  const struct {
    const char *name;
    int types;          // polygons of other types added before
    bool removalFirst;  // a point removed before, so that uses are counted
  } cases[] = {
      {"fresh", 0, false}, {"types in the overflow", 300, false}, {"uses counted", 2, true}};
  for (const auto &row : cases) {
    MeshObject batched, single;
    for (MeshObject *object : {&batched, &single}) {
      for (size_t i = 0; i <= kPoints; ++i) object->addPoint({double(i), 0, 0});
      for (int s = 0; s < 450; ++s) object->addSurface("S" + std::to_string(s));
      for (int t = 1; t <= row.types; ++t) object->addPolygon({1, 2}, "S0", static_cast<LWID>(t));
      if (row.removalFirst) object->removePoints({kPoints + 1});
    }
    const LWPntID base = 1;
    ASSERT_EQ(
        batched.addPolygons(kPolygons, base, LWPOLTYPE_CURV, 1, [&](size_t k) { return batch[k]; }),
        kPolygons)
        << row.name;
    for (const MeshObject::BatchPolygon &polygon : batch) {
      std::vector<LWPntID> points;
      for (int i = 0; i < polygon.count; ++i) points.push_back(base + polygon.offsets[i]);
      ASSERT_NE(single.addPolygon(points.data(), polygon.count, polygon.surface, LWPOLTYPE_CURV, 1),
                0u);
    }
    ASSERT_EQ(batched.lastPolygonId(), single.lastPolygonId()) << row.name;
    EXPECT_EQ(batched.polygonCount(1), single.polygonCount(1)) << row.name;
    for (LWPolID id = 1; id <= single.lastPolygonId(); ++id) {
      const MeshPolygon a = *batched.polygon(id), b = *single.polygon(id);
      ASSERT_EQ(a.points.toVector(), b.points.toVector()) << row.name << " " << id;
      ASSERT_EQ(a.surface, b.surface) << row.name << " " << id;
      ASSERT_EQ(a.type, b.type) << row.name << " " << id;
      ASSERT_EQ(a.layer, b.layer) << row.name << " " << id;
      ASSERT_FALSE(a.selected) << row.name << " " << id;
    }
    // Later calls: a removed point takes its polygons along in both alike.
    for (MeshObject *object : {&batched, &single}) {
      object->removePoints({8});
      EXPECT_EQ(object->addPolygon({1, 2, 3}, "S1"), kPolygons + row.types + 1) << row.name;
    }
    EXPECT_EQ(batched.polygonIds(), single.polygonIds()) << row.name;
  }
}

// A batch stops at the first polygon addPolygon would refuse, wherever it
// is, and keeps every polygon before it.
TEST(MeshObjectTest, AddPolygonsStopsAtTheFirstRefusedPolygon) {
  const int good[] = {0, 1, 2};
  const int removed[] = {0, 3};
  const int otherLayer[] = {0, 1, 4};
  const int unknown[] = {0, 1, 99};
  const int negative[] = {0, -1, 1};
  const struct {
    const char *name;
    MeshObject::BatchPolygon bad;
  } cases[] = {{"no points", {good, 0, 0}},
               {"removed point", {removed, 2, 0}},
               {"other layer", {otherLayer, 3, 0}},
               {"unknown point", {unknown, 3, 0}},
               {"before the base", {negative, 3, 0}}};
  constexpr size_t kPolygons = 200000;
  for (const auto &row : cases) {
    for (size_t at : {size_t{0}, size_t{5}, kPolygons - 1}) {
      MeshObject object;
      for (int i = 0; i < 4; ++i) object.addPoint({double(i), 0, 0});
      object.addPoint({9, 9, 9}, 2);
      object.removePoints({4});
      object.addSurface("S");
      const size_t added = object.addPolygons(kPolygons, 1, LWPOLTYPE_FACE, 1, [&](size_t k) {
        return k == at || k == at + 7 ? row.bad : MeshObject::BatchPolygon{good, 3, 0};
      });
      EXPECT_EQ(added, at) << row.name << " " << at;
      EXPECT_EQ(object.polygonCount(), at) << row.name << " " << at;
      EXPECT_EQ(object.lastPolygonId(), at) << row.name << " " << at;
      EXPECT_EQ(object.addPolygon({1, 2, 3}, "S"), at + 1) << row.name << " " << at;
    }
  }
}

// The runs of live polygons list what polygonIds lists: across removals
// inside a page, at its ends, of whole pages (given back), and without the
// staged polygons of an edit not yet committed.
TEST(MeshObjectTest, PolygonRunsListTheLivePolygons) {
  constexpr size_t kPage = size_t{1} << 17;  // slots a page holds
  MeshObject object;
  const LWPntID p = object.addPoint({0, 0, 0});
  const auto runsOf = [&] {
    std::vector<LWPolID> ids;
    object.forEachPolygonRun([&](LWPolID first, size_t count) {
      EXPECT_GT(count, 0u);
      EXPECT_TRUE(ids.empty() || ids.back() + 1 < first) << "runs that touch are one";
      for (size_t k = 0; k < count; ++k) ids.push_back(first + static_cast<LWPolID>(k));
    });
    return ids;
  };
  EXPECT_TRUE(runsOf().empty());
  const int one[] = {0};
  object.addSurface("S");
  object.addPolygons(3 * kPage + 10, p, LWPOLTYPE_FACE, 1, [&](size_t) {
    return MeshObject::BatchPolygon{one, 1, 0};
  });
  EXPECT_EQ(runsOf(), object.polygonIds()) << "all live";
  for (LWPolID id :
       {LWPolID{1}, LWPolID{5}, LWPolID{kPage}, LWPolID{kPage + 1}, LWPolID{3 * kPage + 10}})
    object.removePolygon(id);
  for (LWPolID id = 2 * kPage + 1; id <= 3 * kPage; ++id) object.removePolygon(id);
  EXPECT_EQ(runsOf(), object.polygonIds()) << "removals";
  object.stagePolygon(&p, 1, LWPOLTYPE_FACE, 1, 0);
  EXPECT_EQ(runsOf(), object.polygonIds()) << "a staged polygon";
  object.commitStaged(false);
  EXPECT_EQ(runsOf(), object.polygonIds()) << "committed";
  EXPECT_EQ(runsOf().back(), object.lastPolygonId());
}

TEST(MeshObjectTest, SurfacesAreUniqueInOrderOfAddition) {
  MeshObject object;
  EXPECT_EQ(object.addSurface("Wood"), 0);
  EXPECT_EQ(object.addSurface("Metal"), 1);
  EXPECT_EQ(object.addSurface("Wood"), 0);
  const char *stable = object.surfaceName(0).c_str();
  for (int i = 0; i < 100; ++i) object.addSurface("S" + std::to_string(i));
  EXPECT_EQ(stable, object.surfaceName(0).c_str()) << "surface names must not move";
  EXPECT_EQ(object.findSurface("Metal"), 1);
  EXPECT_EQ(object.findSurface("metal"), -1);
}

// Clearing a layer's selection is constant time; selecting after a clear,
// clearing another layer and removing selected polygons must keep the flags
// and the counts right.
TEST(MeshObjectTest, PolygonSelectionSurvivesClearsOfLayers) {
  MeshObject object;
  const LWPntID p1 = object.addPoint({0, 0, 0});
  const LWPntID p2 = object.addPoint({1, 0, 0}, 2);
  const LWPolID a = object.addPolygon({p1}, "S");
  const LWPolID b = object.addPolygon({p1}, "S");
  const LWPolID c = object.addPolygon({p2}, "S", LWPOLTYPE_FACE, 2);
  object.setPolygonSelected(a, true);
  object.setPolygonSelected(c, true);
  object.clearPolygonSelection(1);
  EXPECT_FALSE(object.polygonSelected(a));
  EXPECT_TRUE(object.polygonSelected(c));
  object.setPolygonSelected(b, true);
  object.setPolygonSelected(b, true);
  EXPECT_TRUE(object.polygonSelected(b));
  EXPECT_EQ(object.selectedPolygonCount(1), 1u);
  object.clearPolygonSelection(2);
  EXPECT_TRUE(object.polygonSelected(b));
  EXPECT_FALSE(object.polygonSelected(c));
  object.setPolygonSelected(a, true);
  EXPECT_EQ(object.selectedPolygonCount(), 2u);
  object.removePolygon(a);
  EXPECT_EQ(object.selectedPolygonCount(1), 1u);
  object.clearPolygonSelection(1);
  EXPECT_EQ(object.selectedPolygonCount(), 0u);
  EXPECT_FALSE(object.polygonSelected(b));

  object.setPointSelected(p1, true);
  object.setPointSelected(p2, true);
  object.removePoints({p2});
  EXPECT_EQ(object.selectedPointCount(), 1u);
  EXPECT_EQ(object.selectedPointCount(2), 0u);
  EXPECT_FALSE(object.setPointSelected(p2, true));
}

// From the first point removal on, each point counts the polygons on it, so
// that removing points whose polygons are gone needs no pass over the
// polygons. The count must be right for polygons added before and after
// it began, for a polygon that names a point twice, and once it overflows,
// removing the point must still take the polygons left on it.
TEST(MeshObjectTest, RemovingPointsTakesExactlyThePolygonsStillOnThem) {
  MeshObject object;
  const LWPntID before = object.addPoint({9, 9, 9});
  const LWPntID spare = object.addPoint({8, 8, 8});
  const LWPolID early = object.addPolygon({before}, "S");
  object.removePoints({spare});
  EXPECT_TRUE(object.hasPolygon(early));
  const LWPntID p = object.addPoint({0, 0, 0});
  const LWPntID q = object.addPoint({1, 0, 0});
  const LWPntID r = object.addPoint({0, 1, 0});
  const LWPolID twice = object.addPolygon({p, q, p, r}, "S");
  const LWPolID other = object.addPolygon({q, r, q}, "S");
  object.removePolygon(twice);
  std::vector<LWPolID> dropped;
  object.removePoints({p}, &dropped);
  EXPECT_TRUE(dropped.empty());
  EXPECT_TRUE(object.hasPolygon(other));
  object.removePoints({r, before}, &dropped);
  EXPECT_EQ(dropped, (std::vector<LWPolID>{early, other}));
  EXPECT_EQ(object.polygonCount(), 0u);

  // More polygons on one point than its count can hold.
  const LWPntID hub = object.addPoint({5, 5, 5});
  const LWPntID rim = object.addPoint({6, 5, 5});
  std::vector<LWPolID> spokes;
  for (int i = 0; i < 600000; ++i) spokes.push_back(object.addPolygon({hub, rim}, "S"));
  for (size_t i = 1; i < spokes.size(); ++i) object.removePolygon(spokes[i]);
  dropped.clear();
  object.removePoints({hub}, &dropped);
  EXPECT_EQ(dropped, (std::vector<LWPolID>{spokes[0]}));
  EXPECT_EQ(object.polygonCount(), 0u);
}

struct NormalCase {
  const char *name;
  std::vector<Position> positions;
  bool valid;
  Position normal;
};

TEST(NewellNormalTest, UnitNormalRightHandedOrZeroWhenDegenerate) {
  const double r = 1.0 / std::sqrt(3.0);
  const NormalCase cases[] = {
      {"counter-clockwise square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, {0, 0, 1}},
      {"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true, {0, 0, -1}},
      {"slanted triangle", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true, {r, r, r}},
      {"tiny square far out",
       {{1e6, 0, 0}, {1e6, 1e-6, 0}, {1e6, 1e-6, 1e-6}, {1e6, 0, 1e-6}},
       true,
       {1, 0, 0}},
      // A concave L: Newell's sum is the area vector, whatever the corner.
      {"concave L",
       {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}},
       true,
       {0, 0, 1}},
      // Slivers either side of the rounding-noise test (twice the area
      // against 1e-12 times the squared perimeter, here about 4e-12).
      {"sliver above the noise", {{0, 0, 0}, {1, 0, 0}, {0.5, 8e-12, 0}}, true, {0, 0, 1}},
      {"sliver in the noise", {{0, 0, 0}, {1, 0, 0}, {0.5, 2e-12, 0}}, false, {0, 0, 0}},
      {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, false, {0, 0, 0}},
      {"collinear with rounding",
       {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}},
       false,
       {0, 0, 0}},
      {"all one point", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, false, {0, 0, 0}},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, false, {0, 0, 0}},
      {"one point", {{0, 0, 0}}, false, {0, 0, 0}},
  };
  for (const NormalCase &row : cases) {
    double normal[3] = {9, 9, 9};
    EXPECT_EQ(newellNormal(row.positions.data(), static_cast<int>(row.positions.size()), normal),
              row.valid)
        << row.name;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], row.normal[k], 1e-12) << row.name;
  }
}

}  // namespace
}  // namespace ewhost
