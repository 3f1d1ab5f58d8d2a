// Moving a mesh between the OBJ model and the host's object; both directions
// are one pass over the elements.
#include "mesh_transfer.h"

#include <cassert>

bool loadIntoObject(const ObjMesh &mesh, const std::vector<char> &pointsSelected,
                    const std::vector<char> &polygonsSelected, ewhost::MeshObject *object,
                    std::string *error) {
  assert(object->lastPointId() == 0 && object->lastPolygonId() == 0);
  assert(pointsSelected.size() == mesh.positions.size());
  assert(polygonsSelected.size() == mesh.faces.size());
  if (mesh.faces.empty()) {
    *error = "the file holds no polygons, so there is nothing to work on";
    return false;
  }

  std::vector<int> surfaceIndices;
  surfaceIndices.reserve(mesh.surfaceNames.size());
  for (const std::string &name : mesh.surfaceNames)
    surfaceIndices.push_back(object->addSurface(name));

  const int layer = object->primaryLayer();
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const LWPntID id = object->addPoint(mesh.positions[i], layer);
    if (pointsSelected[i]) object->setPointSelected(id, true);
  }

  // Point i + 1 is vertex i.
  std::vector<LWPntID> facePoints;
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    const ObjFace &face = mesh.faces[i];
    facePoints.clear();
    for (int vertex : mesh.vertices(face)) facePoints.push_back(static_cast<LWPntID>(vertex + 1));
    const LWPolID id = object->addPolygon(facePoints.data(), static_cast<int>(facePoints.size()),
                                          surfaceIndices[static_cast<size_t>(face.surface)],
                                          LWPOLTYPE_FACE, layer);
    if (id == 0) {
      *error = "the host refused face " + std::to_string(i + 1);
      return false;
    }
    assert(id == i + 1);
    if (polygonsSelected[i]) object->setPolygonSelected(id, true);
  }
  return true;
}

void keepWhatTheObjectLacks(ObjMesh *input) {
  std::vector<ObjPosition>().swap(input->positions);
  std::vector<int>().swap(input->cornerVertices);
}

namespace {

// Gives every name of an input table the index of its first use in the result.
class NameMap {
 public:
  explicit NameMap(size_t inputSize) : indices_(inputSize, -1) {}
  template <class Name>
  int map(int inputIndex, const Name &name, std::vector<Name> *table) {
    int &index = indices_[static_cast<size_t>(inputIndex)];
    if (index < 0) {
      index = static_cast<int>(table->size());
      table->push_back(name);
    }
    return index;
  }

 private:
  std::vector<int> indices_;
};

ObjMesh buildMesh(const ewhost::MeshObject &object, ObjMesh *input,
                  std::vector<size_t> *selectedFaces, std::vector<std::string> *notes) {
  ObjMesh mesh;
  if (object.name().has_value()) mesh.objectName = *object.name();

  std::vector<int> vertexOfPoint(static_cast<size_t>(object.lastPointId()) + 1, -1);
  mesh.positions.reserve(object.pointCount());
  object.forEachPoint([&](const ewhost::MeshPoint &point) {
    vertexOfPoint[point.id] = static_cast<int>(mesh.positions.size());
    mesh.positions.push_back(point.position);
  });

  static const ObjMesh kNoInput;
  const ObjMesh &source = input != nullptr ? *input : kNoInput;
  const bool withTexcoords = !source.cornerTexcoords.empty();
  const bool withNormals = !source.cornerNormals.empty();
  const bool withGroups = source.groupSets.size() > 1;
  if (input != nullptr) {
    mesh.materialLibraries = input->materialLibraries;
    mesh.texcoords = std::move(input->texcoords);
    mesh.normals = std::move(input->normals);
  }
  // The input's leading object, and faces before any `o`, are the host's
  // object; it is written under the object's name (or none).
  int leadingObject = -1;
  for (size_t i = 0; i < source.objectNames.size(); ++i)
    if (source.objectNames[i] == source.objectName) leadingObject = static_cast<int>(i);
  const int hostObject = mesh.objectName.empty() ? -1 : 0;
  if (hostObject == 0) mesh.objectNames.push_back(mesh.objectName);

  std::vector<int> tableIndexOfSurface(static_cast<size_t>(object.surfaceCount()), -1);
  NameMap groupSets(source.groupSets.size());
  NameMap objects(source.objectNames.size());
  mesh.faces.reserve(object.polygonCount());
  selectedFaces->clear();
  size_t newPolygons = 0;
  std::vector<int> vertices, texcoords, normals;
  object.forEachPolygon([&](const ewhost::MeshPolygon &polygon) {
    int &tableIndex = tableIndexOfSurface[static_cast<size_t>(polygon.surface)];
    if (tableIndex < 0) {
      tableIndex = static_cast<int>(mesh.surfaceNames.size());
      mesh.surfaceNames.push_back(object.surfaceName(polygon.surface));
    }
    vertices.clear();
    for (LWPntID id : polygon.points) {
      assert(vertexOfPoint[id] >= 0 && "a live polygon uses live points");
      vertices.push_back(vertexOfPoint[id]);
    }
    // Polygon i + 1 that is still live is face i of the input, untouched.
    const bool fromInput = polygon.id <= source.faces.size();
    const ObjFace *inputFace = fromInput ? &source.faces[polygon.id - 1] : nullptr;
    if (!fromInput) ++newPolygons;
    assert(!fromInput || inputFace->cornerCount == polygon.points.size);
    texcoords.assign(vertices.size(), -1);
    normals.assign(vertices.size(), -1);
    if (fromInput && withTexcoords) texcoords = source.texcoordsOf(*inputFace).toVector();
    if (fromInput && withNormals) normals = source.normalsOf(*inputFace).toVector();
    ObjFace &face = mesh.addFace(vertices.data(), static_cast<int>(vertices.size()),
                                 withTexcoords ? texcoords.data() : nullptr,
                                 withNormals ? normals.data() : nullptr);
    face.surface = tableIndex;
    face.object = hostObject;
    if (fromInput) {
      if (inputFace->groupSet != 0)
        face.groupSet = groupSets.map(inputFace->groupSet,
                                      source.groupSets[static_cast<size_t>(inputFace->groupSet)],
                                      &mesh.groupSets);
      if (inputFace->object >= 0 && inputFace->object != leadingObject)
        face.object = objects.map(inputFace->object,
                                  source.objectNames[static_cast<size_t>(inputFace->object)],
                                  &mesh.objectNames);
    }
    if (polygon.selected) selectedFaces->push_back(mesh.faces.size() - 1);
  });

  if (newPolygons > 0 && (withTexcoords || withNormals || withGroups)) {
    std::string lacking;
    const auto add = [&](bool lacks, const char *what) {
      if (lacks) lacking += std::string(lacking.empty() ? "" : ", ") + what;
    };
    add(withTexcoords, "texture coordinates");
    add(withNormals, "normals");
    add(withGroups, "group");
    notes->push_back("the " + std::to_string(newPolygons) + " new polygon(s) carry no " + lacking +
                     " of the input");
  }
  return mesh;
}

}  // namespace

ObjMesh meshFromObject(const ewhost::MeshObject &object, std::vector<size_t> *selectedFaces) {
  return buildMesh(object, nullptr, selectedFaces, nullptr);
}

ObjMesh meshFromObject(const ewhost::MeshObject &object, ObjMesh *input,
                       std::vector<size_t> *selectedFaces, std::vector<std::string> *notes) {
  return buildMesh(object, input, selectedFaces, notes);
}
