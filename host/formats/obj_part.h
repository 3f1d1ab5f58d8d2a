// One part of an OBJ text: what it holds, where it starts, and the parser
// that reads it into its place in the mesh. Internal to the OBJ reader.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/formats/obj_mesh.h"
#include "host/formats/obj_text.h"

namespace objtext {

// A positive index beyond the elements read so far; checked at the end.
struct ForwardReference {
  int line;
  Kind kind;
  long long raw;
};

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

PartCount countPart(const char *begin, const char *end);

// Where a part starts: its place in the mesh's arrays and the names in force.
struct PartStart {
  int lineNumber = 0;  // of the line before its first
  size_t elements[3] = {0, 0, 0};
  size_t faces = 0;
  size_t corners = 0;
  std::string surface = ewhost::formats::kDefaultSurfaceName;
  std::vector<std::string> groups;
  std::string object;
};

// Reads one part of the text into its place in the mesh. Faces get indices
// into the part's own name tables, which the merge maps to the mesh's.
class PartParser {
 public:
  PartParser(const std::string &sourceName, ewhost::formats::ObjMesh *mesh, const PartStart &start)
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
  ewhost::formats::ObjMesh &mesh_;
  std::string error_;
  int lineNumber_;
  size_t counts_[3] = {0, 0, 0};  // elements read so far in the whole text
  size_t nextFace_;
  size_t facesRead_ = 0;
  size_t firstCorner_;
  size_t nextCorner_;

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

// The index of a name in a table that lists names in order of first use,
// added when missing.
int indexOfName(const std::string &name, std::unordered_map<std::string, int> *indices,
                std::vector<std::string> *table);
// The same for a set of group names; the empty set is entry 0.
int indexOfGroups(const std::vector<std::string> &groups,
                  std::map<std::vector<std::string>, int> *indices,
                  std::vector<std::vector<std::string>> *table);

}  // namespace objtext
