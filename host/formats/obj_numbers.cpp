// The shortest exact text of a double: values with few decimals, the common
// kind in a model, are written from their digits directly; the rest by
// std::to_chars.
#include "host/formats/obj_numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace objtext {

namespace {

// Powers of ten that a double holds exactly.
constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kMaxFraction = 9;

// Below this, a value times a power of ten that stays below it has an ulp
// under a tenth of a unit (2^52 / 10 is about 4.5e14): the integer nearest
// to the product is then found exactly, and at most one decimal with that
// many fraction digits reads back as the value.
constexpr double kScaledLimit = 4e14;

// 10^n for n from 1, and 0 in place of 1 so that 0 has one digit.
constexpr uint64_t kDigitLimits[] = {0,
                                     10ull,
                                     100ull,
                                     1000ull,
                                     10000ull,
                                     100000ull,
                                     1000000ull,
                                     10000000ull,
                                     100000000ull,
                                     1000000000ull,
                                     10000000000ull,
                                     100000000000ull,
                                     1000000000000ull,
                                     10000000000000ull,
                                     100000000000000ull,
                                     1000000000000000ull,
                                     10000000000000000ull,
                                     100000000000000000ull,
                                     1000000000000000000ull,
                                     10000000000000000000ull};

// How many decimal digits value has: log10 from the bit length (bits times
// 1233 / 4096 is bits times log10(2), rounded down), one less where value is
// below the power of ten it guessed.
int digitCount(uint64_t value) {
  const int bits = 64 - __builtin_clzll(value | 1);
  const int guess = (bits * 1233) >> 12;
  return guess + 1 - (value < kDigitLimits[guess] ? 1 : 0);
}

// Writes the last `count` decimal digits of value at p, zeros in front where
// it has fewer; returns their end. Written in pairs from the end.
char *writeDigits(char *p, uint64_t value, int count) {
  char *q = p + count;
  for (; q - p >= 2; value /= 100) {
    q -= 2;
    detail::writePair(q, static_cast<uint32_t>(value % 100));
  }
  if (q > p) *--q = static_cast<char>('0' + value % 10);
  return p + count;
}

// The fixed text of digits * 10^-fraction, digits ending in no zero when
// fraction > 0, at p; or null when the scientific form would be shorter
// (and std::to_chars would choose it). whole is the value's integer part.
char *writeFixed(char *p, uint64_t digits, int fraction, uint64_t whole) {
  if (fraction == 0) {
    // An integer: all its digits against "d.ddde+XX" (or "de+XX"), which
    // only wins for five trailing zeros or more.
    const int count = digitCount(digits);
    if (digits % 100000 == 0) {
      int zeros = 0;
      for (uint64_t rest = digits; rest % 10 == 0; rest /= 10) ++zeros;
      const int significant = count - zeros;
      if (count > significant + (significant > 1 ? 1 : 0) + 4) return nullptr;
    }
    return writeDigits(p, digits, count);
  }
  const uint64_t fractionDigits = digits - whole * static_cast<uint64_t>(kPowers[fraction]);
  if (whole > 0) {
    // Digits on both sides of the point: always shorter than scientific.
    p = writeDigits(p, whole, digitCount(whole));
    *p++ = '.';
    return writeDigits(p, fractionDigits, fraction);
  }
  // "0.00ddd" against "d.dde-XX".
  const int count = digitCount(digits);
  if (2 + fraction > count + (count > 1 ? 1 : 0) + 4) return nullptr;
  *p++ = '0';
  *p++ = '.';
  return writeDigits(p, fractionDigits, fraction);
}

}  // namespace

char *writeShortest(char *p, double value) {
  if (value == 0) {
    if (std::signbit(value)) *p++ = '-';
    *p++ = '0';
    return p;
  }
  const double magnitude = std::fabs(value);
  if (!(magnitude < kScaledLimit)) return std::to_chars(p, p + kMaxNumberText, value).ptr;
  if (value < 0) *p++ = '-';
  const uint64_t whole = static_cast<uint64_t>(magnitude);
  char *end = nullptr;
  if (static_cast<double>(whole) == magnitude) {
    end = writeFixed(p, whole, 0, whole);
  } else {
    // The fewest fraction digits whose decimal reads back as the value: as
    // the division is correctly rounded, digits / 10^k == magnitude says
    // that the decimal does. No decimal with fewer digits does, so it is
    // the shortest.
    for (int fraction = 1; fraction <= kMaxFraction; ++fraction) {
      const double scaled = magnitude * kPowers[fraction];
      if (!(scaled < kScaledLimit)) break;
      // scaled + 0.5 is exact below the limit, so this is the nearest
      // integer (a tie either way, as no decimal is that far from the value).
      const uint64_t digits = static_cast<uint64_t>(scaled + 0.5);
      if (static_cast<double>(digits) / kPowers[fraction] != magnitude) continue;
      end = writeFixed(p, digits, fraction, whole);
      break;
    }
  }
  if (end != nullptr) return end;
  if (value < 0) --p;
  return std::to_chars(p, p + kMaxNumberText, value).ptr;
}

}  // namespace objtext
