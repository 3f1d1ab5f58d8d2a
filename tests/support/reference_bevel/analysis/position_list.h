// PositionList: the paged list of positions whose entries never move.
#pragma once

#include <cstdint>

#include "analysis/vector3.h"

namespace edgewright::reference {

// An ordered list of up to 65,535 positions in 256 pages of 256 entries.
// A page is allocated when an index in it is first touched and is never
// moved, so a reference to an entry stays valid until clear or destruction.
// appendAll and appendZero go through the virtual append, so a derived list
// that overrides append sees every appended entry.
class PositionList {
 public:
  static constexpr int kPageSize = 256;
  static constexpr int kPageCount = 256;

  PositionList() = default;
  PositionList(const PositionList &other);
  PositionList &operator=(const PositionList &other);
  virtual ~PositionList();

  // Appends every entry of other, from index 0 upwards.
  virtual void appendAll(const PositionList &other);
  // Appends (0, 0, 0).
  virtual void appendZero();
  // Writes v at index count; returns the new count.
  virtual int append(const Vector3 &v);
  // Empties the list; keeps the first page for reuse.
  virtual void clear();

  // Entry i (0 to 65,534), allocating its page if needed; raises the count to
  // i + 1 when it is not above i. Entries of a new page are uninitialised.
  Vector3 &at(int i);
  // Entry i of a page that exists; the caller reads only entries it wrote.
  const Vector3 &at(int i) const;

  int count() const { return count_; }
  // Whether page p (0..255) is allocated.
  bool hasPage(int p) const { return pages_ != nullptr && pages_[p] != nullptr; }

 private:
  Vector3 *page(int p);

  uint16_t count_ = 0;
  // The 256 page slots, allocated with the first page, so that a list that is
  // never filled costs only a pointer.
  Vector3 **pages_ = nullptr;
};

}  // namespace edgewright::reference
