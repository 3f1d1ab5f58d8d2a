// Reading OBJ files in one pass over the text held in memory: coordinates
// correctly rounded with from_chars, faces on shared corner arrays, names of
// materials kept whether or not a library defines them, line numbers for
// every error.
#include "obj_reader.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

class ObjParser {
 public:
  ObjParser(const std::string &sourceName, ObjMesh *mesh) : sourceName_(sourceName), mesh_(*mesh) {}

  bool parse(const char *text, const char *end, std::string *error,
             std::vector<std::string> *notes);

 private:
  bool fail(const std::string &what) {
    error_ = sourceName_ + ":" + std::to_string(lineNumber_) + ": " + what;
    return false;
  }
  void reserveFor(const char *text, const char *end);
  bool parseLine(Line line);
  bool readVertex(Line line);
  bool readTexcoord(Line line);
  bool readNormal(Line line);
  bool readFace(Line line);
  bool resolve(Kind kind, long long raw, int *index);
  void setGroups(Line line);
  void noteSkipped(Line line);
  bool checkForwardReferences();

  const std::string &sourceName_;
  ObjMesh &mesh_;
  std::string error_;
  int lineNumber_ = 0;
  size_t counts_[3] = {0, 0, 0};
  size_t extraValues_[3] = {0, 0, 0};  // lines with more than three values
  std::vector<ForwardReference> forward_;
  // Corner indices of the face being read.
  std::vector<int> vertices_, texcoords_, normals_;

  // The names in force, and their table index once a face has used them
  // (-1 and the dirty flag: not looked up since they changed).
  std::string surface_ = kDefaultSurfaceName;
  int surfaceIndex_ = -1;
  std::unordered_map<std::string, int> surfaceIndices_;
  std::vector<std::string> groups_;
  int groupSetIndex_ = 0;
  bool groupsChanged_ = false;
  std::map<std::vector<std::string>, int> groupSetIndices_;
  std::string object_;
  int objectIndex_ = -1;
  bool objectChanged_ = false;
  std::unordered_map<std::string, int> objectIndices_;
  std::string firstObject_;

  // Lines of other kinds, by keyword, in order of first appearance.
  std::vector<std::pair<std::string, int>> skipped_;
};

int indexOfName(const std::string &name, std::unordered_map<std::string, int> *indices,
                std::vector<std::string> *table) {
  auto found = indices->emplace(name, static_cast<int>(table->size()));
  if (found.second) table->push_back(name);
  return found.first->second;
}

// Counts the lines that start with "v " and "f ", so that the arrays are
// allocated once (the corners as if every face were a quad).
void ObjParser::reserveFor(const char *text, const char *end) {
  size_t vertices = 0, faces = 0;
  for (const char *p = text; p + 1 < end;) {
    if (isBlank(p[1])) {
      vertices += *p == 'v' ? 1 : 0;
      faces += *p == 'f' ? 1 : 0;
    }
    const void *next = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (next == nullptr) break;
    p = static_cast<const char *>(next) + 1;
  }
  mesh_.positions.reserve(vertices);
  mesh_.faces.reserve(faces);
  mesh_.cornerVertices.reserve(4 * faces);
}

bool ObjParser::readVertex(Line line) {
  const char *p = line.begin + 2;
  ObjPosition position;
  for (double &coordinate : position) {
    if (!readNumber(&p, line.end, &coordinate))
      return fail("malformed vertex: expected three finite numbers after 'v'");
  }
  // A weight of 1 is what a vertex without one has; anything else is lost.
  double weight = 1.0;
  if (skipBlanks(p, line.end) < line.end &&
      (!readNumber(&p, line.end, &weight) || weight != 1.0 || skipBlanks(p, line.end) < line.end))
    ++extraValues_[kVertex];
  mesh_.positions.push_back(position);
  ++counts_[kVertex];
  return true;
}

bool ObjParser::readTexcoord(Line line) {
  const char *p = line.begin + 3;
  ObjTexcoord texcoord;
  texcoord.size = 0;
  while (texcoord.size < 3 && skipBlanks(p, line.end) < line.end) {
    if (!readNumber(&p, line.end, &texcoord.values[static_cast<size_t>(texcoord.size)]))
      return fail("malformed texture coordinate: expected one to three finite numbers after 'vt'");
    ++texcoord.size;
  }
  if (texcoord.size == 0)
    return fail("malformed texture coordinate: expected one to three finite numbers after 'vt'");
  if (skipBlanks(p, line.end) < line.end) ++extraValues_[kTexcoord];
  mesh_.texcoords.push_back(texcoord);
  ++counts_[kTexcoord];
  return true;
}

