// Vector3 arithmetic, the angle between vectors and the paged PositionList.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "analysis/position_list.h"
#include "analysis/record_pool.h"
#include "analysis/vector3.h"
#include "analysis/vector_math.h"

using namespace edgewright;

TEST(Vector3Test, ArithmeticAndDot) {
  const Vector3 a(1.0, 2.0, 3.0), b(4.0, -5.0, 0.5);
  const Vector3 sum = add(a, b), diff = subtract(a, b);
  EXPECT_TRUE(samePosition(sum, Vector3(5.0, -3.0, 3.5)));
  EXPECT_TRUE(samePosition(diff, Vector3(-3.0, 7.0, 2.5)));
  EXPECT_TRUE(samePosition(subtract(a, a), Vector3(0, 0, 0)));
  EXPECT_EQ(Vector3(1, 0, 0).dot(Vector3(0, 1, 0)), 0.0);
  EXPECT_EQ(a.dot(b), 4.0 + (-10.0 + 1.5));

  // The member forms may write into one of their operands.
  Vector3 c = a;
  EXPECT_EQ(c.add(b, &c), 0);
  EXPECT_TRUE(samePosition(c, sum));
  Vector3 d = b;
  EXPECT_EQ(a.subtract(d, &d), 0);
  EXPECT_TRUE(samePosition(d, diff));

  const double host[3] = {0.25, -0.5, 7.0};
  EXPECT_TRUE(samePosition(Vector3(host), Vector3(0.25, -0.5, 7.0)));
}

TEST(Vector3Test, DotSumsYAndZFirst) {
  // x*x' dominates; summed (x + y) + z the small terms would be lost.
  const Vector3 a(1e16, 1.0, -1.0), b(1.0, 1.0, 1.0);
  EXPECT_EQ(a.dot(b), 1e16);
  const Vector3 e(1.0, 1e16, 1.0), f(1.0, 1.0, -1.0);
  EXPECT_EQ(e.dot(f), 1.0 + (1e16 - 1.0));
}

// The angle is the arc sine of the cross product's length below (just
// above) the right angle and the arc cosine of the dot product above: the
// same bits as taking both and choosing, for angles on both sides of the
// switch, at it, at 0 and pi, and for zero vectors.
TEST(Vector3Test, AngleBetweenChoosesTheSineOrTheCosineAtTheRightAngle) {
  auto literal = [](const Vector3 &a, const Vector3 &b) {
    const Vector3 unitA = normalize(a), unitB = normalize(b);
    const double lengthA = vectorLength(unitA), lengthB = vectorLength(unitB);
    if (lengthA == 0.0 || lengthB == 0.0) return 0.0;
    const double lengths = lengthA * lengthB;
    const double byCosine = std::acos(std::clamp(unitA.dot(unitB) / lengths, -1.0, 1.0));
    const double bySine =
        std::asin(std::clamp(vectorLength(cross(unitA, unitB)) / lengths, -1.0, 1.0));
    return byCosine < 1.570796327 ? bySine : byCosine;
  };
  auto sameBits = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  std::vector<std::pair<Vector3, Vector3>> pairs = {
      {Vector3(1, 0, 0), Vector3(0, 1, 0)},        {Vector3(1, 0, 0), Vector3(-1e-12, 1, 0)},
      {Vector3(1, 0, 0), Vector3(1e-12, 1, 0)},    {Vector3(1, 0, 0), Vector3(-2.1e-10, 1, 0)},
      {Vector3(1, 0, 0), Vector3(-1.9e-10, 1, 0)}, {Vector3(1, 0, 0), Vector3(1, 0, 0)},
      {Vector3(1, 0, 0), Vector3(-1, 0, 0)},       {Vector3(1, 2, 3), Vector3(-3, 0.5, 1)},
      {Vector3(0, 0, 0), Vector3(1, 0, 0)},        {Vector3(-0.0, 1, 0), Vector3(0, -1, 1e-300)}};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
  for (int k = 0; k < 20000; ++k)
    pairs.push_back({Vector3(coordinate(random), coordinate(random), coordinate(random)),
                     Vector3(coordinate(random), coordinate(random), coordinate(random))});
  for (const auto &pair : pairs)
    EXPECT_TRUE(sameBits(angleBetween(pair.first, pair.second), literal(pair.first, pair.second)))
        << pair.first.x << " " << pair.first.y << " " << pair.first.z << " / " << pair.second.x
        << " " << pair.second.y << " " << pair.second.z;
}

