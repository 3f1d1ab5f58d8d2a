// Reading one part of an OBJ text into its place in the mesh.
#include "host/formats/obj_part.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cassert>
#include <cstddef>

using ewhost::formats::ObjFace;
using ewhost::formats::ObjPosition;
using ewhost::formats::ObjTexcoord;

namespace objtext {

namespace {

// The blank-separated tokens in [p, lineEnd): the places where something
// other than a blank follows a blank (or starts the range after one). 16
// characters at a time where the text holds that many more, as face lines
// are most of a large file.
// The set bits of a 16-bit mask, without a call where the target has no
// instruction for it.
inline unsigned bitCount16(unsigned x) {
  x = x - ((x >> 1) & 0x5555u);
  x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
  x = (x + (x >> 4)) & 0x0F0Fu;
  return (x + (x >> 8)) & 0x1Fu;
}

size_t countTokens(const char *p, const char *lineEnd, const char *textEnd) {
  size_t tokens = 0;
  bool blankBefore = false;
#ifdef __SSE2__
  const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
  unsigned carry = 0;  // 1 when the character before the chunk is a blank
  while (p < lineEnd && textEnd - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const unsigned blanks = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, space), _mm_cmpeq_epi8(chunk, tab))));
    unsigned starts = ~blanks & ((blanks << 1) | carry);
    const ptrdiff_t left = lineEnd - p;
    if (left < 16) starts &= (1u << left) - 1;
    tokens += bitCount16(starts & 0xFFFFu);
    carry = (blanks >> 15) & 1u;
    p += 16;
  }
  if (p >= lineEnd) return tokens;
  blankBefore = carry != 0;
#endif
  for (; p < lineEnd; ++p) {
    const bool blank = isBlank(*p);
    tokens += !blank && blankBefore ? 1 : 0;
    blankBefore = blank;
  }
  return tokens;
}

}  // namespace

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
        const size_t tokens = countTokens(line.begin + 1, line.end, end);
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

// Puts a texture coordinate or normal index at corner `corner` of the part's
// corners; the array starts, -1 for the corners before, with its first index.
static void setOptional(std::vector<int> *corners, size_t corner, int index) {
  if (corners->size() < corner) corners->resize(corner, -1);
  corners->push_back(index);
}

// A face token is "v", "v/t", "v//n", "v/t/n" or one with empty trailing
// fields, up to the next blank. The vertex indices go straight to their
// place in the mesh, which the count of the part made room for.
bool PartParser::readFace(const Line &line) {
  const char *p = skipBlanks(line.begin + 2, line.end);
  if (p == line.end) return true;  // an empty 'f' line holds no face
  const char *const malformed =
      "malformed face: expected vertex indices such as 3, 3/1, 3//2 or 3/1/2";
  int *const vertices = mesh_.cornerVertices.data() + nextCorner_;
  const size_t before = nextCorner_ - firstCorner_;  // the part's corners before this face
  size_t count = 0;
  while (p < line.end) {
    long long raw = 0;
    if (!readIndex(&p, line.end, &raw)) return fail(malformed);
    int index = 0;
    if (p == line.end || isBlank(*p)) {
      if (raw > 0 && raw <= static_cast<long long>(counts_[kVertex])) {
        index = static_cast<int>(raw - 1);
      } else if (!resolve(kVertex, raw, &index)) {
        return false;
      }
    } else if (*p != '/') {
      return fail(malformed);
    } else {
      // The other fields, checked whole before any of the token's indices.
      long long rawFields[3] = {raw, 0, 0};
      bool given[3] = {true, false, false};
      for (int field = 1; field < 3 && p < line.end && *p == '/'; ++field) {
        ++p;
        if (p < line.end && (*p == '-' || (*p >= '0' && *p <= '9'))) {
          if (!readIndex(&p, line.end, &rawFields[field])) return fail(malformed);
          given[field] = true;
        }
      }
      if (p < line.end && !isBlank(*p)) return fail(malformed);
      int indices[3] = {-1, -1, -1};
      for (int kind = 0; kind < 3; ++kind)
        if (given[kind] && !resolve(static_cast<Kind>(kind), rawFields[kind], &indices[kind]))
          return false;
      index = indices[0];
      if (given[1]) setOptional(&cornerTexcoords, before + count, indices[1]);
      if (given[2]) setOptional(&cornerNormals, before + count, indices[2]);
    }
    assert(nextCorner_ + count < mesh_.cornerVertices.size());
    vertices[count++] = index;
    p = skipBlanks(p, line.end);
  }
  // A face of one or two vertices (a point or a line, as some exporters write
  // them) is kept as it is: the bevel leaves it out, and it is written back
  // unchanged. An 'f' line without vertices was passed over above.

  if (surfaceIndex_ < 0) surfaceIndex_ = indexOfName(surface_, &surfaceIndices_, &surfaceNames);
  if (groupsChanged_) {
    groupsChanged_ = false;
    groupSetIndex_ = indexOfGroups(groups_, &groupSetIndices_, &groupSets);
  }
  if (objectChanged_) {
    objectChanged_ = false;
    objectIndex_ = object_.empty() ? -1 : indexOfName(object_, &objectIndices_, &objectNames);
  }
  ObjFace &face = mesh_.faces[nextFace_++];
  ++facesRead_;
  face.firstCorner = nextCorner_;
  face.cornerCount = static_cast<int>(count);
  face.surface = surfaceIndex_;
  face.groupSet = groupSetIndex_;
  face.object = objectIndex_;
  // Once started, the optional indices have one per corner.
  if (!cornerTexcoords.empty()) cornerTexcoords.resize(before + count, -1);
  if (!cornerNormals.empty()) cornerNormals.resize(before + count, -1);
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
    case LineKind::kUseMaterial: {
      // A line that repeats the name in force changes nothing.
      std::string surface = surfaceOf(line);
      if (surface != surface_) {
        surface_ = std::move(surface);
        surfaceIndex_ = -1;
      }
      return true;
    }
    case LineKind::kLibrary: {
      // A line that names no library holds nothing to keep.
      std::string library = trimmed(line.begin + 6, line.end);
      if (!library.empty()) libraries.push_back(std::move(library));
      return true;
    }
    case LineKind::kGroup:
      groups_ = groupsOf(line);
      groupsChanged_ = true;
      return true;
    case LineKind::kObject: {
      std::string object = objectOf(line);
      if (firstObject.empty()) firstObject = object;
      if (object != object_ || objectIndex_ < 0) {
        object_ = std::move(object);
        objectChanged_ = true;
      }
      return true;
    }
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

}  // namespace objtext
