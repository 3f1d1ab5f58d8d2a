// Number text for the OBJ writer: the shortest exact text of a double and the
// decimal text of an index, faster than std::to_chars for common values.
#pragma once

#include <cstdint>

namespace objtext {

// At most this many characters: the longest text std::to_chars gives a double.
constexpr int kMaxNumberText = 24;

// Writes at p exactly what std::to_chars(p, p + kMaxNumberText, value) writes
// (the shortest text that reads back as the same double, fixed or scientific,
// whichever is shorter) and returns its end. value must be finite.
char *writeShortest(char *p, double value);

// Writes the decimal digits of value at p and returns their end.
char *writeDecimal(char *p, uint32_t value);

}  // namespace objtext
