// Tests of the run-length list of IDs that the edit journal keeps.
#include "host/id_runs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace ewhost {
namespace {

// Appended one by one or as runs, the list must read back as the plain
// sequence: joined where a run goes on from the last, apart where it does
// not (a gap, a repeat, a step back, the top of the ID range).
TEST(IdRunsTest, ReadsBackAsTheAppendedSequence) {
  struct Append {
    uint32_t first;
    size_t count;
  };
  const struct {
    const char *name;
    std::vector<Append> appends;
  } cases[] = {
      {"empty", {}},
      {"one run", {{5, 4}}},
      {"runs that join", {{5, 2}, {7, 1}, {8, 3}}},
      {"gap", {{5, 2}, {9, 2}}},
      {"repeat and step back", {{5, 1}, {5, 1}, {4, 2}}},
      {"empty run between", {{1, 2}, {3, 0}, {3, 1}}},
      {"top of the range", {{0xFFFFFFFEu, 2}, {0, 2}}},
  };
  for (const auto &row : cases) {
    IdRuns runs;
    std::vector<uint32_t> expected;
    for (const Append &append : row.appends) {
      if (append.count == 1)
        runs.push_back(append.first);
      else
        runs.appendRun(append.first, append.count);
      for (size_t k = 0; k < append.count; ++k)
        expected.push_back(append.first + static_cast<uint32_t>(k));
    }
    EXPECT_EQ(runs, expected) << row.name;
    EXPECT_EQ(runs.size(), expected.size()) << row.name;
    EXPECT_EQ(runs.empty(), expected.empty()) << row.name;
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(runs[k], expected[k]) << row.name << " at " << k;
      EXPECT_EQ(runs.at(k), expected[k]) << row.name << " at " << k;
    }
    EXPECT_EQ(std::vector<uint32_t>(runs.begin(), runs.end()), expected) << row.name;
    EXPECT_THROW(runs.at(expected.size()), std::out_of_range) << row.name;
  }
  IdRuns one;
  one.push_back(3);
  EXPECT_NE(one, (std::vector<uint32_t>{4}));
  EXPECT_NE(one, (std::vector<uint32_t>{3, 4}));
}

}  // namespace
}  // namespace ewhost
