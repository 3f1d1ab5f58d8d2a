// The list of increasing IDs that maps places to IDs and back.
#include "cli/ordered_ids.h"

#include <gtest/gtest.h>

using namespace ewcli;

namespace {

// Both lookups agree with a plain list, in the run form and after going
// over to one ID at a time, IDs appended one by one or as runs.
TEST(OrderedIdsTest, LooksUpPlacesAndIdsInEitherForm) {
  struct Piece {
    uint32_t first;
    size_t count;
  };
  const auto gapped = [](size_t runs, size_t length) {
    std::vector<Piece> pieces;
    for (size_t k = 0; k < runs; ++k)
      pieces.push_back({static_cast<uint32_t>(1 + k * (length + 1)), length});
    return pieces;
  };
  const struct {
    const char *name;
    std::vector<Piece> pieces;
    bool oneByOne;
  } cases[] = {
      {"empty", {}, false},
      {"no gaps", {{1, 1000}}, false},
      {"gaps, not from 1", {{3, 10}, {14, 1}, {15, 4}, {40, 2}}, true},
      {"as many runs as kept", gapped(OrderedIds::kMaxRuns, 3), true},
      {"too many runs, one by one", gapped(OrderedIds::kMaxRuns + 40, 2), true},
      {"too many runs, as runs", gapped(OrderedIds::kMaxRuns + 40, 5), false},
  };
  for (const auto &row : cases) {
    OrderedIds ids;
    std::vector<uint32_t> expected;
    for (const Piece &piece : row.pieces) {
      for (size_t k = 0; k < piece.count; ++k)
        expected.push_back(piece.first + static_cast<uint32_t>(k));
      if (row.oneByOne) {
        for (size_t k = 0; k < piece.count; ++k)
          ids.push_back(piece.first + static_cast<uint32_t>(k));
      } else {
        ids.appendRun(piece.first, piece.count);
      }
    }
    const uint32_t highest = expected.empty() ? 0 : expected.back();
    ids.finish(highest);
    ASSERT_EQ(ids.size(), expected.size()) << row.name;
    std::vector<int> places(highest + 3, -1);
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(ids[i], expected[i]) << row.name << " " << i;
      places[expected[i]] = static_cast<int>(i);
    }
    for (uint32_t id = 0; id < places.size(); ++id)
      ASSERT_EQ(ids.placeOf(id), places[id]) << row.name << " " << id;
  }
}

}  // namespace
