// Parsing and resolving the selection patterns of the edgewright program.
#include "cli/selection_pattern.h"

#include <algorithm>
#include <cassert>

namespace ewcli {

using ewhost::formats::ObjFace;
using ewhost::formats::ObjMesh;

namespace {

// The ceiling of a face or vertex number; nothing the host can hold is
// bigger, and it keeps the arithmetic far from overflow.
constexpr long long kMaxNumber = 1LL << 40;

// Strips spaces and tabs at both ends: " 7 " has begin and end at 1 and gives "7". Text with
// nothing else gives an empty string, which parseNumber() refuses.
std::string trimmedSpaces(const std::string &text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  const size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// Reads the digits by hand, so a sign, a letter or a space inside, as in "1 4", fails. *value is
// set only on success.
bool parseNumber(const std::string &text, long long *value) {
  const std::string digits = trimmedSpaces(text);
  if (digits.empty()) return false;
  long long number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
    // Tested after each digit, so the next step works on at most 2^40 and stays near 1.1e13, well
    // within a long long.
    if (number > kMaxNumber) return false;
  }
  // Numbers are 1-based, and markNumbers() subtracts 1 to get an index, so a 0 must not get
  // through.
  if (number == 0) return false;
  *value = number;
  return true;
}

// Parses "1,4,7-9" into ranges.
bool parseNumbers(const std::string &text, const char *what, std::vector<NumberRange> *ranges,
                  std::string *error) {
  size_t start = 0;
  // Each turn takes the text up to the next comma: "1,4,7-9" gives the ranges 1-1, 4-4 and 7-9. A
  // trailing comma leaves an empty last item, which is refused like any other empty item.
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    NumberRange range;
    // Only the first dash splits the item. "1-2-3" leaves "2-3" and "-3" leaves an empty first
    // number, and parseNumber() refuses both.
    const size_t dash = item.find('-');
    const bool good = dash == std::string::npos
                          ? parseNumber(item, &range.first)
                          : parseNumber(item.substr(0, dash), &range.first) &&
                                parseNumber(item.substr(dash + 1), &range.last);
    if (!good) {
      *error = std::string("bad ") + what + " number or range '" + trimmedSpaces(item) +
               "': expected 1-based numbers such as 1,4,7-9";
      return false;
    }
    // A single number becomes a range of length one, so markNumbers() has just one case to handle.
    if (dash == std::string::npos) range.last = range.first;
    // Equal ends such as 4-4 are allowed. markNumbers() relies on first not being above last.
    if (range.last < range.first) {
      *error = std::string("the ") + what + " range '" + trimmedSpaces(item) + "' runs backwards";
      return false;
    }
    ranges->push_back(range);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Handles "KEY:NAME"; true when text starts with the key (result in *ok).
bool parseNamed(const std::string &text, const char *key, SelectionPattern::Kind kind,
                SelectionPattern *pattern, std::string *error, bool *ok) {
  const std::string prefix = std::string(key) + ":";
  // The return value says only that the key matched; whether the name is good goes into *ok. A
  // match with an empty name thus still ends the caller's search, with its own error.
  if (text.compare(0, prefix.size(), prefix) != 0) return false;
  pattern->kind = kind;
  // The rest is taken as it is, spaces and colons included: "group:a:b" looks for the name "a:b".
  pattern->name = text.substr(prefix.size());
  *ok = !pattern->name.empty();
  if (!*ok) *error = "'" + prefix + "' needs a name";
  return true;
}

// Looks only at which characters occur. Text such as "1,,4" passes here, so that parseNumbers()
// can refuse it with a message about the bad item.
bool isNumberText(const std::string &text) {
  return !text.empty() && text.find_first_not_of("0123456789,- \t") == std::string::npos;
}

// Marks the numbers of the ranges; false when one is beyond count.
bool markNumbers(const std::vector<NumberRange> &ranges, size_t count, const char *what,
                 const char *whatPlural, std::vector<char> *selected, std::string *error) {
  for (const NumberRange &range : ranges) {
    // Testing last is enough, since first is never above it in a parsed range.
    if (range.last > static_cast<long long>(count)) {
      // Names the first number that does not exist: with 6 faces, 4-9 reports 7 and 8-9 reports 8.
      const long long beyond = std::max(range.first, static_cast<long long>(count) + 1);
      *error = std::string(what) + " " + std::to_string(beyond) +
               " is out of range: the mesh has " + std::to_string(count) + " " +
               (count == 1 ? what : whatPlural);
      return false;
    }
    // Turns the 1-based inclusive range into 0-based iterators with an open end: 7-9 sets the
    // flags 6, 7 and 8. Ranges that overlap set the same flags again.
    std::fill(selected->begin() + (range.first - 1), selected->begin() + range.last, 1);
  }
  return true;
}

}  // namespace

bool parsePolygonPattern(const std::string &text, SelectionPattern *pattern, std::string *error) {
  *pattern = SelectionPattern{};
  bool ok = false;
  if (text == "all") {
    pattern->kind = SelectionPattern::Kind::kAll;
    return true;
  }
  if (text == "none") {
    pattern->kind = SelectionPattern::Kind::kNone;
    return true;
  }
  // The first key that matches stops the chain, and ok then holds the result. If none matches, the
  // text goes on to the number test.
  if (parseNamed(text, "surface", SelectionPattern::Kind::kSurface, pattern, error, &ok) ||
      parseNamed(text, "group", SelectionPattern::Kind::kGroup, pattern, error, &ok) ||
      parseNamed(text, "object", SelectionPattern::Kind::kObject, pattern, error, &ok))
    return ok;
  if (isNumberText(text)) {
    pattern->kind = SelectionPattern::Kind::kNumbers;
    return parseNumbers(text, "face", &pattern->ranges, error);
  }
  *error = "bad polygon selection '" + text +
           "': expected all, none, surface:NAME, group:NAME, object:NAME or face numbers";
  return false;
}

bool parsePointPattern(const std::string &text, SelectionPattern *pattern, std::string *error) {
  *pattern = SelectionPattern{};
  if (text == "all") {
    pattern->kind = SelectionPattern::Kind::kAll;
    return true;
  }
  if (text == "none") {
    pattern->kind = SelectionPattern::Kind::kNone;
    return true;
  }
  if (text == "polygons") {
    // Stores only the kind; the points are found in selectPoints(), once the polygon flags are
    // known.
    pattern->kind = SelectionPattern::Kind::kPolygonPoints;
    return true;
  }
  if (isNumberText(text)) {
    pattern->kind = SelectionPattern::Kind::kNumbers;
    return parseNumbers(text, "vertex", &pattern->ranges, error);
  }
  *error = "bad point selection '" + text + "': expected none, all, polygons or vertex numbers";
  return false;
}

bool selectPolygons(const SelectionPattern &pattern, const ObjMesh &mesh,
                    std::vector<char> *selected, std::string *error) {
  const size_t count = mesh.faces.size();
  // Sizes and clears the flags, so nothing the vector held before counts.
  selected->assign(count, 0);
  using Kind = SelectionPattern::Kind;
  switch (pattern.kind) {
    case Kind::kAll:
      selected->assign(count, 1);
      return true;
    case Kind::kNone:
      return true;
    case Kind::kNumbers:
      return markNumbers(pattern.ranges, count, "face", "faces", selected, error);
    case Kind::kSurface:
    case Kind::kGroup:
    case Kind::kObject:
      // The three named kinds share the code after the switch.
      break;
    case Kind::kPolygonPoints:
      // parsePolygonPattern() does not produce this kind. With asserts off, no polygon is
      // selected.
      assert(false && "not a polygon pattern");
      return true;
  }

  // Which table entries carry the name, then which faces use those entries.
  const char *what = "surface";
  std::vector<char> matches;
  // matches runs parallel to the name table, so names are compared once per entry and not once per
  // face. With surfaces "a" and "b" and the name "b" it holds 0 and 1, and the faces whose surface
  // is 1 are selected.
  if (pattern.kind == Kind::kSurface) {
    for (const std::string &name : mesh.surfaceNames) matches.push_back(name == pattern.name);
  } else if (pattern.kind == Kind::kGroup) {
    what = "group";
    // A face points to one set of group names, and the set matches when the wanted name is among
    // them.
    for (const std::vector<std::string> &set : mesh.groupSets)
      matches.push_back(std::find(set.begin(), set.end(), pattern.name) != set.end());
  } else {
    what = "object";
    for (const std::string &name : mesh.objectNames) matches.push_back(name == pattern.name);
  }
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    const ObjFace &face = mesh.faces[i];
    const int entry = pattern.kind == Kind::kSurface ? face.surface
                      : pattern.kind == Kind::kGroup ? face.groupSet
                                                     : face.object;
    // A negative entry means the face has none of this kind; it must be tested before it is used
    // as an index.
    if (entry >= 0 && matches[entry]) (*selected)[i] = 1, any = true;
  }
  // Faces decide, not the table: a name that is listed but used by no face is an error as well.
  if (!any) {
    *error = std::string("no face has the ") + what + " '" + pattern.name + "'";
    return false;
  }
  return true;
}

bool selectPoints(const SelectionPattern &pattern, const ObjMesh &mesh,
                  const std::vector<char> &polygonsSelected, std::vector<char> *selected,
                  std::string *error) {
  const size_t count = mesh.positions.size();
  selected->assign(count, 0);
  using Kind = SelectionPattern::Kind;
  switch (pattern.kind) {
    case Kind::kAll:
      selected->assign(count, 1);
      return true;
    case Kind::kNone:
      return true;
    case Kind::kNumbers:
      return markNumbers(pattern.ranges, count, "vertex", "vertices", selected, error);
    case Kind::kPolygonPoints:
      // The flags must come from selectPolygons() on the same mesh, so the polygon pattern has to
      // be resolved first.
      assert(polygonsSelected.size() == mesh.faces.size());
      // A vertex shared by several selected faces is simply set again. With no face selected, no
      // point is, and that is not an error.
      for (size_t i = 0; i < mesh.faces.size(); ++i)
        if (polygonsSelected[i])
          for (int vertex : mesh.vertices(mesh.faces[i])) (*selected)[vertex] = 1;
      return true;
    case Kind::kSurface:
    case Kind::kGroup:
    case Kind::kObject:
      // parsePointPattern() does not produce these kinds; with asserts off, no point is selected.
      assert(false && "not a point pattern");
      return true;
  }
  return true;
}

}  // namespace ewcli
