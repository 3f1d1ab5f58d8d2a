// Tests of the host's paged storage: elements kept in order across many pages.
#include "host/paged_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ewhost {
namespace {

// Grows an array over several pages in the ways the mesh store does (one at
// a time, runs, uninitialised room written in place), then empties it and
// grows it again: every element reads back as written.
TEST(PagedArrayTest, KeepsEveryElementAcrossPagesAndAfterClear) {
  using Array = PagedArray<uint32_t>;
  constexpr size_t kPage = Array::kPageSize;
  Array array;
  for (int round = 0; round < 2; ++round) {
    const uint32_t salt = static_cast<uint32_t>(round) * 7u;
    for (size_t i = 0; i < 2 * kPage + 5; ++i) array.push_back(static_cast<uint32_t>(i) + salt);
    array.append(kPage, 0xABCDu);
    const size_t inPlace = array.size();
    array.appendUninitialised(kPage / 2);
    for (size_t i = inPlace; i < array.size(); ++i) array[i] = static_cast<uint32_t>(i) ^ salt;
    ASSERT_EQ(array.size(), 3 * kPage + 5 + kPage / 2);
    size_t wrong = 0;
    for (size_t i = 0; i < array.size(); ++i) {
      const uint32_t expected = i < 2 * kPage + 5 ? static_cast<uint32_t>(i) + salt
                                : i < inPlace     ? 0xABCDu
                                                  : static_cast<uint32_t>(i) ^ salt;
      if (array[i] != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << "round " << round;
    array.clear();
    EXPECT_TRUE(array.empty());
  }
}

}  // namespace
}  // namespace ewhost
