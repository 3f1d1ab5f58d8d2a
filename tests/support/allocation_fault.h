// A switch that makes the program's nth allocation from now throw
// std::bad_alloc, for tests of what an out-of-memory failure leaves behind.
// Linking allocation_fault.cpp replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace testfault {

// Arms the switch: the nth allocation from now (1: the next one) throws;
// 0 disarms it.
void failAllocation(std::size_t nth);

// Allocations since the last call of failAllocation.
std::size_t allocationsSinceArmed();

// While one lives, allocations are neither counted nor failed.
class Paused {
 public:
  Paused();
  ~Paused();
  Paused(const Paused &) = delete;
  Paused &operator=(const Paused &) = delete;
};

}  // namespace testfault
