// Reading OBJ files. tinyobjloader's callback interface gives the structure
// (faces, `usemtl`, `g`, `o`) without triangulating and without losing the
// names of materials that no library defines; a line scan of our own gives the
// coordinates, correctly rounded (tinyobjloader's number parser is not), checks the lines it relies
// on, and knows the line numbers for errors.
#include "obj_reader.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <map>
#include <streambuf>
#include <unordered_map>

#include "tiny_obj_loader.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

const char *skipBlanks(const char *p) {
  while (isBlank(*p)) ++p;
  return p;
}

// True when the line (already past its leading blanks) starts with the
// keyword followed by a blank, the way tinyobjloader tells its lines apart.
bool startsWith(const char *line, const char *keyword) {
  const size_t n = std::strlen(keyword);
  return std::strncmp(line, keyword, n) == 0 && isBlank(line[n]);
}

std::string trimmed(const char *text) {
  const char *begin = skipBlanks(text);
  const char *end = begin + std::strlen(begin);
  while (end > begin && isBlank(end[-1])) --end;
  return std::string(begin, end);
}

// Splits text into lines at "\n", "\r\n" and "\r", as tinyobjloader does, so
// that both sides see the same lines in the same order.
class LineWalker {
 public:
  explicit LineWalker(const std::string &text) : text_(text) {}

  // Puts the next line, without its end, in *line; false after the last one.
  bool next(std::string *line) {
    if (pos_ >= text_.size()) return false;
    lineStart_ = pos_;
    size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    if (end == text_.size()) {
      line->assign(text_, pos_, std::string::npos);
      pos_ = text_.size();
    } else {
      line->assign(text_, pos_, end - pos_);
      pos_ = end + 1;
      if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }
    ++lineNumber_;
    return true;
  }

  int lineNumber() const { return lineNumber_; }
  // Offset of the current line in the text.
  size_t lineStart() const { return lineStart_; }

 private:
  const std::string &text_;
  size_t pos_ = 0;
  size_t lineStart_ = 0;
  int lineNumber_ = 0;
};

// What the line scan learns before tinyobjloader runs.
struct LineScan {
  std::vector<ObjPosition> positions;
  std::vector<int> faceLines;  // line number of every face tinyobjloader will report
  std::vector<int> faceSizes;  // and its number of vertices
  int lineElements = 0;
  int pointElements = 0;
  // Offsets just after the 'g' of every bare "g" line (the end of all groups),
  // which tinyobjloader skips unless a blank follows.
  std::vector<size_t> bareGroupEnds;
};

// Reads one coordinate after blanks at *p; it must be a finite number ending at
// a blank or at the end of the line. from_chars rounds correctly, as strtod
// does, and unlike strtod does not depend on the locale's decimal point.
bool readCoordinate(const char **p, double *value) {
  const char *begin = skipBlanks(*p);
  if (*begin == '+' && begin[1] != '-') ++begin;  // from_chars takes no plus sign
  const char *end = begin + std::strcspn(begin, " \t");
  std::from_chars_result parsed = std::from_chars(begin, end, *value);
  if (parsed.ec == std::errc::result_out_of_range && parsed.ptr == end) {
    // from_chars gives no value for a number that underflows to zero; strtod
    // in the C locale does (and overflows to infinity, refused below).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string token(begin, end);
    *value = strtod_l(token.c_str(), nullptr, cLocale);
    parsed.ec = std::errc();
  }
  if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(*value)) return false;
  *p = end;
  return true;
}

// Reads an optionally negative decimal integer that fits in an int.
bool readIndex(const char **p) {
  const char *q = *p;
  if (*q == '-') ++q;
  if (*q < '0' || *q > '9') return false;
  long long value = 0;
  for (; *q >= '0' && *q <= '9'; ++q) {
    value = value * 10 + (*q - '0');
    if (value > INT_MAX) return false;
  }
  *p = q;
  return true;
}

// Reads one face token, "v", "v/t", "v//n", "v/t/n" or with empty trailing
// fields, up to the next blank. Only the forms tinyobjloader reads the same
// way pass.
bool readFaceToken(const char **p) {
  const char *q = *p;
  if (!readIndex(&q)) return false;
  for (int field = 0; field < 2 && *q == '/'; ++field) {
    ++q;
    if (*q == '-' || (*q >= '0' && *q <= '9')) {
      if (!readIndex(&q)) return false;
    }
  }
  if (*q != '\0' && !isBlank(*q)) return false;
  *p = q;
  return true;
}

