// Number text for the OBJ writer: the shortest exact text of a double and the
// decimal text of an index, faster than std::to_chars for common values.
#pragma once

#include <cstdint>
#include <cstring>

namespace objtext {

// At most this many characters: the longest text std::to_chars gives a double.
constexpr int kMaxNumberText = 24;

// Writes at p exactly what std::to_chars(p, p + kMaxNumberText, value) writes
// (the shortest text that reads back as the same double, fixed or scientific,
// whichever is shorter) and returns its end. value must be finite.
char *writeShortest(char *p, double value);

namespace detail {

// "00" to "99".
struct DecimalPairs {
  char text[200];
  constexpr DecimalPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
inline constexpr DecimalPairs kDecimalPairs;

inline void writePair(char *p, uint32_t value) {
  std::memcpy(p, kDecimalPairs.text + 2 * value, 2);
}
// The four digits of value < 10000, zeros in front.
inline void writeFour(char *p, uint32_t value) {
  const uint32_t high = value / 100;
  writePair(p, high);
  writePair(p + 2, value - high * 100);
}
// The digits of value < 10000.
inline char *writeSmall(char *p, uint32_t value) {
  if (value < 100) {
    if (value < 10) {
      *p = static_cast<char>('0' + value);
      return p + 1;
    }
    writePair(p, value);
    return p + 2;
  }
  if (value < 1000) {
    const uint32_t high = value / 100;
    *p = static_cast<char>('0' + high);
    writePair(p + 1, value - high * 100);
    return p + 3;
  }
  writeFour(p, value);
  return p + 4;
}

}  // namespace detail

// Writes the decimal digits of value at p and returns their end. In groups
// of four digits, each made apart from the others, as indices are written
// by the million.
inline char *writeDecimal(char *p, uint32_t value) {
  if (value < 10000) return detail::writeSmall(p, value);
  if (value < 100000000) {
    const uint32_t high = value / 10000;
    p = detail::writeSmall(p, high);
    detail::writeFour(p, value - high * 10000);
    return p + 4;
  }
  const uint32_t high = value / 100000000;
  const uint32_t rest = value - high * 100000000;
  const uint32_t middle = rest / 10000;
  p = detail::writeSmall(p, high);
  detail::writeFour(p, middle);
  detail::writeFour(p + 4, rest - middle * 10000);
  return p + 8;
}

}  // namespace objtext
