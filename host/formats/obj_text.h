// The lines of OBJ text as the reader sees them: where lines end, what kind
// each is, and the numbers, indices and names on them. Internal to the OBJ reader.
#pragma once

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
bool readIndex(const char **p, const char *end, long long *value);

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
LineKind classify(const Line &line);

// Calls visit(line) for every line of the text, past its leading blanks. A
// line ends at "\n", "\r\n" or a lone "\r". Stops when visit returns false.
template <class Visit>
void forEachLine(const char *p, const char *end, Visit &&visit) {
  while (p < end) {
    const void *newline = std::memchr(p, '\n', static_cast<size_t>(end - p));
    const char *lineEnd = newline != nullptr ? static_cast<const char *>(newline) : end;
    const void *cr = std::memchr(p, '\r', static_cast<size_t>(lineEnd - p));
    if (cr != nullptr) lineEnd = static_cast<const char *>(cr);
    if (!visit(Line{skipBlanks(p, lineEnd), lineEnd})) return;
    p = lineEnd;
    if (p < end) p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
  }
}

// The names a `usemtl`, `g` or `o` line sets.
std::string surfaceOf(const Line &line);
std::vector<std::string> groupsOf(const Line &line);
std::string objectOf(const Line &line);

}  // namespace objtext
