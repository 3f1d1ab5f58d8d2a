// The runs of point IDs the emission keeps of the points it adds and of the
// last points a scan reports, against a plain list of the same IDs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host_link/id_set.h"

using namespace edgewright;

namespace {

// Every place and every ID of the model answer alike, and an ID the model
// lacks is not found.
void expectSameAs(const PointIdRuns &runs, const std::vector<LWPntID> &model,
                  const std::string &what) {
  ASSERT_EQ(runs.size(), model.size()) << what;
  for (size_t k = 0; k < model.size(); ++k) {
    ASSERT_EQ(runs.at(k), model[k]) << what << ", place " << k;
    size_t place = 0;
    ASSERT_TRUE(runs.find(model[k], &place)) << what << ", ID " << model[k];
    EXPECT_EQ(place,
              static_cast<size_t>(std::find(model.begin(), model.end(), model[k]) - model.begin()))
        << what << ", ID " << model[k];
  }
  std::vector<LWPntID> visited;
  runs.forEach([&visited](LWPntID id) { visited.push_back(id); });
  EXPECT_EQ(visited, model) << what;
  for (LWPntID absent : {LWPntID{0}, LWPntID{7}, LWPntID{999}, LWPntID{UINT32_MAX - 5}}) {
    if (std::find(model.begin(), model.end(), absent) != model.end()) continue;
    size_t place = 0;
    EXPECT_FALSE(runs.find(absent, &place)) << what << ", absent ID " << absent;
  }
}

struct Sequence {
  const char *name;
  std::vector<LWPntID> ids;
};

std::vector<Sequence> sequences() {
  std::vector<Sequence> all = {
      {"empty", {}},
      {"one run", {100, 101, 102, 103, 104, 105}},
      {"runs with gaps", {10, 11, 12, 20, 21, 5, 6, 7, 8, 30}},
      {"counting down", {50, 49, 48, 47}},
      {"repeats", {3, 4, 5, 4, 5, 6, 3}},
      {"up to the largest ID", {UINT32_MAX - 2, UINT32_MAX - 1, UINT32_MAX, 1, 2}},
  };
  std::mt19937 random(7);
  Sequence mixed{"random runs", {}};
  LWPntID next = 1000;
  for (int run = 0; run < 40; ++run) {
    next += static_cast<LWPntID>(random() % 5);
    const int length = 1 + static_cast<int>(random() % 6);
    for (int k = 0; k < length; ++k) mixed.ids.push_back(next++);
  }
  all.push_back(mixed);
  return all;
}

TEST(PointIdRunsTest, AnswerAsTheListOfTheirIds) {
  for (const Sequence &sequence : sequences()) {
    PointIdRuns runs;
    for (LWPntID id : sequence.ids) runs.push(id);
    expectSameAs(runs, sequence.ids, sequence.name);
    for (size_t keep : {sequence.ids.size() + 3, sequence.ids.size() / 2, size_t{1}, size_t{0}}) {
      PointIdRuns kept;
      for (LWPntID id : sequence.ids) kept.push(id);
      kept.keepLast(keep);
      // Keeping more than there are keeps them all.
      const size_t left = std::min(keep, sequence.ids.size());
      const std::vector<LWPntID> tail(sequence.ids.end() - static_cast<long>(left),
                                      sequence.ids.end());
      expectSameAs(kept, tail, std::string(sequence.name) + ", last " + std::to_string(keep));
    }
    runs.clear();
    expectSameAs(runs, {}, std::string(sequence.name) + ", cleared");
  }
}

// As a scan keeps the last points it reports: a push, then the list cut to
// its length, over and over; and pushes after a cut go on from there.
TEST(PointIdRunsTest, KeepTheLastIdsWhilePushed) {
  for (const Sequence &sequence : sequences()) {
    for (size_t length : {size_t{1}, size_t{3}, size_t{8}}) {
      PointIdRuns runs;
      std::vector<LWPntID> model;
      for (LWPntID id : sequence.ids) {
        runs.push(id);
        model.push_back(id);
        if (model.size() > length) {
          runs.keepLast(length);
          model.erase(model.begin(), model.end() - static_cast<long>(length));
        }
      }
      expectSameAs(runs, model, std::string(sequence.name) + ", kept " + std::to_string(length));
    }
  }
  // Many short runs, so that the dropped ones are given back on the way.
  PointIdRuns runs;
  std::vector<LWPntID> model;
  for (LWPntID id = 1; id < 4000; id += 2) {
    runs.push(id);
    model.push_back(id);
    runs.keepLast(10);
    if (model.size() > 10) model.erase(model.begin());
  }
  expectSameAs(runs, model, "short runs, kept 10");
}

}  // namespace
