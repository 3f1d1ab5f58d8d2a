// Reading OBJ files from text held in memory: coordinates correctly rounded
// with from_chars, faces on shared corner arrays, names of materials kept
// whether or not a library defines them, line numbers for every error. A
// large text is read in parts on several threads: a first pass counts what
// each part holds, so that every part writes its elements straight into
// their place, and the names in force where each part starts.
#include "obj_reader.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

const char *skipBlanks(const char *p, const char *end) {
  while (p < end && isBlank(*p)) ++p;
  return p;
}

// One line of the text, without its end ("\n", "\r\n" or "\r").
struct Line {
  const char *begin;
  const char *end;
};

// True when the line (past its leading blanks) starts with the keyword
// followed by a blank.
bool startsWith(const Line &line, const char *keyword, size_t length) {
  return static_cast<size_t>(line.end - line.begin) > length &&
         std::memcmp(line.begin, keyword, length) == 0 && isBlank(line.begin[length]);
}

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

// The three kinds of element a face refers to.
enum Kind { kVertex, kTexcoord, kNormal };
const char *const kKindNames[] = {"vertex", "texture coordinate", "normal"};
const char *const kKindPlurals[] = {"vertices", "texture coordinates", "normals"};

// A positive index beyond the elements read so far; checked at the end.
struct ForwardReference {
  int line;
  Kind kind;
  long long raw;
};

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

// What a part of the text holds, counted the way the parser reads it.
struct PartCount {
  int lines = 0;
  size_t elements[3] = {0, 0, 0};  // v, vt, vn lines
  size_t faces = 0;
  size_t corners = 0;
  // The last line of each kind that sets a name, or none.
  const char *lastUseMaterial = nullptr;
  const char *lastGroup = nullptr;
  const char *lastObject = nullptr;
  const char *lastEnd[3] = {nullptr, nullptr, nullptr};
};

PartCount countPart(const char *begin, const char *end) {
  PartCount count;
  forEachLine(begin, end, [&](const Line &line) {
    ++count.lines;
    switch (classify(line)) {
      case LineKind::kVertex:
        ++count.elements[kVertex];
        break;
      case LineKind::kTexcoord:
        ++count.elements[kTexcoord];
        break;
      case LineKind::kNormal:
        ++count.elements[kNormal];
        break;
      case LineKind::kFace: {
        size_t tokens = 0;
        for (const char *p = skipBlanks(line.begin + 1, line.end); p < line.end;) {
          ++tokens;
          while (p < line.end && !isBlank(*p)) ++p;
          p = skipBlanks(p, line.end);
        }
        count.faces += tokens > 0 ? 1 : 0;
        count.corners += tokens;
        break;
      }
      case LineKind::kUseMaterial:
        count.lastUseMaterial = line.begin;
        count.lastEnd[0] = line.end;
        break;
      case LineKind::kGroup:
        count.lastGroup = line.begin;
        count.lastEnd[1] = line.end;
        break;
      case LineKind::kObject:
        count.lastObject = line.begin;
        count.lastEnd[2] = line.end;
        break;
      default:
        break;
    }
    return true;
  });
  return count;
}

// Where a part starts: its place in the mesh's arrays and the names in force.
struct PartStart {
  int lineNumber = 0;  // of the line before its first
  size_t elements[3] = {0, 0, 0};
  size_t faces = 0;
  size_t corners = 0;
  std::string surface = kDefaultSurfaceName;
  std::vector<std::string> groups;
  std::string object;
};

// Reads one part of the text into its place in the mesh. Faces get indices
// into the part's own name tables, which the merge maps to the mesh's.
class PartParser {
 public:
  PartParser(const std::string &sourceName, ObjMesh *mesh, const PartStart &start)
      : sourceName_(sourceName),
        mesh_(*mesh),
        lineNumber_(start.lineNumber),
        nextFace_(start.faces),
        nextCorner_(start.corners),
        surface_(start.surface),
        groups_(start.groups),
        groupsChanged_(!start.groups.empty()),
        object_(start.object),
        objectChanged_(!start.object.empty()) {
    for (int kind = 0; kind < 3; ++kind) counts_[kind] = start.elements[kind];
    firstCorner_ = start.corners;
  }

  // False with error() set at the part's first error.
  bool parse(const char *begin, const char *end);
  const std::string &error() const { return error_; }

