// Moving a mesh between the OBJ model and the host's object.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/inherited_corners.h"
#include "host/mesh_object.h"
#include "host/formats/obj_mesh.h"
#include "host/formats/obj_writer.h"
#include "cli/ordered_ids.h"

namespace ewcli {

// The name of the host's object for an input: the one the command line
// gives (or none), else the input's leading object (its `o` line), else the
// file's base name.
std::string hostObjectName(const CommandLine &commandLine, const ewhost::formats::ObjMesh &input);

// Whether the mesh is one a command can work on: false with *error when it
// holds no faces (an empty or a binary file, say).
bool meshIsUsable(const ewhost::formats::ObjMesh &mesh, std::string *error);

// Fills an object that has never held a point or polygon with the mesh: its
// surfaces in table order, then the vertices as points and the faces as
// polygons, both in file order on the primary layer, selected where the flags
// (one per vertex, one per face) say so. Face i becomes polygon i + 1. The
// positions move into the object, leaving the mesh without them, unless its
// faces carry texture coordinates or normals (they are copied then). Returns
// false with *error when the mesh is not usable (see meshIsUsable) or the
// object refuses a face.
bool loadIntoObject(ewhost::formats::ObjMesh *mesh, const std::vector<char> &pointsSelected,
                    const std::vector<char> &polygonsSelected, ewhost::MeshObject *object,
                    std::string *error);

// Frees what loadIntoObject put into the object (the faces' vertices; the
// positions moved there) and keeps what the object cannot hold (material
// libraries, texture coordinates, normals, groups and objects) for writing.
// Where the faces carry texture coordinates or normals the vertices and
// positions stay too: the new polygons interpolate in their source faces.
void keepWhatTheObjectLacks(ewhost::formats::ObjMesh *input);

// The object as a mesh to write: its name, every live point in creation
// order, every live polygon in creation order. With the input it was loaded
// from (after keepWhatTheObjectLacks), the result keeps the input's material
// libraries, texture coordinates and normals, and the polygons that are still
// faces of the input keep their texture coordinates, normals, groups and
// object. The input's leading object is the host's object, so its faces are
// written under the object's name. A new polygon that inherited names the
// face it comes from takes that face's groups and object, and the texture
// coordinates and normals inherited gives it (which the input's lists must
// hold); the others are written under the object's name. When the input has
// groups or more than one object, each input face is followed by the new
// polygons that come from it, so that every object and group keeps its
// polygons together; otherwise the new polygons follow the input's faces.
// The source reads the object, the input and inherited as they are; none may
// change while it is used.
class ObjectSource : public ewhost::formats::ObjSource {
 public:
  explicit ObjectSource(const ewhost::MeshObject &object,
                        const ewhost::formats::ObjMesh *input = nullptr,
                        const InheritedCorners *inherited = nullptr);

  // The 0-based face numbers of the selected polygons, found on the first
  // call (a scan; not to be called from several threads at once).
  const std::vector<size_t> &selectedFaces() const;
  // What the new polygons lack of what the input's faces had, one line, or none.
  const std::vector<std::string> &notes() const { return notes_; }

  const std::vector<std::string> &materialLibraries() const override;
  const std::string &objectName() const override { return objectName_; }
  size_t vertexCount() const override { return points_.size(); }
  const ewhost::formats::ObjPosition &vertex(size_t i) const override;
  const std::vector<ewhost::formats::ObjTexcoord> &texcoords() const override;
  const std::vector<ewhost::formats::ObjPosition> &normals() const override;
  size_t faceCount() const override { return polygons_.size(); }
  ewhost::formats::ObjFaceNames faceNames(size_t i) const override;
  ewhost::formats::ObjFaceView face(size_t i, std::vector<int> *scratch) const override;

 private:
  ewhost::formats::ObjFaceNames namesOf(LWPolID id) const;
  void placeNewPolygonsAtTheirSources();
  LWPolID polygonAt(size_t i) const { return order_.empty() ? polygons_[i] : order_[i]; }

  const ewhost::MeshObject &object_;
  const ewhost::formats::ObjMesh &input_;
  const InheritedCorners &inherited_;
  std::string objectName_;
  int leadingObject_ = -1;      // the input's object that is the host's object
  OrderedIds points_;           // the point of each vertex
  OrderedIds polygons_;         // the polygon of each face, in creation order
  std::vector<LWPolID> order_;  // when not empty: the polygon of each face
  mutable std::optional<std::vector<size_t>> selectedFaces_;  // once asked for
  std::vector<std::string> notes_;
};

// The object as an OBJ mesh, as an ObjectSource gives it (surface, group and
// object tables in order of first use). *selectedFaces gets the 0-based face
// numbers of the selected polygons; *notes, when given, the source's notes.
ewhost::formats::ObjMesh meshFromObject(const ewhost::MeshObject &object,
                                        std::vector<size_t> *selectedFaces,
                                        const ewhost::formats::ObjMesh *input = nullptr,
                                        std::vector<std::string> *notes = nullptr,
                                        const InheritedCorners *inherited = nullptr);

}  // namespace ewcli
