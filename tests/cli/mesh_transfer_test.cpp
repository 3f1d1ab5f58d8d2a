// Moving a mesh into the host's object and back.
#include "mesh_transfer.h"

#include <gtest/gtest.h>

#include "obj_reader.h"
#include "temp_folder.h"

namespace {

TEST(MeshTransferTest, ObjectHoldsTheMeshAndGivesItBack) {
  ObjMesh mesh;
  std::string error;
  ASSERT_TRUE(readObjFile(examplePath("surfaces.obj"), &mesh, &error)) << error;
  std::vector<char> points(mesh.positions.size(), 0);
  std::vector<char> polygons(mesh.faces.size(), 0);
  points[12] = 1;
  polygons[2] = polygons[6] = 1;

  ewhost::MeshObject object;
  object.setName(std::string("thing"));
  ASSERT_TRUE(loadIntoObject(mesh, points, polygons, &object, &error)) << error;
  EXPECT_EQ(object.pointCount(), mesh.positions.size());
  EXPECT_EQ(object.polygonCount(), mesh.faces.size());
  EXPECT_EQ(object.selectedPointCount(), 1u);
  EXPECT_EQ(object.selectedPolygonCount(), 2u);

  std::vector<size_t> selectedFaces;
  const ObjMesh back = meshFromObject(object, &selectedFaces);
  EXPECT_EQ(back.objectName, "thing");
  EXPECT_EQ(back.positions, mesh.positions);
  EXPECT_EQ(back.surfaceNames, mesh.surfaceNames);
  ASSERT_EQ(back.faces.size(), mesh.faces.size());
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    EXPECT_EQ(back.vertices(back.faces[i]).toVector(), mesh.vertices(mesh.faces[i]).toVector())
        << i;
    EXPECT_EQ(back.faces[i].surface, mesh.faces[i].surface) << i;
  }
  EXPECT_EQ(selectedFaces, (std::vector<size_t>{2, 6}));
}

TEST(MeshTransferTest, RemovedElementsLeaveNoGapsAndSurfacesFollowFirstUse) {
  ewhost::MeshObject object;
  object.addSurface("Unused");
  const LWPntID a = object.addPoint({0, 0, 0});
  const LWPntID gone = object.addPoint({5, 5, 5});
  const LWPntID b = object.addPoint({1, 0, 0});
  const LWPntID c = object.addPoint({1, 1, 0});
  const LWPolID first = object.addPolygon({a, gone, c}, "Blue");
  object.addPolygon({a, b, c}, "Red");
  object.addPolygon({c, b, a}, "Blue");
  object.removePolygon(first);
  object.removePoints({gone});

  std::vector<size_t> selectedFaces;
  const ObjMesh mesh = meshFromObject(object, &selectedFaces);
  EXPECT_EQ(mesh.positions, (std::vector<ObjPosition>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  ASSERT_EQ(mesh.faces.size(), 2u);
  EXPECT_EQ(mesh.vertices(mesh.faces[0]).toVector(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(mesh.vertices(mesh.faces[1]).toVector(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(mesh.surfaceNames, (std::vector<std::string>{"Red", "Blue"}));
  EXPECT_EQ(mesh.faces[1].surface, 1);
  EXPECT_TRUE(selectedFaces.empty());
}

}  // namespace