  // What the merge needs.
  std::vector<std::string> libraries;
  std::vector<std::string> surfaceNames;                // the part's tables
  std::vector<std::vector<std::string>> groupSets{{}};  // [0]: no group
  std::vector<std::string> objectNames;
  std::vector<int> cornerTexcoords, cornerNormals;  // empty, or one per corner of the part
  std::vector<ForwardReference> forward;
  std::vector<std::pair<std::string, int>> skipped;  // by keyword, in order of first sight
  size_t extraValues[3] = {0, 0, 0};                 // lines with more than three values
  std::string firstObject;                           // the first object named in the part
  size_t faceCount() const { return nextFace_ - firstFace(); }
  size_t firstFace() const { return nextFace_ - facesRead_; }

 private:
  bool fail(const std::string &what) {
    error_ = sourceName_ + ":" + std::to_string(lineNumber_) + ": " + what;
    return false;
  }
  bool parseLine(const Line &line);
  bool readVertex(const Line &line);
  bool readTexcoord(const Line &line);
  bool readNormal(const Line &line);
  bool readFace(const Line &line);
  bool resolve(Kind kind, long long raw, int *index);
  void noteSkipped(const Line &line);

  const std::string &sourceName_;
  ObjMesh &mesh_;
  std::string error_;
  int lineNumber_;
  size_t counts_[3] = {0, 0, 0};  // elements read so far in the whole text
  size_t nextFace_;
  size_t facesRead_ = 0;
  size_t firstCorner_;
  size_t nextCorner_;
  // Corner indices of the face being read.
  std::vector<int> vertices_, texcoords_, normals_;

  // The names in force, and their index in the part's tables once a face has
  // used them (-1 and the changed flags: not looked up since they changed).
  std::string surface_;
  int surfaceIndex_ = -1;
  std::unordered_map<std::string, int> surfaceIndices_;
  std::vector<std::string> groups_;
  int groupSetIndex_ = 0;
  bool groupsChanged_;
  std::map<std::vector<std::string>, int> groupSetIndices_;
  std::string object_;
  int objectIndex_ = -1;
  bool objectChanged_;
  std::unordered_map<std::string, int> objectIndices_;
};

int indexOfName(const std::string &name, std::unordered_map<std::string, int> *indices,
                std::vector<std::string> *table) {
  auto found = indices->emplace(name, static_cast<int>(table->size()));
  if (found.second) table->push_back(name);
  return found.first->second;
}

int indexOfGroups(const std::vector<std::string> &groups,
                  std::map<std::vector<std::string>, int> *indices,
                  std::vector<std::vector<std::string>> *table) {
  if (groups.empty()) return 0;
  auto found = indices->emplace(groups, static_cast<int>(table->size()));
  if (found.second) table->push_back(groups);
  return found.first->second;
}

bool PartParser::readVertex(const Line &line) {
  const char *p = line.begin + 2;
  ObjPosition &position = mesh_.positions[counts_[kVertex]];
  for (double &coordinate : position) {
    if (!readNumber(&p, line.end, &coordinate))
      return fail("malformed vertex: expected three finite numbers after 'v'");
  }
  // A weight of 1 is what a vertex without one has; anything else is lost.
  double weight = 1.0;
  if (skipBlanks(p, line.end) < line.end &&
      (!readNumber(&p, line.end, &weight) || weight != 1.0 || skipBlanks(p, line.end) < line.end))
    ++extraValues[kVertex];
  ++counts_[kVertex];
  return true;
}

bool PartParser::readTexcoord(const Line &line) {
  const char *p = line.begin + 3;
  ObjTexcoord &texcoord = mesh_.texcoords[counts_[kTexcoord]];
  texcoord.size = 0;
  while (texcoord.size < 3 && skipBlanks(p, line.end) < line.end) {
    if (!readNumber(&p, line.end, &texcoord.values[static_cast<size_t>(texcoord.size)]))
      return fail("malformed texture coordinate: expected one to three finite numbers after 'vt'");
    ++texcoord.size;
  }
  if (texcoord.size == 0)
    return fail("malformed texture coordinate: expected one to three finite numbers after 'vt'");
  if (skipBlanks(p, line.end) < line.end) ++extraValues[kTexcoord];
  ++counts_[kTexcoord];
  return true;
}

bool PartParser::readNormal(const Line &line) {
  const char *p = line.begin + 3;
  ObjPosition &normal = mesh_.normals[counts_[kNormal]];
  for (double &coordinate : normal) {
    if (!readNumber(&p, line.end, &coordinate))
      return fail("malformed normal: expected three finite numbers after 'vn'");
  }
  if (skipBlanks(p, line.end) < line.end) ++extraValues[kNormal];
  ++counts_[kNormal];
  return true;
}

