// Fuzz target: OBJ text read into the host's mesh model; a mesh that reads
// must be whole (every index in range, every coordinate finite) and must
// write and read back unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "host/formats/obj_reader.h"
#include "host/formats/obj_writer.h"

using ewhost::formats::ObjFace;
using ewhost::formats::ObjIndexSpan;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::ObjTexcoord;
using ewhost::formats::readObjText;
using ewhost::formats::writeObjStream;

namespace {

// Whether every index of a corner array lies in 0 .. count - 1 (or is -1,
// "none", where none is allowed).
bool indicesInRange(const ObjIndexSpan &indices, size_t count, bool noneAllowed) {
  // The count is cast to int so that -1 is compared as a signed number; against a size_t it would
  // turn into a huge value. With 4 elements, 0 to 3 pass, and -1 too where none is allowed; with
  // no elements, nothing but that -1 passes.
  for (int index : indices)
    if (index < (noneAllowed ? -1 : 0) || index >= static_cast<int>(count)) return false;
  return true;
}

// Runs before the mesh is written, so that a bad index is reported here and not first met by the
// writer.
void checkWhole(const ObjMesh &mesh) {
  for (const ObjPosition &p : mesh.positions)
    for (double c : p)
      if (!std::isfinite(c)) ewfuzz::fail("a coordinate is not finite");
  for (const ObjFace &face : mesh.faces) {
    if (face.cornerCount <= 0) ewfuzz::fail("a face without vertices");
    if (!indicesInRange(mesh.vertices(face), mesh.positions.size(), false))
      ewfuzz::fail("a vertex index out of range");
    if (!indicesInRange(mesh.texcoordsOf(face), mesh.texcoords.size(), true))
      ewfuzz::fail("a texture coordinate index out of range");
    if (!indicesInRange(mesh.normalsOf(face), mesh.normals.size(), true))
      ewfuzz::fail("a normal index out of range");
    if (face.surface < 0 || face.surface >= static_cast<int>(mesh.surfaceNames.size()))
      ewfuzz::fail("a surface index out of range");
    // A face needs an entry in groupSets, while its object below may also be -1.
    if (face.groupSet < 0 || face.groupSet >= static_cast<int>(mesh.groupSets.size()))
      ewfuzz::fail("a group index out of range");
    if (face.object < -1 || face.object >= static_cast<int>(mesh.objectNames.size()))
      ewfuzz::fail("an object index out of range");
  }
}

bool sameTexcoords(const std::vector<ObjTexcoord> &a, const std::vector<ObjTexcoord> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].size != b[i].size || a[i].values != b[i].values) return false;
  return true;
}

// Compares exactly, without tolerance, so the writer has to give numbers with enough digits to
// read back as the same value. Faces also have to keep their order.
bool sameMesh(const ObjMesh &a, const ObjMesh &b) {
  if (a.positions != b.positions || a.normals != b.normals ||
      !sameTexcoords(a.texcoords, b.texcoords) || a.materialLibraries != b.materialLibraries ||
      a.surfaceNames != b.surfaceNames || a.groupSets != b.groupSets ||
      a.objectNames != b.objectNames || a.objectName != b.objectName ||
      a.faces.size() != b.faces.size())
    return false;
  for (size_t i = 0; i < a.faces.size(); ++i) {
    const ObjFace &f = a.faces[i], &g = b.faces[i];
    // Compares the corner indices themselves, so where a face's corners are stored inside its mesh
    // does not matter.
    if (a.vertices(f).toVector() != b.vertices(g).toVector() ||
        a.texcoordsOf(f).toVector() != b.texcoordsOf(g).toVector() ||
        a.normalsOf(f).toVector() != b.normalsOf(g).toVector() || f.surface != g.surface ||
        f.groupSet != g.groupSet || f.object != g.object)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // -1 tells libFuzzer to keep the input out of its corpus; text that the reader refuses returns 0
  // instead, since a refusal is a valid outcome.
  if (size > 65536) return -1;
  const std::string text(reinterpret_cast<const char *>(data), size);
  ObjMesh mesh;
  std::string error;
  std::vector<std::string> notes;
  if (!readObjText(text, "fuzz.obj", &mesh, &error, &notes)) {
    if (error.empty()) ewfuzz::fail("a refused file gave no reason");
    // The mesh started empty, so anything in it was put there by the failed read.
    if (!mesh.positions.empty() || !mesh.faces.empty()) ewfuzz::fail("a refused file left a mesh");
    return 0;
  }
  checkWhole(mesh);

  char *written = nullptr;
  size_t length = 0;
  std::FILE *out = open_memstream(&written, &length);
  if (out == nullptr) return 0;
  const bool wrote = writeObjStream(out, mesh, &error);
  // open_memstream guarantees written and length only after a flush or close, so the stream is
  // closed before they are read. The buffer then belongs to the caller, who frees it once it is
  // copied.
  std::fclose(out);
  const std::string again(written != nullptr ? written : "", length);
  std::free(written);
  if (!wrote) ewfuzz::fail("a mesh that was read cannot be written: " + error);
  ObjMesh reread;
  if (!readObjText(again, "again.obj", &reread, &error))
    ewfuzz::fail("the written mesh does not read: " + error);
  // Both meshes come from the reader, so writing may change how the input was spelled but not what
  // the reader makes of it.
  if (!sameMesh(mesh, reread)) ewfuzz::fail("the mesh changed on writing and reading");
  return 0;
}