bool ObjParser::readNormal(Line line) {
  const char *p = line.begin + 3;
  ObjPosition normal;
  for (double &coordinate : normal) {
    if (!readNumber(&p, line.end, &coordinate))
      return fail("malformed normal: expected three finite numbers after 'vn'");
  }
  if (skipBlanks(p, line.end) < line.end) ++extraValues_[kNormal];
  mesh_.normals.push_back(normal);
  ++counts_[kNormal];
  return true;
}

// Resolves a 1-based or negative (relative) index to a 0-based one. A
// positive index beyond what is read so far may refer to a later line; it is
// checked when the whole file is read.
bool ObjParser::resolve(Kind kind, long long raw, int *index) {
  const long long sofar = static_cast<long long>(counts_[kind]);
  if (raw > 0) {
    if (raw > sofar) forward_.push_back(ForwardReference{lineNumber_, kind, raw});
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
bool ObjParser::readFace(Line line) {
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

  if (surfaceIndex_ < 0)
    surfaceIndex_ = indexOfName(surface_, &surfaceIndices_, &mesh_.surfaceNames);
  if (groupsChanged_) {
    groupsChanged_ = false;
    groupSetIndex_ = 0;
    if (!groups_.empty()) {
      auto found = groupSetIndices_.emplace(groups_, static_cast<int>(mesh_.groupSets.size()));
      if (found.second) mesh_.groupSets.push_back(groups_);
      groupSetIndex_ = found.first->second;
    }
  }
  if (objectChanged_) {
    objectChanged_ = false;
    objectIndex_ = object_.empty() ? -1 : indexOfName(object_, &objectIndices_, &mesh_.objectNames);
  }
  ObjFace &face = mesh_.addFace(vertices_.data(), static_cast<int>(vertices_.size()),
                                anyTexcoord ? texcoords_.data() : nullptr,
                                anyNormal ? normals_.data() : nullptr);
  face.surface = surfaceIndex_;
  face.groupSet = groupSetIndex_;
  face.object = objectIndex_;
  return true;
}

// "g" alone or with blanks ends all groups; otherwise the names split at blanks.
void ObjParser::setGroups(Line line) {
  groups_.clear();
  const char *p = line.begin + 1;
  while ((p = skipBlanks(p, line.end)) < line.end) {
    const char *name = p;
    while (p < line.end && !isBlank(*p)) ++p;
    groups_.emplace_back(name, p);
  }
  groupsChanged_ = true;
}

void ObjParser::noteSkipped(Line line) {
  const char *end = line.begin;
  while (end < line.end && !isBlank(*end)) ++end;
  // Text that is no keyword at all (a binary file, say) is counted as one kind.
  bool word = end - line.begin <= 16;
  for (const char *p = line.begin; word && p < end; ++p)
    word = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
           *p == '_';
  const std::string keyword = word ? std::string(line.begin, end) : std::string();
  for (auto &entry : skipped_) {
    if (entry.first == keyword) {
      ++entry.second;
      return;
    }
  }
  skipped_.emplace_back(keyword, 1);
}

bool ObjParser::parseLine(Line line) {
  line.begin = skipBlanks(line.begin, line.end);
  if (line.begin == line.end || *line.begin == '#') return true;
  const char first = *line.begin;
  if (first == 'v') {
    if (startsWith(line, "v", 1)) return readVertex(line);
    if (startsWith(line, "vt", 2)) return readTexcoord(line);
    if (startsWith(line, "vn", 2)) return readNormal(line);
  } else if (first == 'f') {
    if (startsWith(line, "f", 1)) return readFace(line);
  } else if (startsWith(line, "usemtl", 6)) {
    surface_ = trimmed(line.begin + 6, line.end);
    if (surface_.empty()) surface_ = kDefaultSurfaceName;
    surfaceIndex_ = -1;
    return true;
  } else if (startsWith(line, "mtllib", 6)) {
    mesh_.materialLibraries.push_back(trimmed(line.begin + 6, line.end));
    return true;
  } else if (first == 'g' && (line.end - line.begin == 1 || isBlank(line.begin[1]))) {
    setGroups(line);
    return true;
  } else if (startsWith(line, "o", 1)) {
    object_ = trimmed(line.begin + 1, line.end);
    if (firstObject_.empty()) firstObject_ = object_;
    objectChanged_ = true;
    return true;
  }
  noteSkipped(line);
  return true;
}

bool ObjParser::checkForwardReferences() {
  for (const ForwardReference &reference : forward_) {
    if (reference.raw <= static_cast<long long>(counts_[reference.kind])) continue;
    lineNumber_ = reference.line;
    return fail("face refers to " + std::string(kKindNames[reference.kind]) + " " +
                std::to_string(reference.raw) + ", but the file has " +
                std::to_string(counts_[reference.kind]) + " " + kKindPlurals[reference.kind]);
  }
  return true;
}

bool ObjParser::parse(const char *text, const char *end, std::string *error,
                      std::vector<std::string> *notes) {
  // A UTF-8 byte-order mark would hide the first line's keyword.
  if (end - text >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
  reserveFor(text, end);
  const char *p = text;
  while (p < end) {
    // A line ends at "\n", "\r\n" or a lone "\r".
    const void *newline = std::memchr(p, '\n', static_cast<size_t>(end - p));
    const char *lineEnd = newline != nullptr ? static_cast<const char *>(newline) : end;
    const void *cr = std::memchr(p, '\r', static_cast<size_t>(lineEnd - p));
    if (cr != nullptr) lineEnd = static_cast<const char *>(cr);
    ++lineNumber_;
    if (!parseLine(Line{p, lineEnd})) {
      *error = error_;
      return false;
    }
    p = lineEnd;
    if (p < end) p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
  }
  if (!checkForwardReferences()) {
    *error = error_;
    return false;
  }
  if (!mesh_.faces.empty()) {
    const int object = mesh_.faces.front().object;
    if (object >= 0) mesh_.objectName = mesh_.objectNames[static_cast<size_t>(object)];
  } else {
    mesh_.objectName = firstObject_;
  }
  if (notes != nullptr) {
    for (const auto &[keyword, count] : skipped_) {
      std::string what = keyword.empty() ? "line(s) that are not OBJ" : "'" + keyword + "' line(s)";
      if (keyword == "l") what = "'l' line element(s): only faces are read";
      if (keyword == "p") what = "'p' point element(s): only faces are read";
      notes->push_back(sourceName_ + ": skipped " + std::to_string(count) + " " + what);
    }
    const char *const keywords[] = {"v", "vt", "vn"};
    for (int kind = 0; kind < 3; ++kind)
      if (extraValues_[kind] > 0)
        notes->push_back(sourceName_ + ": dropped what follows the third value on " +
                         std::to_string(extraValues_[kind]) + " '" + keywords[kind] + "' line(s)");
  }
  return true;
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
  const char *begin() const { return mapped_ != nullptr ? static_cast<const char *>(mapped_) : copy_.data(); }
  const char *end() const { return begin() + (mapped_ != nullptr ? size_ : copy_.size()); }

 private:
  void *mapped_ = nullptr;
  size_t size_ = 0;
  std::string copy_;
};

bool parseObj(const char *begin, const char *end, const std::string &sourceName, ObjMesh *mesh,
              std::string *error, std::vector<std::string> *notes) {
  *mesh = ObjMesh{};
  ObjParser parser(sourceName, mesh);
  std::vector<std::string> found;
  if (!parser.parse(begin, end, error, &found)) {
    *mesh = ObjMesh{};
    return false;
  }
  if (notes != nullptr) notes->insert(notes->end(), found.begin(), found.end());
  return true;
}

}  // namespace

bool readObjText(const std::string &text, const std::string &sourceName, ObjMesh *mesh,
                 std::string *error, std::vector<std::string> *notes) {
  return parseObj(text.data(), text.data() + text.size(), sourceName, mesh, error, notes);
}

bool readObjFile(const std::string &path, ObjMesh *mesh, std::string *error,
                 std::vector<std::string> *notes) {
  *mesh = ObjMesh{};
  FileText text;
  if (!text.load(path, error)) return false;
  return parseObj(text.begin(), text.end(), path, mesh, error, notes);
}
