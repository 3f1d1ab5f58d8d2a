// The bits of a double, for tests that compare numbers exactly.
#pragma once

#include <cstdint>
#include <cstring>

inline uint64_t bitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
