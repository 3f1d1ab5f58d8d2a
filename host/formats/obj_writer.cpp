// Writing OBJ files: shortest exact coordinates, polygons in the given order,
// the text built in a large buffer that goes to the stream in big blocks.
#include "host/formats/obj_writer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <memory>

#include "host/formats/atomic_file.h"
#include "host/formats/obj_numbers.h"
#include "host/formats/obj_write_pipeline.h"

namespace ewhost::formats {

namespace {

using ewhost::formats::formatThreads;
using ewhost::formats::OutputBuffer;
using ewhost::formats::TextBuffer;
using ewhost::formats::writeInBlocks;

bool hasLineBreak(const std::string &name) { return name.find_first_of("\r\n") != name.npos; }

// Whether a '#' starts a word of the name: read back, it would begin a
// comment.
bool hasCommentMark(const std::string &name) {
  for (size_t k = 0; k < name.size(); ++k)
    if (name[k] == '#' && (k == 0 || name[k - 1] == ' ' || name[k - 1] == '\t')) return true;
  return false;
}

// Writes "keyword name\n"; false for a name that would break the line or
// read back shorter. A name that ends with a backslash gets an empty comment
// after it, so that it does not continue the line.
template <class Sink>
bool writeNameLine(Sink &out, const char *keyword, const std::string &name, std::string *error) {
  if (hasLineBreak(name)) {
    *error = std::string("a name for '") + keyword + "' contains a line break";
    return false;
  }
  if (hasCommentMark(name)) {
    *error = std::string("a name for '") + keyword + "' has a '#' at the start of a word (\"" +
             name + "\"), which would read back as a comment";
    return false;
  }
  out.append(keyword, std::strlen(keyword));
  if (!name.empty()) out.append(" ", 1);
  out.append(name);
  if (!name.empty() && name.back() == '\\') out.append(" #", 2);
  out.append("\n", 1);
  return true;
}

// The longest line of a keyword and three numbers (a number takes at most 24
// characters).
constexpr size_t kMaxNumberLine = 4 + 3 * 25 + 1;

// The texts of numbers written lately, by their bits: the coordinates of a
// model repeat (the rows and columns of a grid, the two halves of a mirrored
// shape), and copying a text is quicker than making it again. One thread's;
// where few numbers repeat it stops looking them up for a while.
class NumberTexts {
 public:
  // Without a table, every number is made afresh.
  explicit NumberTexts(bool withTable) : entries_(withTable ? size_t{1} << kEntryBits : 0) {
    if (!withTable) bypass_ = UINT32_MAX;
  }

  // Writes the shortest exact text of a finite value at p, where there is
  // room for kMaxNumberText characters; returns its end.
  char *write(char *p, double value) {
    if (bypass_ > 0) {
      if (bypass_ != UINT32_MAX) --bypass_;
      return objtext::writeShortest(p, value);
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Entry &entry = entries_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kEntryBits)];
    if (++lookups_ == kTrial) {
      // Too few found: the lookups cost more than they save.
      if (found_ < kTrial / 4) bypass_ = kBypass;
      lookups_ = found_ = 0;
    }
    if (entry.length != 0 && entry.bits == bits) {
      ++found_;
      std::memcpy(p, entry.text, sizeof entry.text);
      return p + entry.length;
    }
    char *end = objtext::writeShortest(p, value);
    const size_t length = static_cast<size_t>(end - p);
    if (length <= sizeof entry.text) {  // the longest texts are not kept
      entry.bits = bits;
      entry.length = static_cast<uint8_t>(length);
      std::memcpy(entry.text, p, length);
    }
    return end;
  }

