// The replaced global operator new and delete behind the allocation fault
// switch.
#include "support/allocation_fault.h"

#include <cstdlib>
#include <new>

namespace {

// Routes the replaced operator new forms through one allocate function, which counts requests and
// throws at the armed one; plain globals without locking hold the state.
std::size_t countdown = 0;  // 0: disarmed
std::size_t counted = 0;
int pauses = 0;

void *allocate(std::size_t size) {
  if (pauses == 0) {
    ++counted;
    // Fires once: after failAllocation(3) the third request throws, leaving countdown at 0, so
    // later ones pass.
    if (countdown != 0 && --countdown == 0) throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhaustion, so one byte is requested.
  if (void *block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace

namespace testfault {

void failAllocation(std::size_t nth) {
  countdown = nth;
  counted = 0;
}

std::size_t allocationsSinceArmed() { return counted; }

Paused::Paused() { ++pauses; }
Paused::~Paused() { --pauses; }

}  // namespace testfault

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
