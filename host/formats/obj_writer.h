// Writing the plain ObjMesh model as an OBJ file.
#pragma once

#include <cstdio>
#include <string>

#include "atomic_file.h"
#include "obj_mesh.h"

// Writes the mesh to path: the `mtllib` lines, the `o` line when objectName
// is not empty, the `v`, `vt` and `vn` lines, then the faces in order with a
// `usemtl` line wherever the surface changes (and `g` or `o` lines wherever a
// face's groups or object change), each corner as v, v/t, v//n or v/t/n.
// Numbers are written in the shortest form that reads back bit for bit.
// The file appears only when it was written whole (see writeFileAtomically).
// Every index of the mesh must be in range. Returns true on success; on
// failure path is as it was and *error says why.
bool writeObjFile(const std::string &path, const ObjMesh &mesh, std::string *error);

// Writes the mesh for path into a prepared file that takes the place of path
// when committed, so that several outputs can be put in place together.
bool prepareObjFile(const std::string &path, const ObjMesh &mesh, PreparedFile *file,
                    std::string *error);

// Writes the mesh as OBJ text to an open stream. Returns false with *error
// for a mesh that OBJ cannot hold (a coordinate that is not finite, a name
// with a line break); stream errors are left to the caller.
bool writeObjStream(std::FILE *out, const ObjMesh &mesh, std::string *error);
