// The plain data model of an OBJ mesh, shared by the OBJ reader and writer.
#pragma once

#include <array>
#include <string>
#include <vector>

// The surface of faces that come before any `usemtl` line.
constexpr const char *kDefaultSurfaceName = "Default";

using ObjPosition = std::array<double, 3>;

// One face: its vertices and the names in force on its line of the file.
struct ObjFace {
  std::vector<int> vertices;  // 0-based indices into ObjMesh::positions, in file order
  int surface = 0;            // index into ObjMesh::surfaceNames
  int groupSet = 0;           // index into ObjMesh::groupSets; 0 is the empty set
  int object = -1;            // index into ObjMesh::objectNames; -1 before any `o`
};

// A mesh as an OBJ file holds it. The name tables list names in the order in
// which faces first use them, so that a mesh written and read again has the
// same tables.
struct ObjMesh {
  std::string objectName;              // written as the leading `o` line when not empty
  std::vector<ObjPosition> positions;  // the `v` lines in file order
  std::vector<ObjFace> faces;          // the `f` lines in file order
  std::vector<std::string> surfaceNames;
  std::vector<std::vector<std::string>> groupSets{{}};  // names of one `g` line each
  std::vector<std::string> objectNames;
};
