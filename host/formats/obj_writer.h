// Writing meshes as OBJ files, from the plain ObjMesh model or from any
// source that hands out its elements in file order.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/formats/atomic_file.h"
#include "host/formats/obj_mesh.h"

namespace ewhost::formats {

// The names in force on one face.
struct ObjFaceNames {
  const std::string *surface = nullptr;              // never null
  const std::vector<std::string> *groups = nullptr;  // null or empty: no group
  const std::string *object = nullptr;               // null: the object in force stays; "": none
};

// One face as a source gives it to the writer.
struct ObjFaceView {
  ObjIndexSpan vertices;   // 0-based vertex indices
  ObjIndexSpan texcoords;  // empty, or one per vertex (-1 for none)
  ObjIndexSpan normals;    // empty, or one per vertex (-1 for none)
  ObjFaceNames names;
};

// A mesh the writer reads element by element, so that a mesh held elsewhere
// need not be copied into an ObjMesh first. The element functions may be
// called from several threads at once.
class ObjSource {
 public:
  virtual ~ObjSource() = default;
  virtual const std::vector<std::string> &materialLibraries() const = 0;
  // Written as the leading `o` line when not empty.
  virtual const std::string &objectName() const = 0;
  virtual size_t vertexCount() const = 0;
  virtual const ObjPosition &vertex(size_t i) const = 0;
  virtual const std::vector<ObjTexcoord> &texcoords() const = 0;
  virtual const std::vector<ObjPosition> &normals() const = 0;
  virtual size_t faceCount() const = 0;
  virtual ObjFaceNames faceNames(size_t i) const = 0;
  // Face i; its index spans may point into *scratch, which each thread has
  // of its own.
  virtual ObjFaceView face(size_t i, std::vector<int> *scratch) const = 0;
};

// Writes the mesh to path: the `mtllib` lines, the `o` line when the object
// name is not empty, the `v`, `vt` and `vn` lines, then the faces in order
// with a `usemtl` line wherever the surface changes (and `g` or `o` lines
// wherever a face's groups or object change), each corner as v, v/t, v//n or
// v/t/n. Numbers are written in the shortest form that reads back bit for
// bit. The file appears only when it was written whole (see
// writeFileAtomically). Every index of the mesh must be in range. Returns true
// on success; on failure path is as it was and *error says why.
bool writeObjFile(const std::string &path, const ObjMesh &mesh, std::string *error);

// Writes the mesh for path into a prepared file that takes the place of path
// when committed, so that several outputs can be put in place together.
bool prepareObjFile(const std::string &path, const ObjMesh &mesh, PreparedFile *file,
                    std::string *error);
bool prepareObjFile(const std::string &path, const ObjSource &mesh, PreparedFile *file,
                    std::string *error);

// Writes the mesh as OBJ text to an open stream. Returns false with *error
// for a mesh that OBJ cannot hold (a number that is not finite, a name with a
// line break); stream errors are left to the caller.
bool writeObjStream(std::FILE *out, const ObjMesh &mesh, std::string *error);
bool writeObjStream(std::FILE *out, const ObjSource &mesh, std::string *error);

// The ObjMesh as a source.
class ObjMeshSource : public ObjSource {
 public:
  explicit ObjMeshSource(const ObjMesh &mesh) : mesh_(mesh) {}
  const std::vector<std::string> &materialLibraries() const override {
    return mesh_.materialLibraries;
  }
  const std::string &objectName() const override { return mesh_.objectName; }
  size_t vertexCount() const override { return mesh_.positions.size(); }
  const ObjPosition &vertex(size_t i) const override { return mesh_.positions[i]; }
  const std::vector<ObjTexcoord> &texcoords() const override { return mesh_.texcoords; }
  const std::vector<ObjPosition> &normals() const override { return mesh_.normals; }
  size_t faceCount() const override { return mesh_.faces.size(); }
  ObjFaceNames faceNames(size_t i) const override;
  ObjFaceView face(size_t i, std::vector<int> *scratch) const override;

 private:
  const ObjMesh &mesh_;
};

}  // namespace ewhost::formats
