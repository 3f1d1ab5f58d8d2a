// PointIdList: the host point IDs of one vertex, held inline while few;
// EndPointIds: those of an end vertex, which are always 0.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include "analysis/record_pool.h"
#include "modeler_host.h"

namespace edgewright {

// A growable list of point IDs with the operations of the vector it
// replaces: up to kInline IDs (a source point and three steps) live in the
// list itself, more in the record pool (a list holding pool memory holds a
// share of the pool). 24 bytes, and no allocation for a vertex of a profile
// of up to three points.
class PointIdList {
 public:
  using value_type = LWPntID;
  using iterator = LWPntID *;
  using const_iterator = const LWPntID *;
  static constexpr size_t kInline = 4;

  PointIdList() = default;
  // The list of the one ID `id`.
  explicit PointIdList(LWPntID id) : size_(1) { inline_[0] = id; }
  PointIdList(std::initializer_list<LWPntID> ids) { assignRange(ids.begin(), ids.size()); }
  PointIdList(const PointIdList &other) { assignRange(other.data(), other.size_); }
  PointIdList(PointIdList &&other) noexcept { take(&other); }
  PointIdList &operator=(const PointIdList &other) {
    if (this != &other) assignRange(other.data(), other.size_);
    return *this;
  }
  PointIdList &operator=(PointIdList &&other) noexcept {
    if (this != &other) {
      release();
      take(&other);
    }
    return *this;
  }
  PointIdList &operator=(std::initializer_list<LWPntID> ids) {
    assignRange(ids.begin(), ids.size());
    return *this;
  }
  ~PointIdList() { release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  LWPntID *data() { return capacity_ > kInline ? heap_ : inline_; }
  const LWPntID *data() const { return capacity_ > kInline ? heap_ : inline_; }
  LWPntID &operator[](size_t k) { return data()[k]; }
  const LWPntID &operator[](size_t k) const { return data()[k]; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }

  void reserve(size_t n) {
    if (n <= capacity()) return;
    auto *grown = static_cast<LWPntID *>(allocateFromRecordPool(n * sizeof(LWPntID)));
    retainRecordPool();
    if (size_ != 0) std::memcpy(grown, data(), size_ * sizeof(LWPntID));
    release();
    heap_ = grown;
    capacity_ = static_cast<uint32_t>(n);
  }
  void push_back(LWPntID id) {
    if (size_ == capacity()) reserve(capacity() * 2);
    data()[size_++] = id;
  }
  void resize(size_t n, LWPntID value) {
    reserve(n);
    for (size_t k = size_; k < n; ++k) data()[k] = value;
    size_ = static_cast<uint32_t>(n);
  }
  void assign(size_t n, LWPntID value) {
    size_ = 0;
    resize(n, value);
  }
  void clear() { size_ = 0; }

 private:
  size_t capacity() const { return capacity_ > kInline ? capacity_ : kInline; }
  void assignRange(const LWPntID *ids, size_t n) {
    size_ = 0;
    reserve(n);
    if (n != 0) std::memmove(data(), ids, n * sizeof(LWPntID));
    size_ = static_cast<uint32_t>(n);
  }
  void release() {
    // The pool takes its memory back all at once, with its last holder.
    if (capacity_ > kInline) releaseRecordPool();
    capacity_ = 0;
  }
  void take(PointIdList *other) {
    size_ = other->size_;
    capacity_ = other->capacity_;
    if (capacity_ > kInline) {
      heap_ = other->heap_;
    } else {
      std::memcpy(inline_, other->inline_, sizeof inline_);
    }
    other->size_ = 0;
    other->capacity_ = 0;
  }

  uint32_t size_ = 0;
  uint32_t capacity_ = 0;  // kInline or less: the IDs are inline
  union {
    LWPntID inline_[kInline];
    LWPntID *heap_;
  };
};

// The point IDs of an end vertex: always the single entry 0, held without
// storage. Assigning anything else is a fault.
class EndPointIds {
 public:
  using value_type = LWPntID;
  using iterator = const LWPntID *;
  using const_iterator = const LWPntID *;

  EndPointIds &operator=(std::initializer_list<LWPntID> ids) {
    assert(ids.size() == 1 && *ids.begin() == 0 && "an end vertex holds the ID 0 alone");
    (void)ids;
    return *this;
  }
  void assign(size_t n, LWPntID value) {
    assert(n == 1 && value == 0 && "an end vertex holds the ID 0 alone");
    (void)n;
    (void)value;
  }
  size_t size() const { return 1; }
  LWPntID operator[](size_t) const { return 0; }
  const_iterator begin() const { return &kZero; }
  const_iterator end() const { return &kZero + 1; }

 private:
  static constexpr LWPntID kZero = 0;
};

inline bool operator==(const EndPointIds &a, const std::vector<LWPntID> &b) {
  return b.size() == 1 && b[0] == a[0];
}
inline bool operator==(const std::vector<LWPntID> &a, const EndPointIds &b) { return b == a; }
inline bool operator!=(const EndPointIds &a, const std::vector<LWPntID> &b) { return !(a == b); }
inline bool operator!=(const std::vector<LWPntID> &a, const EndPointIds &b) { return !(b == a); }

inline bool operator==(const PointIdList &a, const PointIdList &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
inline bool operator==(const PointIdList &a, const std::vector<LWPntID> &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
inline bool operator==(const std::vector<LWPntID> &a, const PointIdList &b) { return b == a; }
inline bool operator!=(const PointIdList &a, const PointIdList &b) { return !(a == b); }
inline bool operator!=(const PointIdList &a, const std::vector<LWPntID> &b) { return !(a == b); }
inline bool operator!=(const std::vector<LWPntID> &a, const PointIdList &b) { return !(b == a); }

}  // namespace edgewright
