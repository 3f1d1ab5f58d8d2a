// The lists of point IDs by runs and the dense bits.
#include "host_link/id_set.h"

#include <algorithm>
#include <cassert>

namespace edgewright {

// Stores a list of point IDs as runs of consecutive numbers, and fills ranges in a bit set. A
// run's start counts from the first ID since the last clear, so dropping IDs at the front leaves
// the starts of later runs valid. Looking up a place searches the runs, while looking up an ID in
// a list of several runs goes through a hash table, which is built on the first search and goes
// stale with every push or drop.
void PointIdRuns::clear() {
  std::vector<Run>().swap(runs_);
  head_ = 0;
  size_ = 0;
  dropped_ = 0;
  std::unordered_map<LWPntID, size_t>().swap(places_);
  placesBuilt_ = false;
}

void PointIdRuns::startRun(LWPntID id) {
  runs_.push_back(Run{id, 1, dropped_ + size_});
  ++size_;
}

void PointIdRuns::keepLast(size_t n) {
  if (size_ <= n) return;
  placesBuilt_ = false;
  size_t drop = size_ - n;
  while (drop > 0) {
    Run &run = runs_[head_];
    const size_t here = std::min<size_t>(drop, run.count);
    // With one run of 100 to 104, keepLast(2) drops 3: first becomes 103, count 2 and start 3, and
    // dropped_ rises to 3. Moving start together with dropped_ is what keeps atInRuns right.
    run.first += static_cast<LWPntID>(here);
    run.count -= static_cast<uint32_t>(here);
    run.start += here;
    drop -= here;
    size_ -= here;
    dropped_ += here;
    if (run.count == 0) ++head_;
  }
  // Dropped runs go once they are half the list, so that the memory stays
  // in proportion to the runs kept.
  if (head_ > 64 && head_ * 2 > runs_.size()) {
    runs_.erase(runs_.begin(), runs_.begin() + static_cast<long>(head_));
    head_ = 0;
  }
}

LWPntID PointIdRuns::atInRuns(size_t k) const {
  assert(k < size_);
  const size_t place = dropped_ + k;
  // The last run starting at or before the place.
  const auto after = std::upper_bound(runs_.begin() + static_cast<long>(head_), runs_.end(), place,
                                      [](size_t p, const Run &run) { return p < run.start; });
  // The first kept run starts exactly at dropped_, so for k below size_ there is at least one run
  // before the bound and the step back stays in range.
  const Run &run = *(after - 1);
  return run.first + static_cast<LWPntID>(place - run.start);
}

bool PointIdRuns::findInRuns(LWPntID id, size_t *place) const {
  if (size_ == 0) return false;
  if (!placesBuilt_) {
    places_.clear();
    size_t k = 0;
    // emplace leaves an existing key alone, so an ID noted twice keeps its first place.
    forEach([&](LWPntID each) { places_.emplace(each, k++); });
    placesBuilt_ = true;
  }
  const auto at = places_.find(id);
  if (at == places_.end()) return false;
  *place = at->second;
  return true;
}

void DenseBits::grow(size_t words) { bits_.resize(std::max(words, 2 * bits_.size()), 0); }

void DenseBits::setRange(uint32_t first, uint32_t last) {
  for (uint32_t v = first; v < last;) {
    // Whole words are filled only from a multiple of 64 with at least 64 numbers left. For 60 to
    // 130, the bits 60 to 63 go singly, 64 to 127 as one word, then 128 and 129 singly.
    if ((v & 63) == 0 && last - v >= 64) {
      const size_t word = v >> 6;
      if (word >= bits_.size()) grow(word + 1);
      // Bits already set in the word were counted before, so only the clear ones are added.
      count_ += 64 - static_cast<size_t>(__builtin_popcountll(bits_[word]));
      bits_[word] = ~uint64_t{0};
      v += 64;
    } else {
      set(v++);
    }
  }
}

}  // namespace edgewright
