// IdSet: a set of host point or polygon IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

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
    if (id >= highBase_ && id - highBase_ < kDenseLimit) return insertBit(&highBits_, id - highBase_);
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

}  // namespace edgewright
