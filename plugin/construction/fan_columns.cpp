// Listing the selection's sides by fan number.
#include "construction/fan_columns.h"

namespace edgewright {

// Sets only the bound and leaves the lists empty: the first lookup at a crowded position builds
// them from the vertex numbers, and later ones reuse them until the next reset. The bound is
// stored after clear, which zeroes it.
void FanColumns::reset(int32_t numberCount) {
  clear();
  numberCount_ = numberCount;
}

void FanColumns::listSides(const AnalysisRun &analysis) {
  const int32_t numberCount = numberCount_;
  const auto listed = [numberCount](int32_t number) { return number > 0 && number < numberCount; };
  // A counting sort keeps each number's sides in list order.
  begin_.assign(static_cast<size_t>(numberCount) + 1, 0);
  // Without the column every number is 0, which is not listed.
  const LargeVector<int32_t> &numbers = analysis.vertexNumbers;
  // Counts go one slot up so that the running sum turns them into starts: numbers 2, 1, 2 with a
  // bound of 3 give begin_ 0, 0, 1, 3 and sides_ 1, 0, 2.
  for (int32_t number : numbers)
    if (listed(number)) ++begin_[static_cast<size_t>(number) + 1];
  for (size_t k = 1; k < begin_.size(); ++k) begin_[k] += begin_[k - 1];
  sides_.resize(static_cast<size_t>(begin_.back()));
  std::vector<int32_t> next(begin_.begin(), begin_.end() - 1);
  for (size_t g = 0; g < numbers.size(); ++g)
    if (listed(numbers[g]))
      sides_[static_cast<size_t>(next[static_cast<size_t>(numbers[g])]++)] =
          static_cast<int32_t>(g);
}

// The span may hold sides of other numbers or, when crowded, of other positions, so callers must
// test both, as firstOf does.
SideSpan FanColumns::sidesOf(AnalysisRun &analysis, int32_t id, int32_t number) {
  const SideSpan here = sidesStartingAt(analysis, id);
  if (here.last - here.first <= kCrowded || number <= 0 || number >= numberCount_) return here;
  if (begin_.empty()) listSides(analysis);
  const int32_t *base = sides_.data();
  return SideSpan{base + begin_[static_cast<size_t>(number)],
                  base + begin_[static_cast<size_t>(number) + 1]};
}

int32_t FanColumns::firstOf(AnalysisRun &analysis, int32_t id, int32_t number) {
  if (id < 0) return -1;
  for (int32_t g : sidesOf(analysis, id, number))
    if (analysis.selectionIndex.startId[g] == id && vertexNumberAt(analysis, g) == number) return g;
  return -1;
}

void FanColumns::clear() {
  numberCount_ = 0;
  // An empty begin_ is what makes sidesOf list again.
  std::vector<int32_t>().swap(begin_);
  std::vector<int32_t>().swap(sides_);
}

}  // namespace edgewright