 private:
  static constexpr int kEntryBits = 12;
  static constexpr uint32_t kTrial = 4096;
  static constexpr uint32_t kBypass = 1u << 16;
  // 32 bytes, so that an entry lies in one cache line.
  struct alignas(32) Entry {
    uint64_t bits = 0;
    char text[objtext::kMaxNumberText - 1];
    uint8_t length = 0;  // 0: empty
  };
  static_assert(sizeof(Entry) == 32, "an entry takes half a cache line");
  std::vector<Entry> entries_;
  uint32_t lookups_ = 0;
  uint32_t found_ = 0;
  uint32_t bypass_ = 0;
};

// Writes one line of a keyword and numbers at p; null when one is not finite.
char *writeNumberLine(char *p, const char *keyword, const double *values, int count,
                      NumberTexts *texts) {
  while (*keyword != '\0') *p++ = *keyword++;
  for (int k = 0; k < count; ++k) {
    if (!std::isfinite(values[k])) return nullptr;
    *p++ = ' ';
    p = texts->write(p, values[k]);
  }
  *p++ = '\n';
  return p;
}

// Writes `count` lines of numbers, line i made by line(p, i, texts) (at most
// kMaxNumberLine characters; null for a value that is not finite), texts
// being the thread's NumberTexts. Returns the first line that failed, or
// count.
template <class Line>
size_t writeNumberLines(OutputBuffer &out, size_t count, Line line) {
  // A few lines are quicker written than the table is made.
  constexpr size_t kLinesForTexts = 4096;
  std::vector<std::unique_ptr<NumberTexts>> texts(2 * formatThreads());
  return writeInBlocks(
      out, count, [](size_t, size_t, size_t) {},
      [&](size_t slot, size_t begin, size_t end, TextBuffer &text) {
        std::unique_ptr<NumberTexts> &slotTexts = texts[slot];
        if (slotTexts == nullptr)
          slotTexts = std::make_unique<NumberTexts>(count >= kLinesForTexts);
        for (size_t i = begin; i < end; ++i) {
          char *next = line(text.room(kMaxNumberLine), i, slotTexts.get());
          if (next == nullptr) return i;
          text.commit(next);
        }
        return end;
      },
      [](size_t, size_t, size_t, TextBuffer &, size_t *) {});
}

char *writeIndex(char *p, int index) {
  return objtext::writeDecimal(p, static_cast<uint32_t>(index) + 1);
}

const std::vector<std::string> kNoGroups;
const std::string kNoObject;  // the object of a face that follows no `o` name

// The names in force at a point of the file, as a reader of it sees them.
struct NamesInForce {
  const std::string *object = nullptr;   // null: none yet
  const std::string *leading = nullptr;  // the file's leading `o` name, if any
  // Until a face names an object, the leading name also stands for no object.
  bool leadingAsNone = true;
  const std::vector<std::string> *groups = &kNoGroups;
  const std::string *surface = nullptr;
};

// Which name lines a face with these names needs; moves the names in force on.
struct NameLines {
  const std::string *object = nullptr;
  const std::vector<std::string> *groups = nullptr;
  const std::string *surface = nullptr;
};

NameLines nameLinesFor(const ObjFaceNames &face, NamesInForce *names) {
  NameLines lines;
  if (face.object != nullptr) {
    bool same = false;
    if (face.object->empty()) {
      same = names->object == nullptr || names->object->empty() ||
             (names->object == names->leading && names->leadingAsNone);
    } else {
      same = names->object != nullptr &&
             (names->object == face.object || *names->object == *face.object);
      names->leadingAsNone = false;
    }
    if (!same) {
      lines.object = face.object;
      names->object = face.object;
    } else if (!names->leadingAsNone) {
      names->object = face.object;  // the same name: later faces compare pointers
    }
  }
  const std::vector<std::string> *groups = face.groups != nullptr ? face.groups : &kNoGroups;
  if (groups != names->groups && *groups != *names->groups) lines.groups = groups;
  names->groups = groups;
  assert(face.surface != nullptr);
  if (names->surface == nullptr ||
      (face.surface != names->surface && *face.surface != *names->surface))
    lines.surface = face.surface;
  names->surface = face.surface;
  return lines;
}

// Writes a face's name lines and its `f` line.
template <class Sink>
bool writeFace(Sink &out, const ObjFaceView &face, size_t vertexCount, NamesInForce *names,
               std::string *error) {
  const NameLines lines = nameLinesFor(face.names, names);
  if (lines.object != nullptr) {
    if (lines.object->empty()) {
      out.append("o \n", 3);  // ends the object: the reader takes "o " for no object
    } else if (!writeNameLine(out, "o", *lines.object, error)) {
      return false;
    }
  }
  if (lines.groups != nullptr) {
    std::string text;
    for (const std::string &group : *lines.groups) text += (text.empty() ? "" : " ") + group;
    if (!writeNameLine(out, "g", text, error)) return false;
  }
  // An empty surface name reads back as the default surface, so say so.
  if (lines.surface != nullptr &&
      !writeNameLine(out, "usemtl", lines.surface->empty() ? kDefaultSurfaceName : *lines.surface,
                     error))
    return false;
  const ObjIndexSpan &vertices = face.vertices;
  assert(face.texcoords.size == 0 || face.texcoords.size == vertices.size);
  assert(face.normals.size == 0 || face.normals.size == vertices.size);
  (void)vertexCount;  // only the asserts use it
  // " v/t/n" takes at most 36 characters.
  char *p = out.room(3 + 36 * static_cast<size_t>(vertices.size));
  *p++ = 'f';
  // Read into locals once: the text written could alias anything.
  const int *const vertexIndices = vertices.data;
  const int corners = vertices.size;
  const int *const texcoords = face.texcoords.size > 0 ? face.texcoords.data : nullptr;
  const int *const normals = face.normals.size > 0 ? face.normals.data : nullptr;
  if (texcoords == nullptr && normals == nullptr) {
    for (int k = 0; k < corners; ++k) {
      assert(vertexIndices[k] >= 0 && static_cast<size_t>(vertexIndices[k]) < vertexCount);
      *p++ = ' ';
      p = writeIndex(p, vertexIndices[k]);
    }
    *p++ = '\n';
    out.commit(p);
    return true;
  }
  for (int k = 0; k < corners; ++k) {
    assert(vertexIndices[k] >= 0 && static_cast<size_t>(vertexIndices[k]) < vertexCount);
    *p++ = ' ';
    p = writeIndex(p, vertexIndices[k]);
    const int texcoord = texcoords != nullptr ? texcoords[k] : -1;
    const int normal = normals != nullptr ? normals[k] : -1;
    if (texcoord >= 0 || normal >= 0) {
      *p++ = '/';
      if (texcoord >= 0) p = writeIndex(p, texcoord);
      if (normal >= 0) {
        *p++ = '/';
        p = writeIndex(p, normal);
      }
    }
  }
  *p++ = '\n';
  out.commit(p);
  return true;
}

// Whether faces written from either names in force get the same name lines
// and leave names in force that do so again.
bool sameEffect(const NamesInForce &a, const NamesInForce &b) {
  const auto sameName = [](const std::string *x, const std::string *y) {
    return x == y || (x != nullptr && y != nullptr && *x == *y);
  };
  if (!sameName(a.surface, b.surface) || !(a.groups == b.groups || *a.groups == *b.groups) ||
      a.leadingAsNone != b.leadingAsNone)
    return false;
  // Until a face names an object, the object in force is the first one.
  if (a.leadingAsNone) return a.object == b.object;
  const bool noneA = a.object == nullptr || a.object->empty();
  const bool noneB = b.object == nullptr || b.object->empty();
  return noneA == noneB && (noneA || *a.object == *b.object);
}

// Moves a guess of the names in force on past a face with these names: the
// surface and groups are the face's; the object is the face's own, else
// ends, else stays, as a face's object mostly decides it.
void guessPast(const ObjFaceNames &face, NamesInForce *names) {
  names->surface = face.surface;
  names->groups = face.groups != nullptr ? face.groups : &kNoGroups;
  if (face.object == nullptr) return;
  if (!face.object->empty()) {
    names->object = face.object;
    names->leadingAsNone = false;
  } else if (!names->leadingAsNone) {
    names->object = &kNoObject;
  }
}

// Writes every face. Each block is formatted from a guess of the names in
// force where it starts, made from the face before it alone; when its turn
// to be written comes and the names in force there prove different (an
// object changed inside a block before, say), it is formatted again from
// those, so the text is that of one pass in order.
bool writeFaces(OutputBuffer &out, const ObjSource &mesh, NamesInForce names, std::string *error) {
  const size_t count = mesh.faceCount();
  const size_t vertexCount = mesh.vertexCount();
  struct Slot {
    NamesInForce start;
    NamesInForce end;
    std::vector<int> scratch;
    std::string error;
  };
  std::vector<Slot> slots(2 * formatThreads());
  NamesInForce guess = names;   // at the start of the next block to start
  NamesInForce actual = names;  // after the blocks written so far
  size_t failedSlot = 0;
  const auto format = [&](size_t slot, size_t begin, size_t end, TextBuffer &text) {
    Slot &state = slots[slot];
    NamesInForce inForce = state.start;
    for (size_t i = begin; i < end; ++i) {
      if (!writeFace(text, mesh.face(i, &state.scratch), vertexCount, &inForce, &state.error))
        return i;
    }
    state.end = inForce;
    return end;
  };
  const size_t failed = writeInBlocks(
      out, count,
      [&](size_t slot, size_t begin, size_t) {
        if (begin > 0) guessPast(mesh.faceNames(begin - 1), &guess);
        slots[slot].start = guess;
      },
      format,
      [&](size_t slot, size_t begin, size_t end, TextBuffer &text, size_t *blockFailed) {
        Slot &state = slots[slot];
        if (!sameEffect(state.start, actual)) {
          state.start = actual;
          text.clear();
          *blockFailed = format(slot, begin, end, text);
        }
        if (*blockFailed >= end) actual = state.end;
      },
      &failedSlot);
  if (failed < count) {
    *error = slots[failedSlot].error;
    return false;
  }
  return true;
}

}  // namespace

