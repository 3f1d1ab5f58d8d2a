// The plain data model of an OBJ mesh, shared by the OBJ reader and writer.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ewhost::formats {

// The surface of faces that come before any `usemtl` line.
constexpr const char *kDefaultSurfaceName = "Default";

using ObjPosition = std::array<double, 3>;

// A `vt` line: one to three numbers.
struct ObjTexcoord {
  std::array<double, 3> values{};
  int size = 2;
};

// The indices of one face's corners, a view into its mesh's corner arrays.
struct ObjIndexSpan {
  const int *data = nullptr;
  int size = 0;

  const int *begin() const { return data; }
  const int *end() const { return data + size; }
  int operator[](int i) const {
    assert(i >= 0 && i < size);
    return data[i];
  }
  std::vector<int> toVector() const { return std::vector<int>(begin(), end()); }
};

// One face: where its corners are and the names in force on its line.
struct ObjFace {
  size_t firstCorner = 0;  // into ObjMesh::cornerVertices (and the other corner arrays)
  int cornerCount = 0;
  int surface = 0;   // index into ObjMesh::surfaceNames
  int groupSet = 0;  // index into ObjMesh::groupSets; 0 is the empty set
  int object = -1;   // index into ObjMesh::objectNames; -1 before any `o`
};

// A mesh as an OBJ file holds it. The name tables list names in the order in
// which faces first use them, so that a mesh written and read again has the
// same tables. The corners of all faces are in shared arrays, face after face.
struct ObjMesh {
  std::vector<std::string> materialLibraries;  // the text of every `mtllib` line
  std::string objectName;                      // written as the leading `o` line when not empty
  std::vector<ObjPosition> positions;          // the `v` lines in file order
  std::vector<ObjTexcoord> texcoords;          // the `vt` lines in file order
  std::vector<ObjPosition> normals;            // the `vn` lines in file order
  std::vector<ObjFace> faces;                  // the `f` lines in file order
  // 0-based indices per corner. cornerTexcoords and cornerNormals are empty
  // when no face has any, else one per corner with -1 where a corner has none.
  std::vector<int> cornerVertices;
  std::vector<int> cornerTexcoords;
  std::vector<int> cornerNormals;
  std::vector<std::string> surfaceNames;
  std::vector<std::vector<std::string>> groupSets{{}};  // names of one `g` line each
  std::vector<std::string> objectNames;

  ObjIndexSpan vertices(const ObjFace &face) const { return span(cornerVertices, face); }
  // Empty views when the mesh has no such indices.
  ObjIndexSpan texcoordsOf(const ObjFace &face) const { return span(cornerTexcoords, face); }
  ObjIndexSpan normalsOf(const ObjFace &face) const { return span(cornerNormals, face); }

  // Appends a face on these vertices; texcoords and normals are null or hold
  // count indices each (-1 for none).
  ObjFace &addFace(const int *vertexIndices, int count, const int *texcoordIndices = nullptr,
                   const int *normalIndices = nullptr);

 private:
  static ObjIndexSpan span(const std::vector<int> &corners, const ObjFace &face) {
    if (corners.empty()) return ObjIndexSpan{};
    return ObjIndexSpan{corners.data() + face.firstCorner, face.cornerCount};
  }
};

inline ObjFace &ObjMesh::addFace(const int *vertexIndices, int count, const int *texcoordIndices,
                                 const int *normalIndices) {
  ObjFace face;
  face.firstCorner = cornerVertices.size();
  face.cornerCount = count;
  cornerVertices.insert(cornerVertices.end(), vertexIndices, vertexIndices + count);
  // The optional arrays start when a first face needs them.
  const auto addOptional = [&](std::vector<int> &corners, const int *indices) {
    if (indices == nullptr && corners.empty()) return;
    corners.resize(face.firstCorner, -1);
    if (indices != nullptr) {
      corners.insert(corners.end(), indices, indices + count);
    } else {
      corners.resize(face.firstCorner + static_cast<size_t>(count), -1);
    }
  };
  addOptional(cornerTexcoords, texcoordIndices);
  addOptional(cornerNormals, normalIndices);
  faces.push_back(face);
  return faces.back();
}

}  // namespace ewhost::formats
