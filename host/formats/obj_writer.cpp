// Writing OBJ files: shortest exact coordinates, polygons in the given order.
#include "obj_writer.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "atomic_file.h"

namespace {

bool hasLineBreak(const std::string &name) { return name.find_first_of("\r\n") != name.npos; }

// Writes "keyword name\n"; false for a name that would break the line.
bool writeNameLine(std::FILE *out, const char *keyword, const std::string &name,
                   std::string *error) {
  if (hasLineBreak(name)) {
    *error = std::string("a name for '") + keyword + "' contains a line break";
    return false;
  }
  std::fputs(keyword, out);
  if (!name.empty()) std::fputc(' ', out);
  std::fputs(name.c_str(), out);
  std::fputc('\n', out);
  return true;
}

}  // namespace

bool writeObjStream(std::FILE *out, const ObjMesh &mesh, std::string *error) {
  const std::string *objectInForce = nullptr;
  if (!mesh.objectName.empty()) {
    if (!writeNameLine(out, "o", mesh.objectName, error)) return false;
    objectInForce = &mesh.objectName;
  }

  char line[256];
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    char *p = line;
    *p++ = 'v';
    for (double coordinate : mesh.positions[i]) {
      if (!std::isfinite(coordinate)) {
        *error = "vertex " + std::to_string(i + 1) + " has a coordinate that is not finite";
        return false;
      }
      *p++ = ' ';
      p = std::to_chars(p, line + sizeof line, coordinate).ptr;
    }
    *p++ = '\n';
    std::fwrite(line, 1, p - line, out);
  }

  const int vertexCount = static_cast<int>(mesh.positions.size());
  (void)vertexCount;  // only the asserts use it
  int surfaceInForce = -1;
  int groupSetInForce = 0;
  bool faceObjectInForce = false;  // a face's own object is in force
  std::string faceLine;
  for (const ObjFace &face : mesh.faces) {
    if (face.object >= 0) {
      assert(static_cast<size_t>(face.object) < mesh.objectNames.size());
      const std::string &name = mesh.objectNames[face.object];
      if (objectInForce == nullptr || *objectInForce != name) {
        if (!writeNameLine(out, "o", name, error)) return false;
        objectInForce = &name;
      }
      faceObjectInForce = true;
    } else if (faceObjectInForce) {
      // A face of no object after a face of one: an `o` line without a name
      // ends the object (the space makes it an `o` line for the reader).
      // Faces of no object under the leading line alone stay in it.
      std::fputs("o \n", out);
      objectInForce = nullptr;
      faceObjectInForce = false;
    }
    if (face.groupSet != groupSetInForce) {
      assert(face.groupSet >= 0 && static_cast<size_t>(face.groupSet) < mesh.groupSets.size());
      std::string names;
      for (const std::string &group : mesh.groupSets[face.groupSet])
        names += (names.empty() ? "" : " ") + group;
      if (!writeNameLine(out, "g", names, error)) return false;
      groupSetInForce = face.groupSet;
    }
    if (face.surface != surfaceInForce) {
      assert(face.surface >= 0 && static_cast<size_t>(face.surface) < mesh.surfaceNames.size());
      // An empty name reads back as the default surface, so say so.
      const std::string &surface = mesh.surfaceNames[face.surface];
      if (!writeNameLine(out, "usemtl", surface.empty() ? kDefaultSurfaceName : surface, error))
        return false;
      surfaceInForce = face.surface;
    }
    faceLine.assign("f");
    for (int vertex : face.vertices) {
      assert(vertex >= 0 && vertex < vertexCount);
      char number[16];
      number[0] = ' ';
      char *end = std::to_chars(number + 1, number + sizeof number, vertex + 1).ptr;
      faceLine.append(number, end);
    }
    faceLine.push_back('\n');
    std::fwrite(faceLine.data(), 1, faceLine.size(), out);
  }
  return true;
}

bool prepareObjFile(const std::string &path, const ObjMesh &mesh, PreparedFile *file,
                    std::string *error) {
  return file->prepare(
      path,
      [&](std::FILE *out, std::string *contentError) {
        return writeObjStream(out, mesh, contentError);
      },
      error);
}

bool writeObjFile(const std::string &path, const ObjMesh &mesh, std::string *error) {
  PreparedFile file;
  return prepareObjFile(path, mesh, &file, error) && file.commit(error);
}
