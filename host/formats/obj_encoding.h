// Turning the bytes of an OBJ file as exporters write them into the text the
// line reader takes: UTF-16 converted to UTF-8, continued lines joined.
#pragma once

#include <string>

namespace objtext {

// What prepareText made of a text.
enum class Prepared {
  kAsIs,       // the text can be read as it is; *storage is untouched
  kRewritten,  // *storage holds the text to read instead
  kRefused,    // *error says why it cannot be read
};

// A text that starts with a UTF-16 byte-order mark (either byte order) is
// converted to UTF-8; one that is not whole UTF-16 (an odd byte count, a
// lone surrogate) is refused. A line whose last character is a backslash
// continues on the next line: the backslash and the line end become blanks,
// and the line ends that were taken out follow the joined line's own end as
// empty lines, so that every later line keeps its number. *converted tells
// whether the text was UTF-16.
Prepared prepareText(const char *begin, const char *end, std::string *storage, bool *converted,
                     std::string *error);

}  // namespace objtext