TEST(PositionListTest, AppendAtAndPages) {
  PositionList list;
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(list.hasPage(0));
  EXPECT_EQ(list.append(Vector3(1, 2, 3)), 1);
  EXPECT_TRUE(samePosition(list.at(0), Vector3(1, 2, 3)));

  PositionList sparse;
  sparse.at(300) = Vector3(9, 9, 9);
  EXPECT_EQ(sparse.count(), 301);
  EXPECT_FALSE(sparse.hasPage(0));
  EXPECT_TRUE(sparse.hasPage(1));
  EXPECT_FALSE(sparse.hasPage(2));

  // References stay valid while the list grows into new pages.
  Vector3 &first = list.at(0);
  for (int i = 1; i < 1000; ++i) list.append(Vector3(i, 0, 0));
  EXPECT_EQ(&first, &list.at(0));
  EXPECT_EQ(list.count(), 1000);
  EXPECT_EQ(list.at(999).x, 999.0);
}

TEST(PositionListTest, ClearKeepsFirstPage) {
  PositionList list;
  for (int i = 0; i < 600; ++i) list.append(Vector3(i, i, i));
  Vector3 *page0 = &list.at(0);
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(list.hasPage(0));
  EXPECT_FALSE(list.hasPage(1));
  EXPECT_FALSE(list.hasPage(2));
  EXPECT_EQ(list.append(Vector3(5, 5, 5)), 1);
  EXPECT_EQ(&list.at(0), page0);
}

TEST(PositionListTest, AppendZeroAppendAllAndAssign) {
  PositionList a;
  a.appendZero();
  EXPECT_EQ(a.count(), 1);
  EXPECT_TRUE(samePosition(a.at(0), Vector3(0, 0, 0)));
  a.append(Vector3(1, 1, 1));

  PositionList b;
  b.append(Vector3(7, 7, 7));
  b.appendAll(a);
  ASSERT_EQ(b.count(), 3);
  EXPECT_TRUE(samePosition(b.at(1), Vector3(0, 0, 0)));
  EXPECT_TRUE(samePosition(b.at(2), Vector3(1, 1, 1)));

  // Appending a list to itself doubles it once.
  b.appendAll(b);
  EXPECT_EQ(b.count(), 6);
  EXPECT_TRUE(samePosition(b.at(5), Vector3(1, 1, 1)));

  PositionList c;
  c = b;
  ASSERT_EQ(c.count(), 6);
  EXPECT_TRUE(samePosition(c.at(3), Vector3(7, 7, 7)));
  EXPECT_NE(&c.at(0), &b.at(0));
  PositionList copy(c);
  EXPECT_EQ(copy.count(), 6);

  PositionList empty;
  c = empty;
  EXPECT_EQ(c.count(), 0);
}

TEST(PositionListTest, SharedBlockIsLetGoUntouched) {
  auto *block = static_cast<Vector3 *>(allocateFromRecordPool(sizeof(Vector3)));
  retainRecordPool(3);
  PositionList a, b, c;
  a.shareWith(1, block);
  b.shareWith(1, block);
  c.shareWith(1, block);
  ASSERT_EQ(a.count(), 1);
  a.at(0) = Vector3(1, 2, 3);
  EXPECT_TRUE(samePosition(b.at(0), Vector3(1, 2, 3)));

  // Growing past the block keeps the first entry shared.
  b.append(Vector3(4, 4, 4));
  EXPECT_EQ(&b.at(0), block);
  EXPECT_TRUE(samePosition(b.at(1), Vector3(4, 4, 4)));

  // A cleared or assigned list writes into a block of its own.
  b.clear();
  b.append(Vector3(5, 5, 5));
  PositionList other;
  other.append(Vector3(6, 6, 6));
  c = other;
  EXPECT_NE(&b.at(0), block);
  EXPECT_NE(&c.at(0), block);
  EXPECT_TRUE(samePosition(c.at(0), Vector3(6, 6, 6)));
  EXPECT_TRUE(samePosition(a.at(0), Vector3(1, 2, 3)));
}
