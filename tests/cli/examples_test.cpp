// The example meshes: their sizes, shared points, names and winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/formats/obj_reader.h"
#include "temp_folder.h"

using ewhost::formats::ObjFace;
using ewhost::formats::ObjIndexSpan;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::readObjFile;

namespace {

// Newell's normal of a face (not normalised).
ObjPosition faceNormal(const ObjMesh &mesh, const ObjFace &face) {
  ObjPosition n{0, 0, 0};
  const ObjIndexSpan vertices = mesh.vertices(face);
  // The span's size is kept as an int so that the modulo below works on signed values like i.
  const int count = vertices.size;
  for (int i = 0; i < count; ++i) {
    const ObjPosition &a = mesh.positions[vertices[i]];
    // The modulo joins the last corner to the first; without that closing edge the sum would be
    // wrong. A unit square counter-clockwise in z = 0 sums to (0, 0, 2), twice its area along +Z.
    const ObjPosition &b = mesh.positions[vertices[(i + 1) % count]];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return n;
}

struct Example {
  const char *file;
  size_t points;
  size_t faces;
  bool flat;  // normal +Z everywhere; otherwise closed around the origin, normals outward
};

class ExampleMeshTest : public testing::TestWithParam<Example> {};

TEST_P(ExampleMeshTest, HasItsSizeAndWinding) {
  ObjMesh mesh;
  std::string error;
  ASSERT_TRUE(readObjFile(examplePath(GetParam().file), &mesh, &error)) << error;
  EXPECT_EQ(mesh.positions.size(), GetParam().points);
  // Fatal, unlike the point count, so the winding of an unexpected set of faces is not examined.
  ASSERT_EQ(mesh.faces.size(), GetParam().faces);
  std::vector<int> uses(mesh.positions.size(), 0);
  for (const ObjFace &face : mesh.faces) {
    const ObjPosition n = faceNormal(mesh, face);
    if (GetParam().flat) {
      EXPECT_GT(n[2], 0.0);
      // Exact zero is a fair demand for points at z = 0: every term of n[0] and n[1] then has a
      // zero factor.
      EXPECT_EQ(n[0], 0.0);
      EXPECT_EQ(n[1], 0.0);
    } else {
      const ObjPosition &p = mesh.positions[mesh.vertices(face)[0]];
      // The dot product with a corner is positive when the face's plane has the origin behind it.
      // One corner is enough, as all points of the plane give the same product; a face at x = 1
      // must point towards +x.
      EXPECT_GT(n[0] * p[0] + n[1] * p[1] + n[2] * p[2], 0.0);
    }
    for (int vertex : mesh.vertices(face)) ++uses[vertex];
  }
  for (int count : uses) EXPECT_GT(count, 0) << "every point is used";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExampleMeshTest,
    testing::Values(Example{"quad.obj", 4, 1, true}, Example{"cube.obj", 8, 6, false},
                    Example{"plate3x3.obj", 16, 9, true}, Example{"touching_quads.obj", 7, 2, true},
                    Example{"surfaces.obj", 13, 7, true}, Example{"plate5x5.obj", 36, 25, true},
                    Example{"hull_panels.obj", 24, 15, true}, Example{"crate.obj", 8, 6, false}),
    [](const testing::TestParamInfo<Example> &testInfo) {
      std::string name = testInfo.param.file;
      // Test names may not contain a dot, and underscores are discouraged, so touching_quads.obj
      // becomes touchingquads. Names must stay unique after this, so two files may not differ in
      // underscores alone.
      name = name.substr(0, name.find('.'));
      name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
      return name;
    });

TEST(ExampleMeshTest, TouchingQuadsShareExactlyOnePoint) {
  ObjMesh mesh;
  std::string error;
  ASSERT_TRUE(readObjFile(examplePath("touching_quads.obj"), &mesh, &error)) << error;
  std::vector<int> shared;
  // Corners are compared by point index, not by place: two coincident points with indices of their
  // own would not count as shared.
  for (int a : mesh.vertices(mesh.faces[0]))
    for (int b : mesh.vertices(mesh.faces[1]))
      if (a == b) shared.push_back(a);
  EXPECT_EQ(shared.size(), 1u);
}

TEST(ExampleMeshTest, SurfacesModelHasSurfacesAndGroups) {
  ObjMesh mesh;
  std::string error;
  ASSERT_TRUE(readObjFile(examplePath("surfaces.obj"), &mesh, &error)) << error;
  EXPECT_EQ(mesh.surfaceNames, (std::vector<std::string>{"Red", "Blue", "Green"}));
  ASSERT_EQ(mesh.groupSets.size(), 3u);
  std::vector<int> surfaces;
  std::vector<int> groups;
  for (const ObjFace &face : mesh.faces) {
    surfaces.push_back(face.surface);
    groups.push_back(face.groupSet);
  }
  // The last two faces return to index 0, so a surface used again reuses its entry instead of
  // adding a fourth name.
  EXPECT_EQ(surfaces, (std::vector<int>{0, 0, 1, 1, 2, 0, 0}));
  EXPECT_EQ(mesh.groupSets[groups[0]], std::vector<std::string>{"bottom"});
  EXPECT_EQ(mesh.groupSets[groups[3]], std::vector<std::string>{"top"});
  // The values index groupSets; set 0 is there but no face of this model uses it.
  EXPECT_EQ(groups, (std::vector<int>{1, 1, 1, 2, 2, 2, 2}));
}

}  // namespace
