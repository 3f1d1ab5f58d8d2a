// A list of element IDs kept as runs of consecutive IDs, for the host's edit journal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace ewhost {

// IDs in the order they were appended. An edit gives its new elements
// consecutive IDs, so a million of them take one run of a few bytes instead
// of four megabytes. Reads like a vector of IDs: size, indexing (a binary
// search over the runs) and iteration.
class IdRuns {
  struct Run {
    uint32_t first;  // the run's first ID
    size_t end;      // the list's size up to and including this run
  };

 public:
  using value_type = uint32_t;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = uint32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const uint32_t *;
    using reference = uint32_t;

    const_iterator() = default;
    uint32_t operator*() const { return run_->first + static_cast<uint32_t>(index_ - runStart_); }
    const_iterator &operator++() {
      if (++index_ == run_->end) {
        runStart_ = run_->end;
        ++run_;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator &other) const { return index_ == other.index_; }
    bool operator!=(const const_iterator &other) const { return index_ != other.index_; }

   private:
    friend class IdRuns;
    const_iterator(const Run *run, size_t index, size_t runStart)
        : run_(run), index_(index), runStart_(runStart) {}
    const Run *run_ = nullptr;
    size_t index_ = 0;
    size_t runStart_ = 0;
  };
  using iterator = const_iterator;

  size_t size() const { return runs_.empty() ? 0 : runs_.back().end; }
  bool empty() const { return runs_.empty(); }

  void push_back(uint32_t id) { appendRun(id, 1); }
  // Appends first, first + 1, ..., first + count - 1.
  void appendRun(uint32_t first, size_t count) {
    if (count == 0) return;
    if (!runs_.empty()) {
      Run &last = runs_.back();
      const size_t lastStart = runs_.size() > 1 ? runs_[runs_.size() - 2].end : 0;
      if (uint64_t{last.first} + (last.end - lastStart) == first) {
        last.end += count;
        return;
      }
    }
    runs_.push_back(Run{first, size() + count});
  }

  uint32_t operator[](size_t i) const {
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), i,
                                      [](size_t at, const Run &r) { return at < r.end; });
    const size_t start = run == runs_.begin() ? 0 : (run - 1)->end;
    return run->first + static_cast<uint32_t>(i - start);
  }
  uint32_t at(size_t i) const {
    if (i >= size()) throw std::out_of_range("IdRuns::at");
    return (*this)[i];
  }

  const_iterator begin() const { return const_iterator(runs_.data(), 0, 0); }
  const_iterator end() const { return const_iterator(nullptr, size(), 0); }

  friend bool operator==(const IdRuns &runs, const std::vector<uint32_t> &ids) {
    return runs.size() == ids.size() && std::equal(ids.begin(), ids.end(), runs.begin());
  }
  friend bool operator==(const std::vector<uint32_t> &ids, const IdRuns &runs) {
    return runs == ids;
  }
  friend bool operator!=(const IdRuns &runs, const std::vector<uint32_t> &ids) {
    return !(runs == ids);
  }
  friend bool operator!=(const std::vector<uint32_t> &ids, const IdRuns &runs) {
    return !(runs == ids);
  }

 private:
  std::vector<Run> runs_;
};

}  // namespace ewhost