// Resolves a 1-based or negative (relative) index to a 0-based one. A
// positive index beyond what is read so far may refer to a later line; it is
// checked when the whole text is read.
bool PartParser::resolve(Kind kind, long long raw, int *index) {
  const long long sofar = static_cast<long long>(counts_[kind]);
  if (raw > 0) {
    if (raw > sofar) forward.push_back(ForwardReference{lineNumber_, kind, raw});
    *index = static_cast<int>(raw - 1);
    return true;
  }
  if (raw == 0) return fail(std::string(kKindNames[kind]) + " index 0: indices start at 1");
  if (sofar + raw < 0)
    return fail("relative " + std::string(kKindNames[kind]) + " index " + std::to_string(raw) +
                " reaches before the first " + kKindNames[kind] + " (" + std::to_string(sofar) +
                " " + kKindPlurals[kind] + " so far)");
  *index = static_cast<int>(sofar + raw);
  return true;
}

// A face token is "v", "v/t", "v//n", "v/t/n" or one with empty trailing
// fields, up to the next blank.
bool PartParser::readFace(const Line &line) {
  const char *p = skipBlanks(line.begin + 2, line.end);
  if (p == line.end) return true;  // an empty 'f' line holds no face
  vertices_.clear();
  texcoords_.clear();
  normals_.clear();
  bool anyTexcoord = false, anyNormal = false;
  const char *const malformed =
      "malformed face: expected vertex indices such as 3, 3/1, 3//2 or 3/1/2";
  while (p < line.end) {
    long long raw[3] = {0, 0, 0};
    bool given[3] = {true, false, false};
    if (!readIndex(&p, line.end, &raw[0])) return fail(malformed);
    for (int field = 1; field < 3 && p < line.end && *p == '/'; ++field) {
      ++p;
      if (p < line.end && (*p == '-' || (*p >= '0' && *p <= '9'))) {
        if (!readIndex(&p, line.end, &raw[field])) return fail(malformed);
        given[field] = true;
      }
    }
    if (p < line.end && !isBlank(*p)) return fail(malformed);
    int index[3] = {-1, -1, -1};
    for (int kind = 0; kind < 3; ++kind)
      if (given[kind] && !resolve(static_cast<Kind>(kind), raw[kind], &index[kind])) return false;
    vertices_.push_back(index[0]);
    texcoords_.push_back(index[1]);
    normals_.push_back(index[2]);
    anyTexcoord = anyTexcoord || given[1];
    anyNormal = anyNormal || given[2];
    p = skipBlanks(p, line.end);
  }
  if (vertices_.size() < 3) return fail("a face needs at least 3 vertices");

  if (surfaceIndex_ < 0) surfaceIndex_ = indexOfName(surface_, &surfaceIndices_, &surfaceNames);
  if (groupsChanged_) {
    groupsChanged_ = false;
    groupSetIndex_ = indexOfGroups(groups_, &groupSetIndices_, &groupSets);
  }
  if (objectChanged_) {
    objectChanged_ = false;
    objectIndex_ = object_.empty() ? -1 : indexOfName(object_, &objectIndices_, &objectNames);
  }
  const size_t count = vertices_.size();
  ObjFace &face = mesh_.faces[nextFace_++];
  ++facesRead_;
  face.firstCorner = nextCorner_;
  face.cornerCount = static_cast<int>(count);
  face.surface = surfaceIndex_;
  face.groupSet = groupSetIndex_;
  face.object = objectIndex_;
  std::copy(vertices_.begin(), vertices_.end(), mesh_.cornerVertices.begin() + nextCorner_);
  // The optional indices start when a first corner of the part has one.
  const size_t before = nextCorner_ - firstCorner_;
  const auto addOptional = [&](std::vector<int> &corners, const std::vector<int> &indices,
                               bool any) {
    if (!any && corners.empty()) return;
    corners.resize(before, -1);
    corners.insert(corners.end(), indices.begin(), indices.end());
  };
  addOptional(cornerTexcoords, texcoords_, anyTexcoord);
  addOptional(cornerNormals, normals_, anyNormal);
  nextCorner_ += count;
  return true;
}

