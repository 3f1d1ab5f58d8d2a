// A list of increasing element IDs that maps places in it to IDs and back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ewcli {

// IDs appended in increasing order, such as the live elements of the host's
// object in creation order. While they form few runs of consecutive IDs they
// are kept as those runs (an object with no gaps takes a few bytes, not four
// for every element), else one by one with a table from ID to place. Either
// way both lookups stay quick: a search over at most kMaxRuns runs, or one
// read.
class OrderedIds {
 public:
  static constexpr size_t kMaxRuns = 256;

  // The expected number of IDs, for the one-by-one form.
  void reserve(size_t count) { expected_ = count; }
  // Appends first, first + 1, ..., first + count - 1, all above the IDs in
  // the list.
  void appendRun(uint32_t first, size_t count) {
    if (count == 0) return;
    if (!single_ && extendsLastRun(first)) {
      size_ += count;
    } else if (!single_ && runs_.size() < kMaxRuns) {
      runs_.push_back(Run{first, size_});
      size_ += count;
    } else {
      for (size_t k = 0; k < count; ++k) push_back(first + static_cast<uint32_t>(k));
    }
  }
  // Appends an ID above every ID in the list.
  void push_back(uint32_t id) {
    if (!single_) {
      if (runs_.size() < kMaxRuns || extendsLastRun(id)) {
        appendRun(id, 1);
        return;
      }
      toSingle();
    }
    ids_.push_back(id);
    ++size_;
  }
  // Makes placeOf work; called once, after the last ID, with an ID at least
  // as high as any in the list.
  void finish(uint32_t highest) {
    if (!single_) return;
    places_.assign(static_cast<size_t>(highest) + 1, -1);
    for (size_t i = 0; i < ids_.size(); ++i) places_[ids_[i]] = static_cast<int>(i);
  }

  size_t size() const { return size_; }
  // The ID at place i (i < size()).
  uint32_t operator[](size_t i) const {
    if (single_) return ids_[i];
    if (runs_.size() == 1) return runs_.front().first + static_cast<uint32_t>(i);
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), i,
                                      [](size_t at, const Run &r) { return at < r.start; }) -
                     1;
    return run->first + static_cast<uint32_t>(i - run->start);
  }
  // The place of an ID, or -1 when it is not in the list.
  int placeOf(uint32_t id) const {
    if (single_) return id < places_.size() ? places_[id] : -1;
    if (runs_.empty() || id < runs_.front().first) return -1;
    if (runs_.size() == 1)
      return id - runs_.front().first < size_ ? static_cast<int>(id - runs_.front().first) : -1;
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), id,
                                      [](uint32_t at, const Run &r) { return at < r.first; }) -
                     1;
    const size_t end = run + 1 == runs_.end() ? size_ : (run + 1)->start;
    const size_t place = run->start + (id - run->first);
    return place < end ? static_cast<int>(place) : -1;
  }

 private:
  struct Run {
    uint32_t first;  // the run's first ID
    size_t start;    // its place in the list
  };
  bool extendsLastRun(uint32_t id) const {
    return !runs_.empty() && uint64_t{runs_.back().first} + (size_ - runs_.back().start) == id;
  }
  // Goes over to one ID at a time, when there are too many runs.
  void toSingle() {
    ids_.reserve(std::max(expected_, size_ + 1));
    for (size_t i = 0; i < size_; ++i) ids_.push_back((*this)[i]);
    single_ = true;
    std::vector<Run>().swap(runs_);
  }

  std::vector<Run> runs_;
  bool single_ = false;
  std::vector<uint32_t> ids_;  // once single_
  std::vector<int> places_;    // [ID], once single_ and finished
  size_t size_ = 0;
  size_t expected_ = 0;
};

}  // namespace ewcli
