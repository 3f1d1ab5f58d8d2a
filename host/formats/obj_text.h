// The lines of OBJ text as the reader sees them: where lines end, what kind
// each is, and the numbers, indices and names on them. Internal to the OBJ reader.
#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace objtext {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

inline const char *skipBlanks(const char *p, const char *end) {
  while (p < end && isBlank(*p)) ++p;
  return p;
}

// One line of the text, without its end ("\n", "\r\n" or "\r").
struct Line {
  const char *begin;
  const char *end;
};

// The text between begin and end without blanks at either end.
std::string trimmed(const char *begin, const char *end);

// Reads one number after blanks at *p; it must be finite and end at a blank
// or at the end of the line. Correctly rounded, whatever the locale.
bool readNumber(const char **p, const char *lineEnd, double *value);

// Reads an optionally negative decimal integer that fits in an int.
inline bool readIndex(const char **p, const char *end, long long *value) {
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

// The three kinds of element a face refers to, and their names in errors.
enum Kind { kVertex, kTexcoord, kNormal };
extern const char *const kKindNames[3];
extern const char *const kKindPlurals[3];

// What a line is, by its keyword (past the line's leading blanks).
enum class LineKind {
  kNothing,
  kVertex,
  kTexcoord,
  kNormal,
  kFace,
  kUseMaterial,
  kLibrary,
  kGroup,
  kObject,
  kOther
};

// True when the line (past its leading blanks) starts with the keyword
// followed by a blank.
inline bool startsWith(const Line &line, const char *keyword, size_t length) {
  return static_cast<size_t>(line.end - line.begin) > length &&
         std::memcmp(line.begin, keyword, length) == 0 && isBlank(line.begin[length]);
}

inline LineKind classify(const Line &line) {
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

// The first c in [p, end), or end. Lines are short, so the first 64
// characters are looked at here, 16 at a time, before a call to memchr.
inline const char *find(const char *p, const char *end, char c) {
  if (p >= end) return end;
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi8(c);
  for (int chunk = 0; chunk < 4 && end - p >= 16; ++chunk, p += 16) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, wanted)));
    if (hits != 0) return p + __builtin_ctz(hits);
  }
#endif
  const void *found = std::memchr(p, c, static_cast<size_t>(end - p));
  return found != nullptr ? static_cast<const char *>(found) : end;
}

// The first '\n' or '#' in [p, end), or end: 16 characters at a time, as
// find does, so that looking for a comment costs a line no second pass.
inline const char *findLineEndOrHash(const char *p, const char *end) {
#ifdef __SSE2__
  const __m128i newline = _mm_set1_epi8('\n'), hash = _mm_set1_epi8('#');
  for (; end - p >= 16; p += 16) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const unsigned hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(text, newline), _mm_cmpeq_epi8(text, hash))));
    if (hits != 0) return p + __builtin_ctz(hits);
  }
#endif
  for (; p < end; ++p)
    if (*p == '\n' || *p == '#') return p;
  return end;
}

// Calls visit(line) for every line of the text, past its leading blanks and
// without a comment: a '#' that starts the line or follows a blank ends what
// the line holds ("f 1 2 3 # seam" is a face of three corners), while one
// inside a word ("Mat#1") is part of it. A line ends at "\n", "\r\n" or a
// lone "\r". Stops when visit returns false. The next "\r" is looked for
// once and again only when passed, so that a text without any is searched
// for it once, not line by line.
template <class Visit>
void forEachLine(const char *p, const char *end, Visit &&visit) {
  const char *cr = find(p, end, '\r');
  while (p < end) {
    const char *lineEnd = findLineEndOrHash(p, end);
    const char *contentEnd = nullptr;
    while (lineEnd < end && *lineEnd == '#') {
      if (contentEnd == nullptr && (lineEnd == p || isBlank(lineEnd[-1]))) contentEnd = lineEnd;
      lineEnd = contentEnd != nullptr ? find(lineEnd + 1, end, '\n')
                                      : findLineEndOrHash(lineEnd + 1, end);
    }
    if (cr < lineEnd) lineEnd = cr;
    if (contentEnd == nullptr || contentEnd > lineEnd) contentEnd = lineEnd;
    const char *begin = skipBlanks(p, contentEnd);
    if (!visit(Line{begin, contentEnd})) return;
    p = lineEnd;
    if (p == end) return;
    if (*p == '\r') {
      p += (p + 1 < end && p[1] == '\n') ? 2 : 1;
      cr = find(p, end, '\r');
    } else {
      ++p;
    }
  }
}

// The names a `usemtl`, `g` or `o` line sets.
std::string surfaceOf(const Line &line);
std::vector<std::string> groupsOf(const Line &line);
std::string objectOf(const Line &line);

}  // namespace objtext
