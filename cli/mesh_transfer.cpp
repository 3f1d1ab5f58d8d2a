// Moving a mesh between the OBJ model and the host's object; both directions
// are one pass over the elements.
#include "mesh_transfer.h"

#include <cassert>

bool loadIntoObject(const ObjMesh &mesh, const std::vector<char> &pointsSelected,
                    const std::vector<char> &polygonsSelected, ewhost::MeshObject *object,
                    std::string *error) {
  assert(object->pointCount() == 0 && object->polygonCount() == 0);
  assert(pointsSelected.size() == mesh.positions.size());
  assert(polygonsSelected.size() == mesh.faces.size());

  std::vector<int> surfaceIndices;
  surfaceIndices.reserve(mesh.surfaceNames.size());
  for (const std::string &name : mesh.surfaceNames)
    surfaceIndices.push_back(object->addSurface(name));

  const int layer = object->primaryLayer();
  std::vector<LWPntID> pointIds;
  pointIds.reserve(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const LWPntID id = object->addPoint(mesh.positions[i], layer);
    if (pointsSelected[i]) object->setPointSelected(id, true);
    pointIds.push_back(id);
  }

  std::vector<LWPntID> facePoints;
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    const ObjFace &face = mesh.faces[i];
    facePoints.clear();
    for (int vertex : face.vertices) facePoints.push_back(pointIds[vertex]);
    const LWPolID id = object->addPolygon(facePoints.data(), static_cast<int>(facePoints.size()),
                                          surfaceIndices[face.surface], LWPOLTYPE_FACE, layer);
    if (id == 0) {
      *error = "the host refused face " + std::to_string(i + 1);
      return false;
    }
    if (polygonsSelected[i]) object->setPolygonSelected(id, true);
  }
  return true;
}

ObjMesh meshFromObject(const ewhost::MeshObject &object, std::vector<size_t> *selectedFaces) {
  ObjMesh mesh;
  if (object.name().has_value()) mesh.objectName = *object.name();

  std::vector<int> vertexOfPoint(static_cast<size_t>(object.lastPointId()) + 1, -1);
  mesh.positions.reserve(object.pointCount());
  object.forEachPoint([&](const ewhost::MeshPoint &point) {
    vertexOfPoint[point.id] = static_cast<int>(mesh.positions.size());
    mesh.positions.push_back(point.position);
  });

  std::vector<int> tableIndexOfSurface(static_cast<size_t>(object.surfaceCount()), -1);
  mesh.faces.reserve(object.polygonCount());
  selectedFaces->clear();
  object.forEachPolygon([&](const ewhost::MeshPolygon &polygon) {
    int &tableIndex = tableIndexOfSurface[polygon.surface];
    if (tableIndex < 0) {
      tableIndex = static_cast<int>(mesh.surfaceNames.size());
      mesh.surfaceNames.push_back(object.surfaceName(polygon.surface));
    }
    ObjFace face;
    face.surface = tableIndex;
    face.vertices.reserve(polygon.points.size);
    for (LWPntID id : polygon.points) {
      assert(vertexOfPoint[id] >= 0 && "a live polygon uses live points");
      face.vertices.push_back(vertexOfPoint[id]);
    }
    if (polygon.selected) selectedFaces->push_back(mesh.faces.size());
    mesh.faces.push_back(std::move(face));
  });
  return mesh;
}
