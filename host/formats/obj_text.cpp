// The lines of OBJ text: keywords, correctly rounded numbers, indices and names.
#include "obj_text.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "obj_mesh.h"

namespace objtext {

const char *const kKindNames[3] = {"vertex", "texture coordinate", "normal"};
const char *const kKindPlurals[3] = {"vertices", "texture coordinates", "normals"};

namespace {

// True when the line (past its leading blanks) starts with the keyword
// followed by a blank.
bool startsWith(const Line &line, const char *keyword, size_t length) {
  return static_cast<size_t>(line.end - line.begin) > length &&
         std::memcmp(line.begin, keyword, length) == 0 && isBlank(line.begin[length]);
}

}  // namespace

std::string trimmed(const char *begin, const char *end) {
  begin = skipBlanks(begin, end);
  while (end > begin && isBlank(end[-1])) --end;
  return std::string(begin, end);
}

// Reads one number after blanks at *p; it must be finite and end at a blank
// or at the end of the line. from_chars rounds correctly, as strtod does, and
// unlike strtod does not depend on the locale's decimal point.
bool readNumber(const char **p, const char *lineEnd, double *value) {
  const char *begin = skipBlanks(*p, lineEnd);
  if (begin < lineEnd && *begin == '+' && (begin + 1 == lineEnd || begin[1] != '-'))
    ++begin;  // from_chars takes no plus sign
  // from_chars stops where the number ends; it must end the token.
  std::from_chars_result parsed = std::from_chars(begin, lineEnd, *value);
  const char *end = parsed.ptr;
  if (parsed.ec == std::errc::invalid_argument || (end < lineEnd && !isBlank(*end))) return false;
  if (parsed.ec == std::errc::result_out_of_range) {
    // from_chars gives no value for a number that underflows to zero; strtod
    // in the C locale does (and overflows to infinity, refused below).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string token(begin, end);
    *value = strtod_l(token.c_str(), nullptr, cLocale);
    parsed.ec = std::errc();
  }
  if (parsed.ec != std::errc() || !std::isfinite(*value)) return false;
  *p = end;
  return true;
}

// Reads an optionally negative decimal integer that fits in an int.
bool readIndex(const char **p, const char *end, long long *value) {
  const char *q = *p;
  const bool negative = q < end && *q == '-';
  if (negative) ++q;
  if (q == end || *q < '0' || *q > '9') return false;
  long long number = 0;
  for (; q < end && *q >= '0' && *q <= '9'; ++q) {
    number = number * 10 + (*q - '0');
    if (number > INT_MAX) return false;
  }
  *value = negative ? -number : number;
  *p = q;
  return true;
}

LineKind classify(const Line &line) {
  if (line.begin == line.end || *line.begin == '#') return LineKind::kNothing;
  const char first = *line.begin;
  if (first == 'v') {
    if (startsWith(line, "v", 1)) return LineKind::kVertex;
    if (startsWith(line, "vt", 2)) return LineKind::kTexcoord;
    if (startsWith(line, "vn", 2)) return LineKind::kNormal;
  } else if (first == 'f') {
    if (startsWith(line, "f", 1)) return LineKind::kFace;
  } else if (startsWith(line, "usemtl", 6)) {
    return LineKind::kUseMaterial;
  } else if (startsWith(line, "mtllib", 6)) {
    return LineKind::kLibrary;
  } else if (first == 'g' && (line.end - line.begin == 1 || isBlank(line.begin[1]))) {
    return LineKind::kGroup;
  } else if (startsWith(line, "o", 1)) {
    return LineKind::kObject;
  }
  return LineKind::kOther;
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
