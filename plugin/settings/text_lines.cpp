// Line reading and word splitting for the preferences and preset files.
#include "settings/text_lines.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace edgewright {
namespace {

// The plug-in reads its files on one thread, so the stream's lock is not
// needed for each byte.
inline int nextByte(std::FILE *file) {
#ifdef _WIN32
  return _getc_nolock(file);
#else
  return getc_unlocked(file);
#endif
}

}  // namespace

long bytesLeftToRead(std::FILE *file) {
  const long position = std::ftell(file);
  return position < 0 || position >= kMaxInputBytes ? 0 : kMaxInputBytes - position;
}

LineRead readLine(std::FILE *file, char *line, long *offset) {
  int length = 0;
  long consumed = 0;
  bool cut = false;
  const long left = bytesLeftToRead(file);
  for (;;) {
    if (consumed >= left) {
      cut = consumed > 0;  // the bound ends the line, and the file
      break;
    }
    int c = nextByte(file);
    if (c == EOF) break;
    if (c == kEndMarker) {
      std::ungetc(c, file);
      break;
    }
    ++consumed;
    if (c == '\r') {
      const int next = nextByte(file);
      if (next == '\n') {
        c = '\n';
        ++consumed;
      } else if (next == EOF || next == kEndMarker) {
        // A carriage return that ends the file ends its last line and is
        // dropped as well: the line then reads the same once a rewrite puts
        // a newline after it.
        if (next == kEndMarker) std::ungetc(next, file);
        break;
      } else {
        std::ungetc(next, file);
      }
    }
    if (c == '\n') {
      if (!cut) line[length++] = '\n';
      break;
    }
    if (length < kMaxLineLength) {
      line[length++] = static_cast<char>(c);
    } else {
      cut = true;
    }
  }
  line[length] = '\0';
  if (offset != nullptr) *offset += consumed;
  if (consumed == 0) return LineRead::kEnd;
  return cut ? LineRead::kLongLine : LineRead::kLine;
}

bool firstWord(const char *text, const char *separators, TextWord *word) {
  const char *p = text;
  while (*p != '\0' && std::strchr(separators, *p) != nullptr) ++p;
  if (*p == '\0') return false;
  const char *start = p;
  while (*p != '\0' && std::strchr(separators, *p) == nullptr) ++p;
  word->start = start;
  word->length = static_cast<size_t>(p - start);
  word->rest = *p != '\0' ? p + 1 : p;
  return true;
}

bool wordIs(const TextWord &word, const char *key) {
  return std::strlen(key) == word.length && std::memcmp(word.start, key, word.length) == 0;
}

size_t lengthToNewline(const char *text) { return std::strcspn(text, "\n"); }

bool valueEndsBeforeCut(const char *value) {
  TextWord word;
  return firstWord(value, " ", &word) && word.start[word.length] == ' ';
}

bool readInt(const char *text, int *value, const char **end) {
  char *stop = nullptr;
  errno = 0;
  const long read = std::strtol(text, &stop, 10);
  if (stop == text || errno == ERANGE || read < INT_MIN || read > INT_MAX) return false;
  *value = static_cast<int>(read);
  if (end != nullptr) *end = stop;
  return true;
}

bool readDouble(const char *text, double *value) {
  double read = 0.0;
  if (std::sscanf(text, "%lG", &read) != 1 || !std::isfinite(read)) return false;
  *value = read;
  return true;
}

bool fitsField(const char *text, int size) {
  const size_t length = strnlen(text, static_cast<size_t>(size));
  if (length >= static_cast<size_t>(size)) return false;
  return std::memchr(text, '\n', length) == nullptr && std::memchr(text, '\r', length) == nullptr;
}

}  // namespace edgewright
