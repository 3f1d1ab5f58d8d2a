// UTF-16 OBJ text to UTF-8, and lines continued with a backslash joined.
#include "host/formats/obj_encoding.h"

#include <cstdint>
#include <cstring>

namespace objtext {

namespace {

// Appends one code point as one to four bytes: 0x20AC takes the three-byte branch and becomes E2
// 82 AC. Surrogates are not tested for here; utf16ToUtf8 has to sort them out first.
void appendUtf8(uint32_t code, std::string *out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The UTF-16 text after its byte-order mark as UTF-8; false with the place of
// the first unit that is not part of a character.
bool utf16ToUtf8(const unsigned char *p, const unsigned char *end, bool bigEndian, std::string *out,
                 std::string *error) {
  const size_t bytes = static_cast<size_t>(end - p);
  // The loop below reads two bytes at a time, so an odd count would make the last read run past
  // end.
  if (bytes % 2 != 0) {
    *error = "it holds an odd number of bytes";
    return false;
  }
  out->clear();
  // One byte per unit is exact for plain ASCII; other text makes the string grow.
  out->reserve(bytes / 2);
  const auto unitAt = [bigEndian](const unsigned char *q) {
    return bigEndian ? static_cast<uint32_t>(q[0] << 8 | q[1])
                     : static_cast<uint32_t>(q[1] << 8 | q[0]);
  };
  for (const unsigned char *q = p; q < end; q += 2) {
    uint32_t code = unitAt(q);
    // A high surrogate needs a second unit, and the length test keeps unitAt(q + 2) inside the
    // text.
    if (code >= 0xD800 && code < 0xDC00 && end - q >= 4) {
      const uint32_t low = unitAt(q + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        // Skips the low half; the loop's own step skips the high one.
        q += 2;
        appendUtf8(code, out);
        continue;
      }
    }
    // Reached by a high half without its partner and by a low half on its own. The reported place
    // adds 2 for the byte-order mark, so it counts from the start of the file.
    if (code >= 0xD800 && code < 0xE000) {
      *error = "it holds a lone surrogate at byte " + std::to_string(q - p + 2);
      return false;
    }
    appendUtf8(code, out);
  }
  return true;
}

// Whether a backslash ends some line of the text.
bool hasContinuation(const char *p, const char *end) {
  while (p < end) {
    const void *found = std::memchr(p, '\\', static_cast<size_t>(end - p));
    if (found == nullptr) return false;
    const char *slash = static_cast<const char *>(found);
    // A backslash that is the very last byte has no line end after it and does not count as a
    // continuation.
    if (slash + 1 < end && (slash[1] == '\n' || slash[1] == '\r')) return true;
    p = slash + 1;
  }
  return false;
}

// The text with every continued line joined to the next one (see prepareText).
std::string joinContinuations(const char *p, const char *end) {
  std::string out;
  out.reserve(static_cast<size_t>(end - p) + 16);
  size_t takenOut = 0;  // line ends joined into the current line
  while (p < end) {
    const char c = *p;
    if (c == '\\' && p + 1 < end && (p[1] == '\n' || p[1] == '\r')) {
      // A CR LF pair is one line end, so three bytes go, otherwise two. As many blanks replace
      // them, which keeps the words on either side apart.
      const size_t length = p[1] == '\r' && p + 2 < end && p[2] == '\n' ? 3 : 2;
      out.append(length, ' ');
      p += length;
      ++takenOut;
      continue;
    }
    out.push_back(c);
    ++p;
    // A CR with an LF behind it does not end the line yet; otherwise the owed line ends would land
    // between the two.
    const bool lineEnds = c == '\n' || (c == '\r' && (p == end || *p != '\n'));
    if (lineEnds && takenOut > 0) {
      out.append(takenOut, '\n');
      takenOut = 0;
    }
  }
  return out;
}

}  // namespace

Prepared prepareText(const char *begin, const char *end, std::string *storage, bool *converted,
                     std::string *error) {
  *converted = false;
  const auto *bytes = reinterpret_cast<const unsigned char *>(begin);
  // The length is tested first, so a text shorter than two bytes is never read here.
  const bool littleMark = end - begin >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  const bool bigMark = end - begin >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
  if (littleMark || bigMark) {
    std::string why;
    std::string utf8;
    // The conversion goes to a local string, so a refusal leaves *storage as it was and *converted
    // false.
    if (!utf16ToUtf8(bytes + 2, reinterpret_cast<const unsigned char *>(end), bigMark, &utf8,
                     &why)) {
      *error = std::string("the file starts as UTF-16 (") +
               (bigMark ? "big-endian" : "little-endian") + ") but is not whole UTF-16: " + why +
               "; save it as UTF-8, or convert it with iconv -f UTF-16 -t UTF-8";
      return Prepared::kRefused;
    }
    *converted = true;
    *storage = hasContinuation(utf8.data(), utf8.data() + utf8.size())
                   ? joinContinuations(utf8.data(), utf8.data() + utf8.size())
                   : std::move(utf8);
    return Prepared::kRewritten;
  }
  // The scan comes first so that a text without continued lines is read in place, with no copy
  // made.
  if (!hasContinuation(begin, end)) return Prepared::kAsIs;
  *storage = joinContinuations(begin, end);
  return Prepared::kRewritten;
}

}  // namespace objtext