bool scanLines(const std::string &text, const std::string &sourceName, LineScan *scan,
               std::string *error) {
  LineWalker walker(text);
  std::string line;
  auto fail = [&](const char *what) {
    *error = sourceName + ":" + std::to_string(walker.lineNumber()) + ": " + what;
    return false;
  };
  while (walker.next(&line)) {
    const char *token = skipBlanks(line.c_str());
    if (startsWith(token, "v")) {
      const char *p = token + 2;
      ObjPosition position;
      for (double &coordinate : position) {
        if (!readCoordinate(&p, &coordinate))
          return fail("malformed vertex: expected three finite numbers after 'v'");
      }
      scan->positions.push_back(position);
    } else if (startsWith(token, "f")) {
      const char *p = skipBlanks(token + 2);
      if (*p == '\0') continue;  // tinyobjloader reports no face for an empty 'f' line
      int count = 0;
      while (*p != '\0') {
        if (!readFaceToken(&p))
          return fail("malformed face: expected vertex indices such as 3, 3/1, 3//2 or 3/1/2");
        ++count;
        p = skipBlanks(p);
      }
      scan->faceLines.push_back(walker.lineNumber());
      scan->faceSizes.push_back(count);
    } else if (std::strcmp(token, "g") == 0) {
      scan->bareGroupEnds.push_back(walker.lineStart() + (token - line.c_str()) + 1);
    } else if (startsWith(token, "l")) {
      ++scan->lineElements;
    } else if (startsWith(token, "p")) {
      ++scan->pointElements;
    }
  }
  return true;
}

// An input stream over text held in memory, read in place.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(const std::string &text) {
    char *begin = const_cast<char *>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

// The state that tinyobjloader's callbacks build the mesh in.
struct ParseState {
  const LineScan *scan = nullptr;
  const std::string *sourceName = nullptr;
  ObjMesh *mesh = nullptr;
  int vertexCount = 0;  // 'v' lines seen so far: the base of negative indices
  size_t faceCount = 0;
  std::string error;

  // The names in force, and their table index once a face has used them
  // (-1 and the dirty flags: not looked up since they changed).
  std::string surface = kDefaultSurfaceName;
  int surfaceIndex = -1;
  std::unordered_map<std::string, int> surfaceIndices;
  std::vector<std::string> groups;
  int groupSetIndex = 0;
  bool groupsChanged = false;
  std::map<std::vector<std::string>, int> groupSetIndices;
  std::string object;
  int objectIndex = -1;
  bool objectChanged = false;
  std::unordered_map<std::string, int> objectIndices;
  std::string firstObject;

  void fail(int line, const std::string &what) {
    if (!error.empty()) return;
    error = *sourceName + ":" + std::to_string(line) + ": " + what;
  }
};

int indexOfName(const std::string &name, std::unordered_map<std::string, int> *indices,
                std::vector<std::string> *table) {
  auto found = indices->emplace(name, static_cast<int>(table->size()));
  if (found.second) table->push_back(name);
  return found.first->second;
}

void onVertex(void *user, tinyobj::real_t, tinyobj::real_t, tinyobj::real_t, tinyobj::real_t) {
  ++static_cast<ParseState *>(user)->vertexCount;
}

void onUseMaterial(void *user, const char *name, int) {
  auto *state = static_cast<ParseState *>(user);
  state->surface = trimmed(name);
  if (state->surface.empty()) state->surface = kDefaultSurfaceName;
  state->surfaceIndex = -1;
}

void onGroup(void *user, const char **names, int count) {
  auto *state = static_cast<ParseState *>(user);
  state->groups.assign(names, names + count);
  state->groupsChanged = true;
}

void onObject(void *user, const char *name) {
  auto *state = static_cast<ParseState *>(user);
  state->object = trimmed(name);
  if (state->firstObject.empty()) state->firstObject = state->object;
  state->objectChanged = true;
}