void PartParser::noteSkipped(const Line &line) {
  const char *end = line.begin;
  while (end < line.end && !isBlank(*end)) ++end;
  // Text that is no keyword at all (a binary file, say) is counted as one kind.
  bool word = end - line.begin <= 16;
  for (const char *p = line.begin; word && p < end; ++p)
    word = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
           *p == '_';
  const std::string keyword = word ? std::string(line.begin, end) : std::string();
  for (auto &entry : skipped) {
    if (entry.first == keyword) {
      ++entry.second;
      return;
    }
  }
  skipped.emplace_back(keyword, 1);
}

bool PartParser::parseLine(const Line &line) {
  switch (classify(line)) {
    case LineKind::kNothing:
      return true;
    case LineKind::kVertex:
      return readVertex(line);
    case LineKind::kTexcoord:
      return readTexcoord(line);
    case LineKind::kNormal:
      return readNormal(line);
    case LineKind::kFace:
      return readFace(line);
    case LineKind::kUseMaterial:
      surface_ = surfaceOf(line);
      surfaceIndex_ = -1;
      return true;
    case LineKind::kLibrary:
      libraries.push_back(trimmed(line.begin + 6, line.end));
      return true;
    case LineKind::kGroup:
      groups_ = groupsOf(line);
      groupsChanged_ = true;
      return true;
    case LineKind::kObject:
      object_ = objectOf(line);
      if (firstObject.empty()) firstObject = object_;
      objectChanged_ = true;
      return true;
    case LineKind::kOther:
      noteSkipped(line);
      return true;
  }
  return true;
}

bool PartParser::parse(const char *begin, const char *end) {
  bool ok = true;
  forEachLine(begin, end, [&](const Line &line) {
    ++lineNumber_;
    ok = parseLine(line);
    return ok;
  });
  return ok;
}

// Runs work(part) for every part, on threads of their own when there are several.
template <class Work>
void runParts(size_t parts, Work &&work) {
  if (parts == 1) {
    work(size_t{0});
    return;
  }
  std::vector<std::thread> threads;
  for (size_t part = 1; part < parts; ++part) threads.emplace_back(work, part);
  work(size_t{0});
  for (std::thread &thread : threads) thread.join();
}

// Sizes an empty vector to count elements. Its memory is first touched on
// the parts' threads, a page each in turn, so that the system maps it in on
// all of them at once rather than fault after fault on one.
template <class T>
void sizeInParts(std::vector<T> *items, size_t count, size_t parts) {
  items->reserve(count);
  if (parts > 1) {
    char *storage = reinterpret_cast<char *>(items->data());
    const size_t bytes = count * sizeof(T);
    runParts(parts, [&](size_t part) {
      constexpr size_t kPage = 4096;
      const size_t begin = bytes * part / parts, end = bytes * (part + 1) / parts;
      for (size_t at = begin; at < end; at += kPage) storage[at] = 0;
    });
  }
  items->resize(count);
}

// The text is read in parts of at least this size.
constexpr size_t kMinPartBytes = size_t{4} << 20;

