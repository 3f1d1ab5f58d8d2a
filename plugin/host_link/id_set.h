// IdSet: a set of host point or polygon IDs; PointIdRuns: a list of point
// IDs held as runs of consecutive IDs; DenseBits: a bit per small number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modeler_host.h"

namespace edgewright {

// A bit per ID for the small, dense IDs a host hands out (up to 2^28, at
// most 32 MB of bits, grown as IDs come), and another bit range for the
// dense run of large IDs a host may give to the points of an open edit (the
// 2^28 IDs from the first large one, rounded down); a hash table for the rest.
class IdSet {
 public:
  bool insert(uint32_t id) {
    // The common case first, kept small so that it is inlined: a dense ID
    // whose word is there.
    if (id < kDenseLimit && (id >> 6) < bits_.size()) {
      uint64_t &word = bits_[id >> 6];
      const uint64_t bit = uint64_t{1} << (id & 63);
      if ((word & bit) != 0) return false;
      word |= bit;
      ++size_;
      return true;
    }
    return insertOther(id);
  }
  bool contains(uint32_t id) const {
    if (id < kDenseLimit) return hasBit(bits_, id);
    if (hasHighBase_ && id >= highBase_ && id - highBase_ < kDenseLimit)
      return hasBit(highBits_, id - highBase_);
    return sparse_.count(id) != 0;
  }
  bool empty() const { return size_ == 0; }
  void clear() {
    std::vector<uint64_t>().swap(bits_);
    std::vector<uint64_t>().swap(highBits_);
    sparse_.clear();
    hasHighBase_ = false;
    highBase_ = 0;
    size_ = 0;
  }

 private:
  static constexpr uint32_t kDenseLimit = uint32_t{1} << 28;
  static constexpr uint32_t kHighAlign = uint32_t{1} << 20;
  bool insertOther(uint32_t id) {
    if (id < kDenseLimit) return insertBit(&bits_, id);
    if (!hasHighBase_) {
      highBase_ = id & ~(kHighAlign - 1);
      hasHighBase_ = true;
    }
    if (id >= highBase_ && id - highBase_ < kDenseLimit)
      return insertBit(&highBits_, id - highBase_);
    if (!sparse_.insert(id).second) return false;
    ++size_;
    return true;
  }
  bool insertBit(std::vector<uint64_t> *bits, uint32_t offset) {
    const size_t word = offset >> 6;
    if (word >= bits->size())
      bits->resize(word + 1 > 2 * bits->size() ? word + 1 : 2 * bits->size(), 0);
    const uint64_t bit = uint64_t{1} << (offset & 63);
    if (((*bits)[word] & bit) != 0) return false;
    (*bits)[word] |= bit;
    ++size_;
    return true;
  }
  static bool hasBit(const std::vector<uint64_t> &bits, uint32_t offset) {
    const size_t word = offset >> 6;
    return word < bits.size() && (bits[word] >> (offset & 63) & 1) != 0;
  }
  std::vector<uint64_t> bits_;
  std::vector<uint64_t> highBits_;  // from highBase_
  uint32_t highBase_ = 0;
  bool hasHighBase_ = false;
  size_t size_ = 0;  // every ID held, in the bits or the table
  std::unordered_set<uint32_t> sparse_;
};

// The IDs of a list of host points in the order they were noted, held as
// runs of consecutive IDs: a host hands out the IDs of new points counting
// up, so a whole list mostly takes one run.
class PointIdRuns {
 public:
  void clear();
  void push(LWPntID id) {
    placesBuilt_ = false;
    if (head_ < runs_.size()) {
      Run &last = runs_.back();
      if (uint64_t{last.first} + last.count == id && last.count < UINT32_MAX) {
        ++last.count;
        ++size_;
        return;
      }
    }
    startRun(id);
  }
  // Keeps only the last n IDs.
  void keepLast(size_t n);
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The k-th ID (k below size).
  LWPntID at(size_t k) const {
    if (runs_.size() - head_ == 1) return runs_[head_].first + static_cast<LWPntID>(k);
    return atInRuns(k);
  }
  // The place of the first occurrence of id; false when it is not there.
  bool find(LWPntID id, size_t *place) const {
    if (runs_.size() - head_ == 1) {
      const Run &run = runs_[head_];
      if (id < run.first || id - run.first >= run.count) return false;
      *place = id - run.first;
      return true;
    }
    return findInRuns(id, place);
  }
  // Calls visit(id) for every ID in order.
  template <class Visit>
  void forEach(Visit visit) const {
    for (size_t r = head_; r < runs_.size(); ++r)
      for (uint32_t k = 0; k < runs_[r].count; ++k) visit(runs_[r].first + k);
  }

 private:
  struct Run {
    LWPntID first;
    uint32_t count;
    size_t start;  // the place of first in the whole list
  };
  void startRun(LWPntID id);
  LWPntID atInRuns(size_t k) const;
  bool findInRuns(LWPntID id, size_t *place) const;
  std::vector<Run> runs_;
  size_t head_ = 0;  // runs before it were dropped by keepLast
  size_t size_ = 0;
  size_t dropped_ = 0;  // IDs dropped from the front
  // Places by ID when the list has more than one run, built on first need.
  mutable std::unordered_map<LWPntID, size_t> places_;
  mutable bool placesBuilt_ = false;
};

// A bit per number from 0 up, grown as numbers come.
class DenseBits {
 public:
  // Whether the bit was clear before.
  bool set(uint32_t v) {
    const size_t word = v >> 6;
    if (word >= bits_.size()) grow(word + 1);
    const uint64_t bit = uint64_t{1} << (v & 63);
    if ((bits_[word] & bit) != 0) return false;
    bits_[word] |= bit;
    ++count_;
    return true;
  }
  // Sets the bits from first to last - 1.
  void setRange(uint32_t first, uint32_t last);
  // Whether the bit was set before.
  bool reset(uint32_t v) {
    if (!has(v)) return false;
    bits_[v >> 6] &= ~(uint64_t{1} << (v & 63));
    --count_;
    return true;
  }
  bool has(uint32_t v) const {
    const size_t word = v >> 6;
    return word < bits_.size() && (bits_[word] >> (v & 63) & 1) != 0;
  }
  // The number of bits set.
  size_t count() const { return count_; }
  void clear() {
    std::vector<uint64_t>().swap(bits_);
    count_ = 0;
  }

 private:
  void grow(size_t words);
  std::vector<uint64_t> bits_;
  size_t count_ = 0;
};

}  // namespace edgewright