bool writeObjStream(std::FILE *file, const ObjSource &mesh, std::string *error) {
  OutputBuffer out(file);
  for (const std::string &library : mesh.materialLibraries())
    if (!writeNameLine(out, "mtllib", library, error)) return false;
  const std::string *objectInForce = nullptr;
  if (!mesh.objectName().empty()) {
    if (!writeNameLine(out, "o", mesh.objectName(), error)) return false;
    objectInForce = &mesh.objectName();
  }

  const size_t vertexCount = mesh.vertexCount();
  size_t failed = writeNumberLines(out, vertexCount, [&](char *p, size_t i, NumberTexts *texts) {
    return writeNumberLine(p, "v", mesh.vertex(i).data(), 3, texts);
  });
  if (failed < vertexCount) {
    *error = "vertex " + std::to_string(failed + 1) + " has a coordinate that is not finite";
    return false;
  }
  const std::vector<ObjTexcoord> &texcoords = mesh.texcoords();
  failed = writeNumberLines(out, texcoords.size(), [&](char *p, size_t i, NumberTexts *texts) {
    assert(texcoords[i].size >= 1 && texcoords[i].size <= 3);
    return writeNumberLine(p, "vt", texcoords[i].values.data(), texcoords[i].size, texts);
  });
  if (failed < texcoords.size()) {
    *error = "texture coordinate " + std::to_string(failed + 1) + " has a value that is not finite";
    return false;
  }
  const std::vector<ObjPosition> &normals = mesh.normals();
  failed = writeNumberLines(out, normals.size(), [&](char *p, size_t i, NumberTexts *texts) {
    return writeNumberLine(p, "vn", normals[i].data(), 3, texts);
  });
  if (failed < normals.size()) {
    *error = "normal " + std::to_string(failed + 1) + " has a value that is not finite";
    return false;
  }

  NamesInForce names;
  names.object = objectInForce;
  names.leading = objectInForce;
  return writeFaces(out, mesh, names, error);
}