void onFace(void *user, tinyobj::index_t *indices, int count) {
  auto *state = static_cast<ParseState *>(user);
  const size_t k = state->faceCount++;
  if (!state->error.empty()) return;
  const LineScan &scan = *state->scan;
  if (k >= scan.faceLines.size() || scan.faceSizes[k] != count) {
    state->fail(k < scan.faceLines.size() ? scan.faceLines[k] : 0,
                "the OBJ parser and the line scan disagree about this face");
    return;
  }
  const int line = scan.faceLines[k];
  if (count < 3) {
    state->fail(line, "a face needs at least 3 vertices");
    return;
  }
  const long long total = static_cast<long long>(scan.positions.size());
  ObjFace face;
  face.vertices.reserve(count);
  for (int i = 0; i < count; ++i) {
    const long long raw = indices[i].vertex_index;
    long long resolved = -1;
    if (raw > 0 && raw <= total) {
      resolved = raw - 1;
    } else if (raw < 0 && state->vertexCount + raw >= 0) {
      resolved = state->vertexCount + raw;
    }
    if (resolved < 0) {
      if (raw == 0) {
        state->fail(line, "vertex index 0: indices start at 1");
      } else if (raw > 0) {
        state->fail(line, "face refers to vertex " + std::to_string(raw) + ", but the file has " +
                              std::to_string(total) + " vertices");
      } else {
        state->fail(line, "relative vertex index " + std::to_string(raw) + " reaches before the " +
                              "first vertex (" + std::to_string(state->vertexCount) +
                              " vertices so far)");
      }
      return;
    }
    face.vertices.push_back(static_cast<int>(resolved));
  }

  ObjMesh &mesh = *state->mesh;
  if (state->surfaceIndex < 0)
    state->surfaceIndex = indexOfName(state->surface, &state->surfaceIndices, &mesh.surfaceNames);
  if (state->groupsChanged) {
    state->groupsChanged = false;
    state->groupSetIndex = 0;
    if (!state->groups.empty()) {
      auto found =
          state->groupSetIndices.emplace(state->groups, static_cast<int>(mesh.groupSets.size()));
      if (found.second) mesh.groupSets.push_back(state->groups);
      state->groupSetIndex = found.first->second;
    }
  }
  if (state->objectChanged) {
    state->objectChanged = false;
    state->objectIndex = state->object.empty()
                             ? -1
                             : indexOfName(state->object, &state->objectIndices, &mesh.objectNames);
  }
  face.surface = state->surfaceIndex;
  face.groupSet = state->groupSetIndex;
  face.object = state->objectIndex;
  mesh.faces.push_back(std::move(face));
}

bool readWholeFile(const std::string &path, std::string *text, std::string *error) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  char chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    *error = path + ": cannot read: " + std::strerror(readErrno);
    return false;
  }
  return true;
}

}  // namespace

bool readObjText(const std::string &text, const std::string &sourceName, ObjMesh *mesh,
                 std::string *error, std::vector<std::string> *notes) {
  // A UTF-8 byte-order mark would hide the first line from both readers.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
    return readObjText(text.substr(3), sourceName, mesh, error, notes);
  *mesh = ObjMesh{};
  LineScan scan;
  if (!scanLines(text, sourceName, &scan, error)) return false;

  ParseState state;
  state.scan = &scan;
  state.sourceName = &sourceName;
  state.mesh = mesh;
  mesh->faces.reserve(scan.faceLines.size());

  tinyobj::callback_t callbacks;
  callbacks.vertex_cb = onVertex;
  callbacks.usemtl_cb = onUseMaterial;
  callbacks.group_cb = onGroup;
  callbacks.object_cb = onObject;
  callbacks.index_cb = onFace;
  // tinyobjloader sees a bare "g" as the end of all groups only with a blank
  // after it; give it one.
  std::string patched;
  if (!scan.bareGroupEnds.empty()) {
    patched.reserve(text.size() + scan.bareGroupEnds.size());
    size_t copied = 0;
    for (size_t end : scan.bareGroupEnds) {
      patched.append(text, copied, end - copied).push_back(' ');
      copied = end;
    }
    patched.append(text, copied, std::string::npos);
  }
  MemoryBuffer buffer(scan.bareGroupEnds.empty() ? text : patched);
  std::istream in(&buffer);
  std::string warnings;
  std::string errors;
  const bool parsed =
      tinyobj::LoadObjWithCallback(in, callbacks, &state, nullptr, &warnings, &errors);

  if (state.error.empty() && (!parsed || !errors.empty())) {
    state.error = sourceName + ": " + (errors.empty() ? std::string("cannot parse") : errors);
    while (!state.error.empty() && state.error.back() == '\n') state.error.pop_back();
  }
  if (state.error.empty() && (static_cast<size_t>(state.vertexCount) != scan.positions.size() ||
                              state.faceCount != scan.faceLines.size())) {
    state.error = sourceName + ": the OBJ parser and the line scan disagree about the number of " +
                  "vertices or faces";
  }
  if (!state.error.empty()) {
    *error = state.error;
    *mesh = ObjMesh{};
    return false;
  }

  mesh->positions = std::move(scan.positions);
  if (!mesh->faces.empty()) {
    const int object = mesh->faces.front().object;
    if (object >= 0) mesh->objectName = mesh->objectNames[object];
  } else {
    mesh->objectName = state.firstObject;
  }
  if (notes != nullptr) {
    if (scan.lineElements > 0)
      notes->push_back(sourceName + ": skipped " + std::to_string(scan.lineElements) +
                       " 'l' line element(s): only faces are read");
    if (scan.pointElements > 0)
      notes->push_back(sourceName + ": skipped " + std::to_string(scan.pointElements) +
                       " 'p' point element(s): only faces are read");
  }
  return true;
}

bool readObjFile(const std::string &path, ObjMesh *mesh, std::string *error,
                 std::vector<std::string> *notes) {
  *mesh = ObjMesh{};
  std::string text;
  if (!readWholeFile(path, &text, error)) return false;
  return readObjText(text, path, mesh, error, notes);
}
