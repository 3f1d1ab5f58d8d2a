// IdSet: a set of host point or polygon IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace edgewright {

// A bit per ID for the small, dense IDs a host hands out (up to 2^28, at
// most 32 MB of bits, grown as IDs come), a hash table for larger ones.
// insert and contains are constant time.
class IdSet {
 public:
  // Adds id; true when it was not in the set.
  bool insert(uint32_t id) {
    if (id >= kDenseLimit) return sparse_.insert(id).second;
    const size_t word = id >> 6;
    if (word >= bits_.size()) bits_.resize(word + 1 > 2 * bits_.size() ? word + 1 : 2 * bits_.size(), 0);
    const uint64_t bit = uint64_t{1} << (id & 63);
    if ((bits_[word] & bit) != 0) return false;
    bits_[word] |= bit;
    ++size_;
    return true;
  }
  bool contains(uint32_t id) const {
    if (id >= kDenseLimit) return sparse_.count(id) != 0;
    const size_t word = id >> 6;
    return word < bits_.size() && (bits_[word] >> (id & 63) & 1) != 0;
  }
  bool empty() const { return size_ == 0 && sparse_.empty(); }
  void clear() {
    std::vector<uint64_t>().swap(bits_);
    sparse_.clear();
    size_ = 0;
  }

 private:
  static constexpr uint32_t kDenseLimit = uint32_t{1} << 28;
  std::vector<uint64_t> bits_;
  size_t size_ = 0;
  std::unordered_set<uint32_t> sparse_;
};

}  // namespace edgewright
