// The lines of OBJ text: keywords, correctly rounded numbers, indices and names.
#include "host/formats/obj_text.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "host/formats/obj_mesh.h"

using ewhost::formats::kDefaultSurfaceName;

namespace objtext {

const char *const kKindNames[3] = {"vertex", "texture coordinate", "normal"};
const char *const kKindPlurals[3] = {"vertices", "texture coordinates", "normals"};

std::string trimmed(const char *begin, const char *end) {
  begin = skipBlanks(begin, end);
  while (end > begin && isBlank(end[-1])) --end;
  return std::string(begin, end);
}

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common plain form [-]digits[.digits] of at most 15 significant digits:
// its digits w and the count k after the point are exact doubles, so the one
// correctly rounded division w / 10^k is the correctly rounded value. False
// (nothing read) for any other form, which from_chars then reads.
bool readPlainNumber(const char *begin, const char *lineEnd, const char **end, double *value) {
  const char *q = begin;
  const bool negative = q < lineEnd && *q == '-';
  if (negative) ++q;
  uint64_t digits = 0;
  int count = 0;
  const char *first = q;
  for (; q < lineEnd && *q >= '0' && *q <= '9'; ++q, ++count)
    digits = digits * 10 + static_cast<uint64_t>(*q - '0');
  if (q == first) return false;
  int fraction = 0;
  if (q < lineEnd && *q == '.') {
    const char *point = ++q;
    for (; q < lineEnd && *q >= '0' && *q <= '9'; ++q, ++count)
      digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    fraction = static_cast<int>(q - point);
    if (fraction == 0) return false;
  }
  // Leading zeros count too, which only makes the form rarer.
  if (count > 15 || (q < lineEnd && !isBlank(*q))) return false;
  const double magnitude = static_cast<double>(digits) / kExactPowers[fraction];
  *value = negative ? -magnitude : magnitude;
  *end = q;
  return true;
}

}  // namespace

// Reads one number after blanks at *p; it must be finite and end at a blank
// or at the end of the line. from_chars rounds correctly, as strtod does, and
// unlike strtod does not depend on the locale's decimal point.
bool readNumber(const char **p, const char *lineEnd, double *value) {
  const char *begin = skipBlanks(*p, lineEnd);
  if (begin < lineEnd && *begin == '+' && (begin + 1 == lineEnd || begin[1] != '-'))
    ++begin;  // from_chars takes no plus sign
  if (readPlainNumber(begin, lineEnd, p, value)) return true;
  // from_chars stops where the number ends; it must end the token.
  std::from_chars_result parsed = std::from_chars(begin, lineEnd, *value);
  const char *end = parsed.ptr;
  if (parsed.ec == std::errc::invalid_argument || (end < lineEnd && !isBlank(*end))) return false;
  if (parsed.ec == std::errc::result_out_of_range) {
    // from_chars gives no value for a number that underflows to zero; strtod
    // in the C locale does (and overflows to infinity, refused below).
    const std::string token(begin, end);
#ifdef _WIN32
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    *value = _strtod_l(token.c_str(), nullptr, cLocale);
#else
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    *value = strtod_l(token.c_str(), nullptr, cLocale);
#endif
    parsed.ec = std::errc();
  }
  if (parsed.ec != std::errc() || !std::isfinite(*value)) return false;
  *p = end;
  return true;
}

std::string surfaceOf(const Line &line) {
  std::string name = trimmed(line.begin + 6, line.end);
  return name.empty() ? std::string(kDefaultSurfaceName) : name;
}

// "g" alone or with blanks ends all groups; otherwise the names split at blanks.
std::vector<std::string> groupsOf(const Line &line) {
  std::vector<std::string> groups;
  const char *p = line.begin + 1;
  while ((p = skipBlanks(p, line.end)) < line.end) {
    const char *name = p;
    while (p < line.end && !isBlank(*p)) ++p;
    groups.emplace_back(name, p);
  }
  return groups;
}

std::string objectOf(const Line &line) { return trimmed(line.begin + 1, line.end); }

}  // namespace objtext
