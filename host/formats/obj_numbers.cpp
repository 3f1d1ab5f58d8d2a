// The shortest exact text of a double: values with few decimals, the common
// kind in a model, are written from their digits directly; the rest by
// std::to_chars.
#include "obj_numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace objtext {

namespace {

// "00" to "99".
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kPairs;

// Powers of ten that a double holds exactly.
constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kMaxFraction = 9;

// Below this, a value times a power of ten that stays below it has an ulp
// under a tenth of a unit (2^52 / 10 is about 4.5e14): the integer nearest
// to the product is then found exactly, and at most one decimal with that
// many fraction digits reads back as the value.
constexpr double kScaledLimit = 4e14;

// The digits of value (below 10^20) into the end of buf[20]; returns their start.
char *digitsBefore(char *end, uint64_t value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, kPairs.text + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, kPairs.text + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// The fixed text of digits * 10^-fraction at p, or null when the scientific
// form would be shorter (and std::to_chars would choose it).
char *writeFixed(char *p, uint64_t digits, int fraction) {
  char buffer[20];
  char *const end = buffer + sizeof buffer;
  char *const first = digitsBefore(end, digits);
  const int count = static_cast<int>(end - first);
  if (fraction == 0) {
    // An integer: "d.ddde+XX" (or "de+XX") against all its digits.
    int zeros = 0;
    while (zeros < count && end[-1 - zeros] == '0') ++zeros;
    const int significant = count - zeros;
    if (count > significant + (significant > 1 ? 1 : 0) + 4) return nullptr;
    std::memcpy(p, first, static_cast<size_t>(count));
    return p + count;
  }
  if (count > fraction) {
    // Digits on both sides of the point: always shorter than scientific.
    const int whole = count - fraction;
    std::memcpy(p, first, static_cast<size_t>(whole));
    p[whole] = '.';
    std::memcpy(p + whole + 1, first + whole, static_cast<size_t>(fraction));
    return p + count + 1;
  }
  // "0.00ddd" against "d.dde-XX".
  if (2 + fraction > count + (count > 1 ? 1 : 0) + 4) return nullptr;
  *p++ = '0';
  *p++ = '.';
  for (int i = count; i < fraction; ++i) *p++ = '0';
  std::memcpy(p, first, static_cast<size_t>(count));
  return p + count;
}

}  // namespace

char *writeShortest(char *p, double value) {
  if (value == 0) {
    if (std::signbit(value)) *p++ = '-';
    *p++ = '0';
    return p;
  }
  const double magnitude = std::fabs(value);
  // The fewest fraction digits whose decimal reads back as the value: as the
  // division is correctly rounded, digits / 10^k == magnitude says that the
  // decimal does. No decimal with fewer digits does, so it is the shortest.
  for (int fraction = 0; fraction <= kMaxFraction; ++fraction) {
    const double scaled = magnitude * kPowers[fraction];
    if (!(scaled < kScaledLimit)) break;
    const double nearest = std::nearbyint(scaled);
    if (nearest / kPowers[fraction] != magnitude) continue;
    char *q = p;
    if (value < 0) *q++ = '-';
    q = writeFixed(q, static_cast<uint64_t>(nearest), fraction);
    if (q != nullptr) return q;
    break;
  }
  return std::to_chars(p, p + kMaxNumberText, value).ptr;
}

char *writeDecimal(char *p, uint32_t value) {
  char buffer[20];
  char *const end = buffer + sizeof buffer;
  const char *first = digitsBefore(end, value);
  const size_t count = static_cast<size_t>(end - first);
  std::memcpy(p, first, count);
  return p + count;
}

}  // namespace objtext