ObjFaceNames ObjMeshSource::faceNames(size_t i) const {
  const ObjFace &face = mesh_.faces[i];
  ObjFaceNames names;
  assert(face.surface >= 0 && static_cast<size_t>(face.surface) < mesh_.surfaceNames.size());
  names.surface = &mesh_.surfaceNames[static_cast<size_t>(face.surface)];
  assert(face.groupSet >= 0 && static_cast<size_t>(face.groupSet) < mesh_.groupSets.size());
  names.groups = &mesh_.groupSets[static_cast<size_t>(face.groupSet)];
  if (face.object >= 0) {
    assert(static_cast<size_t>(face.object) < mesh_.objectNames.size());
    names.object = &mesh_.objectNames[static_cast<size_t>(face.object)];
  } else {
    names.object = &kNoObject;
  }
  return names;
}

ObjFaceView ObjMeshSource::face(size_t i, std::vector<int> *) const {
  const ObjFace &face = mesh_.faces[i];
  return ObjFaceView{mesh_.vertices(face), mesh_.texcoordsOf(face), mesh_.normalsOf(face),
                     faceNames(i)};
}

bool writeObjStream(std::FILE *out, const ObjMesh &mesh, std::string *error) {
  return writeObjStream(out, ObjMeshSource(mesh), error);
}

bool prepareObjFile(const std::string &path, const ObjSource &mesh, PreparedFile *file,
                    std::string *error) {
  return file->prepare(
      path,
      [&](std::FILE *out, std::string *contentError) {
        return writeObjStream(out, mesh, contentError);
      },
      error);
}

bool prepareObjFile(const std::string &path, const ObjMesh &mesh, PreparedFile *file,
                    std::string *error) {
  return prepareObjFile(path, ObjMeshSource(mesh), file, error);
}

bool writeObjFile(const std::string &path, const ObjMesh &mesh, std::string *error) {
  PreparedFile file;
  return prepareObjFile(path, mesh, &file, error) && file.commit(error);
}

}  // namespace ewhost::formats
