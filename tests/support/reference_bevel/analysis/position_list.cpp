// Paging, copying and clearing of PositionList.
#include "support/reference_bevel/analysis/position_list.h"

#include <algorithm>
#include <cassert>

namespace edgewright::reference {

// Delegating to the default constructor first gives the assignment a null pages_ and a zero count
// to clear.
PositionList::PositionList(const PositionList &other) : PositionList() { *this = other; }

PositionList::~PositionList() {
  if (pages_ == nullptr) return;
  for (int p = 0; p < kPageCount; ++p) delete[] pages_[p];
  delete[] pages_;
}

Vector3 *PositionList::page(int p) {
  // The trailing () sets every slot to null, which the null tests here and the destructor's
  // delete[] rely on.
  if (pages_ == nullptr) pages_ = new Vector3 *[kPageCount]();
  if (pages_[p] == nullptr) pages_[p] = new Vector3[kPageSize];
  return pages_[p];
}

Vector3 &PositionList::at(int i) {
  assert(i >= 0 && i < 65535);
  // The high byte picks the page and the low byte the entry: index 300 is page 1, entry 44.
  Vector3 *entries = page((i >> 8) & 0xFF);
  if (count_ < i + 1) count_ = static_cast<uint16_t>(i + 1);
  return entries[i & 0xFF];
}

const Vector3 &PositionList::at(int i) const {
  assert(i >= 0 && i < count_ && hasPage((i >> 8) & 0xFF));
  return pages_[(i >> 8) & 0xFF][i & 0xFF];
}

int PositionList::append(const Vector3 &v) {
  if (count_ == 65535) return count_;  // full: the 16-bit count cannot grow
  // No increment is needed here, as at() raises the count itself.
  at(count_) = v;
  return count_;
}

void PositionList::appendAll(const PositionList &other) {
  // The other count is read again after every step, so appending a list to
  // itself doubles it once rather than running on.
  const int n = other.count_;
  // In a self-append the reference passed on points into the list being written, which holds
  // because pages never move.
  for (int i = 0; i < n && i < other.count_; ++i) append(other.at(i));
}

void PositionList::appendZero() { append(Vector3(0.0, 0.0, 0.0)); }

void PositionList::clear() {
  if (pages_ != nullptr) {
    for (int p = 1; p < kPageCount; ++p) {
      delete[] pages_[p];
      // A slot left dangling would be written through by page() and deleted again by the
      // destructor.
      pages_[p] = nullptr;
    }
  }
  count_ = 0;
}

PositionList &PositionList::operator=(const PositionList &other) {
  if (this == &other) return *this;
  clear();
  count_ = other.count_;
  if (other.pages_ == nullptr) return *this;
  for (int p = 0; p < kPageCount; ++p) {
    // Pages the source never touched stay unallocated here too.
    if (other.pages_[p] == nullptr) continue;
    std::copy(other.pages_[p], other.pages_[p] + kPageSize, page(p));
  }
  return *this;
}

}  // namespace edgewright::reference
