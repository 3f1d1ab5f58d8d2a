// The compact stores of the records and the run's indexes: position keys
// that agree with ==, step lists in pooled blocks, and point ID lists held
// inline while short.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/point_id_list.h"
#include "analysis/position_keys.h"
#include "analysis/position_list.h"
#include "analysis/record_pool.h"

using namespace edgewright;

namespace {

TEST(PositionKeysTest, KeysAgreeWithExactEquality) {
  PositionKeys keys;
  const int32_t zero = keys.add(Vector3(0.0, 0.0, 0.0));
  // The signed zeros are equal, so they are one key.
  EXPECT_EQ(keys.add(Vector3(-0.0, 0.0, -0.0)), zero);
  EXPECT_EQ(keys.find(Vector3(0.0, -0.0, 0.0)), zero);
  // A coordinate that is not a number equals nothing, itself included.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(keys.add(Vector3(nan, 0.0, 0.0)), PositionKeys::kNone);
  EXPECT_EQ(keys.find(Vector3(nan, 0.0, 0.0)), PositionKeys::kNone);
  EXPECT_EQ(keys.size(), 1);
  // Neighbouring doubles are different keys.
  const int32_t next = keys.add(Vector3(std::nextafter(0.0, 1.0), 0.0, 0.0));
  EXPECT_NE(next, zero);
  EXPECT_EQ(keys.find(Vector3(1.0, 0.0, 0.0)), PositionKeys::kNone);
}

TEST(PositionKeysTest, IdsCountUpInFirstUseAndSurviveGrowth) {
  PositionKeys keys;
  for (int k = 0; k < 5000; ++k) ASSERT_EQ(keys.add(Vector3(k % 70, k / 70, 0.5)), k);
  for (int k = 0; k < 5000; ++k) {
    ASSERT_EQ(keys.find(Vector3(k % 70, k / 70, 0.5)), k);
    ASSERT_EQ(keys.add(Vector3(k % 70, k / 70, 0.5)), k);
  }
  EXPECT_TRUE(samePosition(keys.keyOf(71), Vector3(1, 1, 0.5)));
  keys.clear();
  EXPECT_EQ(keys.find(Vector3(1, 1, 0.5)), PositionKeys::kNone);
}

TEST(PositionListTest, ReservedFirstBlockAndLaterBlocksKeepTheirEntries) {
  PositionList list;
  list.reserve(3);
  std::vector<Vector3 *> entries;
  for (int i = 0; i < 2000; ++i) {
    list.append(Vector3(i, -i, 0.25 * i));
    entries.push_back(&list.at(i));
  }
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(entries[i], &list.at(i)) << i;
    ASSERT_TRUE(samePosition(list.at(i), Vector3(i, -i, 0.25 * i))) << i;
  }
  PositionList copy;
  copy = list;
  ASSERT_EQ(copy.count(), 2000);
  EXPECT_TRUE(samePosition(copy.at(1999), Vector3(1999, -1999, 0.25 * 1999)));
  // The first block is kept for reuse; reserve changes nothing then.
  Vector3 *first = &list.at(0);
  list.clear();
  list.reserve(50);
  EXPECT_EQ(list.append(Vector3(1, 2, 3)), 1);
  EXPECT_EQ(&list.at(0), first);
  EXPECT_FALSE(list.hasPage(1));
}

TEST(PointIdListTest, ShortListsInlineLongOnesOnTheHeapWithValueSemantics) {
  PointIdList ids = {7};
  EXPECT_EQ(ids, (std::vector<LWPntID>{7}));
  for (LWPntID id = 1; id <= 10; ++id) ids.push_back(id);
  ASSERT_EQ(ids.size(), 11u);
  EXPECT_EQ(ids[10], 10u);
  PointIdList copy = ids;
  copy[0] = 99;
  EXPECT_EQ(ids[0], 7u);
  PointIdList moved = std::move(copy);
  EXPECT_EQ(moved[0], 99u);
  EXPECT_EQ(moved.size(), 11u);
  PointIdList shortList = {1, 2};
  shortList = moved;
  EXPECT_EQ(shortList, moved);
  shortList = {5};
  shortList.resize(3, 0);
  EXPECT_EQ(shortList, (std::vector<LWPntID>{5, 0, 0}));
  shortList.assign(1, 4);
  EXPECT_EQ(shortList, (std::vector<LWPntID>{4}));

  EndPointIds end;
  end = {0};
  EXPECT_EQ(end, std::vector<LWPntID>{0});
  EXPECT_EQ(end.size(), 1u);
}

// A large expected use: the blocks come from one chunk that a helper thread
// makes present while they are written, which must leave every value as
// written; the memory goes with the last holder, and an expectation that no
// block followed is given back by a trim.
TEST(RecordPoolTest, ExpectedUseKeepsWhatIsWrittenWhileTheHelperFills) {
  expectRecordPoolUse(size_t{64} << 20);
  {
    std::vector<PositionList> lists(200000);
    for (size_t k = 0; k < lists.size(); ++k) {
      lists[k].reserve(3);
      for (int step = 0; step < 3; ++step)
        lists[k].append(Vector3(static_cast<double>(k), step, -static_cast<double>(k)));
    }
    for (size_t k = 0; k < lists.size(); ++k) {
      ASSERT_EQ(lists[k].count(), 3);
      for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(samePosition(lists[k].at(step),
                                 Vector3(static_cast<double>(k), step, -static_cast<double>(k))));
    }
  }
  expectRecordPoolUse(size_t{64} << 20);
  trimRecordPool();
  PositionList after;
  after.append(Vector3(1, 2, 3));
  EXPECT_TRUE(samePosition(after.at(0), Vector3(1, 2, 3)));
}

}  // namespace
