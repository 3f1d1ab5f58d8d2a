// Reading OBJ files from text held in memory: coordinates correctly rounded
// with from_chars, faces on shared corner arrays, names of materials kept
// whether or not a library defines them, line numbers for every error. A
// large text is read in parts on several threads: a first pass counts what
// each part holds, so that every part writes its elements straight into
// their place, and the names in force where each part starts.
#include "host/formats/obj_reader.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>

#include "host/helper_threads.h"
#include "host/formats/obj_encoding.h"
#include "host/formats/obj_part.h"
#include "host/formats/regular_input.h"

namespace ewhost::formats {

namespace {

using namespace objtext;

// Runs work(part) for every part: as many threads as can run at once take
// the parts in turn, so that a part that takes longer than another (numbers
// are slower to read than faces) leaves no core idle.
template <class Work>
void runParts(size_t parts, Work &&work) {
  const size_t threads = std::min(parts, ewhost::usableThreads(8));
  if (threads <= 1) {
    for (size_t part = 0; part < parts; ++part) work(part);
    return;
  }
  std::atomic<size_t> next{0};
  const auto takeParts = [&] {
    for (size_t part = next++; part < parts; part = next++) work(part);
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) ewhost::startOrRun(&helpers, takeParts);
  takeParts();
  for (std::thread &helper : helpers) helper.join();
}

// Sizes an empty vector to count elements. Its memory is first touched on
// the parts' threads, a page each in turn, so that the system maps it in on
// all of them at once rather than fault after fault on one.
// Large arrays are asked for in huge pages, one fault for 2 MiB instead of
// one for 4 KiB; where the system has none to give, it maps small ones.
template <class T>
void sizeInParts(std::vector<T> *items, size_t count, size_t parts) {
  items->reserve(count);
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const uintptr_t start = reinterpret_cast<uintptr_t>(items->data());
  const uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = (start + count * sizeof(T)) & ~(kHugePage - 1);
#ifdef MADV_HUGEPAGE
  if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
  (void)from;
  (void)to;
#endif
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

// Where at most `parts` parts of the text begin, and its end: every part
// starts at a line's start, after a "\n" (which always ends a line).
std::vector<const char *> partBounds(const char *text, const char *end, size_t parts) {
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
  return bounds;
}

// Where each part starts, from what the parts before it hold.
std::vector<PartStart> partStarts(const std::vector<PartCount> &counts) {
  const size_t parts = counts.size();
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
  return starts;
}

// Puts the parts' names into the mesh's tables in the order faces first use
// them, as one pass over the text would put them, and gathers the rest of
// what the parts found.
void mergeParts(const std::vector<std::unique_ptr<PartParser>> &parsers,
                const std::vector<PartStart> &starts, const std::string &sourceName, ObjMesh *mesh,
                std::vector<std::string> *notes);

bool parseObj(const char *text, const char *end, const std::string &sourceName, ObjMesh *mesh,
              std::string *error, std::vector<std::string> *notes, size_t parts) {
  *mesh = ObjMesh{};
  // UTF-16 and continued lines are read from a rewritten copy; any other
  // text as it is.
  std::string rewritten;
  bool converted = false;
  switch (prepareText(text, end, &rewritten, &converted, error)) {
    case Prepared::kRefused:
      *error = sourceName + ": " + *error;
      return false;
    case Prepared::kRewritten:
      text = rewritten.data();
      end = text + rewritten.size();
      break;
    case Prepared::kAsIs:
      break;
  }
  if (converted && notes != nullptr)
    notes->push_back(sourceName + ": read as UTF-16; the result is written as UTF-8");
  // A UTF-8 byte-order mark would hide the first line's keyword.
  if (end - text >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
  const std::vector<const char *> bounds = partBounds(text, end, parts);
  parts = bounds.size() - 1;
  std::vector<PartCount> counts(parts);
  runParts(parts, [&](size_t part) { counts[part] = countPart(bounds[part], bounds[part + 1]); });
  const std::vector<PartStart> starts = partStarts(counts);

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

  mergeParts(parsers, starts, sourceName, mesh, notes);
  return true;
}

void mergeParts(const std::vector<std::unique_ptr<PartParser>> &parsers,
                const std::vector<PartStart> &starts, const std::string &sourceName, ObjMesh *mesh,
                std::vector<std::string> *notes) {
  const size_t parts = parsers.size();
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
    // A part's tables list its names in the order its faces first use them,
    // so taking them in table order adds new names to the mesh's tables in
    // the order its faces would. The faces change only where a part's index
    // of a name is not the mesh's.
    bool same = true;
    const auto mapTable = [&](const auto &names, auto &&indexOf) {
      std::vector<int> map(names.size());
      for (size_t k = 0; k < names.size(); ++k) {
        map[k] = indexOf(names[k]);
        same = same && map[k] == static_cast<int>(k);
      }
      return map;
    };
    const std::vector<int> surfaces = mapTable(parser.surfaceNames, [&](const std::string &name) {
      return indexOfName(name, &surfaceIndices, &mesh->surfaceNames);
    });
    const std::vector<int> groupSets =
        mapTable(parser.groupSets, [&](const std::vector<std::string> &groups) {
          return indexOfGroups(groups, &groupSetIndices, &mesh->groupSets);
        });
    const std::vector<int> objects = mapTable(parser.objectNames, [&](const std::string &name) {
      return indexOfName(name, &objectIndices, &mesh->objectNames);
    });
    const size_t firstFace = parser.firstFace();
    for (size_t i = firstFace; !same && i < firstFace + parser.faceCount(); ++i) {
      ObjFace &face = mesh->faces[i];
      face.surface = surfaces[static_cast<size_t>(face.surface)];
      face.groupSet = groupSets[static_cast<size_t>(face.groupSet)];
      if (face.object >= 0) face.object = objects[static_cast<size_t>(face.object)];
    }
    const size_t cornerBase = starts[part].corners;
    std::copy(parser.cornerTexcoords.begin(), parser.cornerTexcoords.end(),
              mesh->cornerTexcoords.begin() + static_cast<std::ptrdiff_t>(cornerBase));
    std::copy(parser.cornerNormals.begin(), parser.cornerNormals.end(),
              mesh->cornerNormals.begin() + static_cast<std::ptrdiff_t>(cornerBase));
    if (firstObject.empty()) firstObject = parser.firstObject;
    for (const auto &kind : parser.skipped) {
      auto found = std::find_if(skipped.begin(), skipped.end(),
                                [&](const auto &entry) { return entry.first == kind.first; });
      if (found == skipped.end()) {
        skipped.emplace_back(kind.first, kind.second);
      } else {
        found->second += kind.second;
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
}

// How many parts a text of that size is read in: a few for every thread.
size_t partsFor(size_t bytes) {
  const size_t parts = 4 * ewhost::usableThreads(8);
  return std::max<size_t>(1, std::min(parts, bytes / kMinPartBytes));
}

// The bytes of a regular file within the bound: mapped (no copy), or read
// when it cannot be mapped (always read on Windows).
class FileText {
 public:
  ~FileText() {
#ifndef _WIN32
    if (mapped_ != nullptr) munmap(mapped_, size_);
#endif
  }
  bool load(const std::string &path, std::string *error) {
    uint64_t bytes = 0;
    std::string reason;
    const int fd =
        ewhost::openRegularInput(path, kMaxObjFileBytes, kMaxObjFileText, &bytes, &reason);
    if (fd < 0) {
      *error = path + ": cannot open: " + reason;
      return false;
    }
#ifndef _WIN32
    if (bytes > 0) {
      size_ = static_cast<size_t>(bytes);
      void *mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (mapped != MAP_FAILED) {
        close(fd);
        mapped_ = mapped;
        return true;
      }
      size_ = 0;
    }
#endif
    char chunk[1 << 16];
    ssize_t got = 0;
    // A file that grows while it is read stays within the bound too.
    while (copy_.size() <= kMaxObjFileBytes && (got = read(fd, chunk, sizeof chunk)) > 0)
      copy_.append(chunk, static_cast<size_t>(got));
    const int readErrno = errno;
    close(fd);
    if (copy_.size() > kMaxObjFileBytes) {
      *error = path + ": cannot read: larger than " + kMaxObjFileText + ", the most that is read";
      return false;
    }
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

}  // namespace ewhost::formats
