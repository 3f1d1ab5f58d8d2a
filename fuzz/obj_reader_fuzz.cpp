// Fuzz target: OBJ text read into the host's mesh model; a mesh that reads
// must be whole (every index in range, every coordinate finite) and must
// write and read back unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "obj_reader.h"
#include "obj_writer.h"

namespace {

void checkWhole(const ObjMesh &mesh) {
  for (const ObjPosition &p : mesh.positions)
    for (double c : p)
      if (!std::isfinite(c)) ewfuzz::fail("a coordinate is not finite");
  const int points = static_cast<int>(mesh.positions.size());
  for (const ObjFace &face : mesh.faces) {
    if (face.vertices.empty()) ewfuzz::fail("a face without vertices");
    for (int v : face.vertices)
      if (v < 0 || v >= points) ewfuzz::fail("a vertex index out of range");
    if (face.surface < 0 || face.surface >= static_cast<int>(mesh.surfaceNames.size()))
      ewfuzz::fail("a surface index out of range");
    if (face.groupSet < 0 || face.groupSet >= static_cast<int>(mesh.groupSets.size()))
      ewfuzz::fail("a group index out of range");
    if (face.object < -1 || face.object >= static_cast<int>(mesh.objectNames.size()))
      ewfuzz::fail("an object index out of range");
  }
}

bool sameMesh(const ObjMesh &a, const ObjMesh &b) {
  if (a.positions != b.positions || a.surfaceNames != b.surfaceNames ||
      a.groupSets != b.groupSets || a.objectNames != b.objectNames ||
      a.objectName != b.objectName || a.faces.size() != b.faces.size())
    return false;
  for (size_t i = 0; i < a.faces.size(); ++i) {
    const ObjFace &f = a.faces[i], &g = b.faces[i];
    if (f.vertices != g.vertices || f.surface != g.surface || f.groupSet != g.groupSet ||
        f.object != g.object)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return -1;
  const std::string text(reinterpret_cast<const char *>(data), size);
  ObjMesh mesh;
  std::string error;
  std::vector<std::string> notes;
  if (!readObjText(text, "fuzz.obj", &mesh, &error, &notes)) {
    if (error.empty()) ewfuzz::fail("a refused file gave no reason");
    if (!mesh.positions.empty() || !mesh.faces.empty()) ewfuzz::fail("a refused file left a mesh");
    return 0;
  }
  checkWhole(mesh);

  char *written = nullptr;
  size_t length = 0;
  std::FILE *out = open_memstream(&written, &length);
  if (out == nullptr) return 0;
  const bool wrote = writeObjStream(out, mesh, &error);
  std::fclose(out);
  const std::string again(written != nullptr ? written : "", length);
  std::free(written);
  if (!wrote) ewfuzz::fail("a mesh that was read cannot be written: " + error);
  ObjMesh reread;
  if (!readObjText(again, "again.obj", &reread, &error))
    ewfuzz::fail("the written mesh does not read: " + error);
  if (!sameMesh(mesh, reread)) ewfuzz::fail("the mesh changed on writing and reading");
  return 0;
}