bool parseObj(const char *text, const char *end, const std::string &sourceName, ObjMesh *mesh,
              std::string *error, std::vector<std::string> *notes, size_t parts) {
  *mesh = ObjMesh{};
  // A UTF-8 byte-order mark would hide the first line's keyword.
  if (end - text >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;

  // The parts start at line starts: after a "\n" (which always ends a line).
  std::vector<const char *> bounds{text};
  for (size_t part = 1; part < parts; ++part) {
    const char *guess = text + static_cast<size_t>(end - text) * part / parts;
    if (guess <= bounds.back()) continue;
    const void *newline = std::memchr(guess, '\n', static_cast<size_t>(end - guess));
    if (newline == nullptr) break;
    const char *start = static_cast<const char *>(newline) + 1;
    if (start < end && start > bounds.back()) bounds.push_back(start);
  }
  bounds.push_back(end);
  parts = bounds.size() - 1;

  std::vector<PartCount> counts(parts);
  runParts(parts, [&](size_t part) { counts[part] = countPart(bounds[part], bounds[part + 1]); });
  std::vector<PartStart> starts(parts);
  for (size_t part = 1; part < parts; ++part) {
    const PartCount &before = counts[part - 1];
    PartStart &start = starts[part];
    start = starts[part - 1];
    start.lineNumber += before.lines;
    for (int kind = 0; kind < 3; ++kind) start.elements[kind] += before.elements[kind];
    start.faces += before.faces;
    start.corners += before.corners;
    if (before.lastUseMaterial != nullptr)
      start.surface = surfaceOf(Line{before.lastUseMaterial, before.lastEnd[0]});
    if (before.lastGroup != nullptr)
      start.groups = groupsOf(Line{before.lastGroup, before.lastEnd[1]});
    if (before.lastObject != nullptr)
      start.object = objectOf(Line{before.lastObject, before.lastEnd[2]});
  }
  const PartCount &last = counts.back();
  const PartStart &lastStart = starts.back();
  sizeInParts(&mesh->positions, lastStart.elements[kVertex] + last.elements[kVertex], parts);
  sizeInParts(&mesh->texcoords, lastStart.elements[kTexcoord] + last.elements[kTexcoord], parts);
  sizeInParts(&mesh->normals, lastStart.elements[kNormal] + last.elements[kNormal], parts);
  sizeInParts(&mesh->faces, lastStart.faces + last.faces, parts);
  sizeInParts(&mesh->cornerVertices, lastStart.corners + last.corners, parts);

  std::vector<std::unique_ptr<PartParser>> parsers;
  for (size_t part = 0; part < parts; ++part)
    parsers.push_back(std::make_unique<PartParser>(sourceName, mesh, starts[part]));
  std::vector<char> parsed(parts, 0);
  runParts(parts, [&](size_t part) {
    parsed[part] = parsers[part]->parse(bounds[part], bounds[part + 1]) ? 1 : 0;
  });
  const auto failWith = [&](const std::string &why) {
    *error = why;
    *mesh = ObjMesh{};
    return false;
  };
  for (size_t part = 0; part < parts; ++part)
    if (!parsed[part]) return failWith(parsers[part]->error());
  const size_t total[3] = {mesh->positions.size(), mesh->texcoords.size(), mesh->normals.size()};
  for (const auto &parser : parsers) {
    for (const ForwardReference &reference : parser->forward) {
      if (reference.raw <= static_cast<long long>(total[reference.kind])) continue;
      return failWith(sourceName + ":" + std::to_string(reference.line) + ": face refers to " +
                      kKindNames[reference.kind] + " " + std::to_string(reference.raw) +
                      ", but the file has " + std::to_string(total[reference.kind]) + " " +
                      kKindPlurals[reference.kind]);
    }
  }

  // The parts' names go into the mesh's tables in the order faces first use
  // them, as one pass over the text would put them.
  std::unordered_map<std::string, int> surfaceIndices, objectIndices;
  std::map<std::vector<std::string>, int> groupSetIndices;
  const bool anyTexcoords = std::any_of(parsers.begin(), parsers.end(), [](const auto &parser) {
    return !parser->cornerTexcoords.empty();
  });
  const bool anyNormals = std::any_of(parsers.begin(), parsers.end(), [](const auto &parser) {
    return !parser->cornerNormals.empty();
  });
  if (anyTexcoords) mesh->cornerTexcoords.assign(mesh->cornerVertices.size(), -1);
  if (anyNormals) mesh->cornerNormals.assign(mesh->cornerVertices.size(), -1);
  std::string firstObject;
  std::vector<std::pair<std::string, int>> skipped;
  size_t extraValues[3] = {0, 0, 0};
  for (size_t part = 0; part < parts; ++part) {
    PartParser &parser = *parsers[part];
    mesh->materialLibraries.insert(mesh->materialLibraries.end(), parser.libraries.begin(),
                                   parser.libraries.end());
    std::vector<int> surfaces(parser.surfaceNames.size(), -1);
    std::vector<int> groupSets(parser.groupSets.size(), -1);
    std::vector<int> objects(parser.objectNames.size(), -1);
    groupSets[0] = 0;
    const size_t firstFace = parser.firstFace();
    for (size_t i = firstFace; i < firstFace + parser.faceCount(); ++i) {
      ObjFace &face = mesh->faces[i];
      int &surface = surfaces[static_cast<size_t>(face.surface)];
      if (surface < 0)
        surface = indexOfName(parser.surfaceNames[static_cast<size_t>(face.surface)],
                              &surfaceIndices, &mesh->surfaceNames);
      face.surface = surface;
      int &groupSet = groupSets[static_cast<size_t>(face.groupSet)];
      if (groupSet < 0)
        groupSet = indexOfGroups(parser.groupSets[static_cast<size_t>(face.groupSet)],
                                 &groupSetIndices, &mesh->groupSets);
      face.groupSet = groupSet;
      if (face.object >= 0) {
        int &object = objects[static_cast<size_t>(face.object)];
        if (object < 0)
          object = indexOfName(parser.objectNames[static_cast<size_t>(face.object)], &objectIndices,
                               &mesh->objectNames);
        face.object = object;
      }
    }
    const size_t cornerBase = starts[part].corners;
    std::copy(parser.cornerTexcoords.begin(), parser.cornerTexcoords.end(),
              mesh->cornerTexcoords.begin() + static_cast<std::ptrdiff_t>(cornerBase));
    std::copy(parser.cornerNormals.begin(), parser.cornerNormals.end(),
              mesh->cornerNormals.begin() + static_cast<std::ptrdiff_t>(cornerBase));
    if (firstObject.empty()) firstObject = parser.firstObject;
    for (const auto &[keyword, count] : parser.skipped) {
      auto found = std::find_if(skipped.begin(), skipped.end(),
                                [&](const auto &entry) { return entry.first == keyword; });
      if (found == skipped.end()) {
        skipped.emplace_back(keyword, count);
      } else {
        found->second += count;
      }
    }
    for (int kind = 0; kind < 3; ++kind) extraValues[kind] += parser.extraValues[kind];
  }

  if (!mesh->faces.empty()) {
    const int object = mesh->faces.front().object;
    if (object >= 0) mesh->objectName = mesh->objectNames[static_cast<size_t>(object)];
  } else {
    mesh->objectName = firstObject;
  }
  if (notes != nullptr) {
    for (const auto &[keyword, count] : skipped) {
      std::string what = keyword.empty() ? "line(s) that are not OBJ" : "'" + keyword + "' line(s)";
      if (keyword == "l") what = "'l' line element(s): only faces are read";
      if (keyword == "p") what = "'p' point element(s): only faces are read";
      notes->push_back(sourceName + ": skipped " + std::to_string(count) + " " + what);
    }
    const char *const keywords[] = {"v", "vt", "vn"};
    for (int kind = 0; kind < 3; ++kind)
      if (extraValues[kind] > 0)
        notes->push_back(sourceName + ": dropped what follows the third value on " +
                         std::to_string(extraValues[kind]) + " '" + keywords[kind] + "' line(s)");
  }
  return true;
}

// How many parts a text of that size is read in.
size_t partsFor(size_t bytes) {
  const size_t threads = std::min<size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
  return std::max<size_t>(1, std::min(threads, bytes / kMinPartBytes));
}

// The bytes of a file: a regular file is mapped (no copy), anything else read.
class FileText {
 public:
  ~FileText() {
    if (mapped_ != nullptr) munmap(mapped_, size_);
  }
  bool load(const std::string &path, std::string *error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      *error = path + ": cannot open: " + std::strerror(errno);
      return false;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
      size_ = static_cast<size_t>(info.st_size);
      void *mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (mapped != MAP_FAILED) {
        close(fd);
        mapped_ = mapped;
        return true;
      }
      size_ = 0;
    }
    char chunk[1 << 16];
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) copy_.append(chunk, static_cast<size_t>(got));
    const int readErrno = errno;
    close(fd);
    if (got < 0) {
      *error = path + ": cannot read: " + std::strerror(readErrno);
      return false;
    }
    return true;
  }
  const char *begin() const {
    return mapped_ != nullptr ? static_cast<const char *>(mapped_) : copy_.data();
  }
  const char *end() const { return begin() + (mapped_ != nullptr ? size_ : copy_.size()); }

 private:
  void *mapped_ = nullptr;
  size_t size_ = 0;
  std::string copy_;
};

}  // namespace

bool readObjText(const std::string &text, const std::string &sourceName, ObjMesh *mesh,
                 std::string *error, std::vector<std::string> *notes) {
  return parseObj(text.data(), text.data() + text.size(), sourceName, mesh, error, notes,
                  partsFor(text.size()));
}

bool readObjTextInParts(const std::string &text, const std::string &sourceName, ObjMesh *mesh,
                        std::string *error, std::vector<std::string> *notes, size_t parts) {
  return parseObj(text.data(), text.data() + text.size(), sourceName, mesh, error, notes, parts);
}

bool readObjFile(const std::string &path, ObjMesh *mesh, std::string *error,
                 std::vector<std::string> *notes) {
  *mesh = ObjMesh{};
  FileText text;
  if (!text.load(path, error)) return false;
  return parseObj(text.begin(), text.end(), path, mesh, error, notes,
                  partsFor(static_cast<size_t>(text.end() - text.begin())));
}
