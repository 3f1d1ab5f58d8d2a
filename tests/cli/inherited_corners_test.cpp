// New polygons take over their source faces' texture coordinates, normals,
// groups and objects: the interpolation rule, and whole runs of the program
// (host and module) on small textured meshes read back from the written file.
#include "cli/inherited_corners.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cli/mean_value.h"
#include "host/formats/obj_reader.h"
#include "program_runner.h"
#include "temp_folder.h"

using ewhost::formats::ObjFace;
using ewhost::formats::ObjIndexSpan;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::ObjTexcoord;
using ewhost::formats::readObjFile;
using ewhost::formats::readObjText;
using namespace ewcli;

namespace {

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// An affine map of the plane, as texture coordinates of (x, y).
struct Affine {
  double a, b, c, d, e, f;  // (a x + b y + c, d x + e y + f)
  std::array<double, 2> at(double x, double y) const {
    return {a * x + b * y + c, d * x + e * y + f};
  }
};

TEST(MeanValueTest, AffineMapsAreReproducedInAndAroundConvexAndConcavePolygons) {
  const Affine map{0.5, 0.1, 0.2, -0.3, 0.7, 0.05};
  struct Case {
    const char *name;
    std::vector<ObjPosition> corners;
    std::vector<ObjPosition> places;
  };
  const std::vector<Case> cases = {
      {"concave L",
       {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}},
       // inside, in the notch (outside), far outside, on a side, on the
       // reflex corner, on the line of a side beyond its end
       {{0.5, 0.5, 0}, {1.5, 1.5, 0}, {-3, 7, 0}, {2, 0.25, 0}, {1, 1, 0}, {3, 1, 0}}},
      {"tilted triangle, places off its plane",
       {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}},
       {{0.2, 0.2, 5}, {-0.5, 0.3, 0.1}}},
      {"quad with a repeated corner",
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}},
       {{0.3, 0.6, 0}, {1, 1, 0}, {1.2, 1.1, 0}}},
  };
  std::vector<double> weights;
  for (const Case &c : cases) {
    PolygonPlane plane;
    ASSERT_TRUE(polygonPlane(c.corners.data(), static_cast<int>(c.corners.size()), &plane))
        << c.name;
    for (const ObjPosition &x : c.places) {
      meanValueWeights(c.corners.data(), static_cast<int>(c.corners.size()), plane, x, &weights);
      // The map is taken on the place's foot in the plane.
      const double off = (x[0] - plane.origin[0]) * plane.normal[0] +
                         (x[1] - plane.origin[1]) * plane.normal[1] +
                         (x[2] - plane.origin[2]) * plane.normal[2];
      const ObjPosition foot{x[0] - off * plane.normal[0], x[1] - off * plane.normal[1],
                             x[2] - off * plane.normal[2]};
      std::array<double, 3> sum{0, 0, 0};
      double total = 0;
      for (size_t i = 0; i < c.corners.size(); ++i) {
        for (size_t d = 0; d < 3; ++d) sum[d] += weights[i] * c.corners[i][d];
        total += weights[i];
      }
      EXPECT_NEAR(total, 1.0, 1e-12) << c.name;
      for (size_t d = 0; d < 3; ++d) EXPECT_NEAR(sum[d], foot[d], 1e-12) << c.name << " " << d;
      const std::array<double, 2> expected = map.at(foot[0], foot[1]);
      std::array<double, 2> interpolated{0, 0};
      for (size_t i = 0; i < c.corners.size(); ++i) {
        const std::array<double, 2> value = map.at(c.corners[i][0], c.corners[i][1]);
        interpolated[0] += weights[i] * value[0];
        interpolated[1] += weights[i] * value[1];
      }
      EXPECT_NEAR(interpolated[0], expected[0], 1e-12) << c.name;
      EXPECT_NEAR(interpolated[1], expected[1], 1e-12) << c.name;
    }
  }
  // A corner takes its own value alone, and a side only its two ends.
  const std::vector<ObjPosition> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  PolygonPlane plane;
  ASSERT_TRUE(polygonPlane(square.data(), 4, &plane));
  EXPECT_EQ(meanValueWeights(square.data(), 4, plane, {1, 1, 0}, &weights), 2);
  EXPECT_EQ(weights, (std::vector<double>{0, 0, 1, 0}));
  EXPECT_EQ(meanValueWeights(square.data(), 4, plane, {1, 0.25, 0}, &weights), -1);
  EXPECT_DOUBLE_EQ(weights[1], 0.75);
  EXPECT_DOUBLE_EQ(weights[2], 0.25);
  EXPECT_EQ(weights[0] + weights[3], 0.0);
}

// A flat mesh in the plane z = 0 whose faces map (x, y) to texture
// coordinates by one of two maps each; the two maps meet at a seam where
// faces of both share points. Every vertex has the normal (0.1 x, 0.1 y, 1),
// an affine field, so a face's interpolated normal at (x, y) is its unit
// vector. Face k is in group "g<map>" and in object "plate".
struct TexturedMesh {
  const char *name;
  std::vector<std::array<double, 2>> points;
  std::vector<std::vector<int>> faces;  // 1-based points
  std::vector<int> maps;                // per face
};

const Affine kMaps[2] = {{1, 0, 0, 0, 1, 0}, {1, 0, 1, 0, 1, 0}};

std::string objText(const TexturedMesh &mesh) {
  std::string text = "o plate\n";
  for (const auto &p : mesh.points)
    text += "v " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " 0\n";
  // vt of point i under map m is line m * points + i + 1.
  for (const Affine &map : kMaps)
    for (const auto &p : mesh.points) {
      const std::array<double, 2> t = map.at(p[0], p[1]);
      text += "vt " + std::to_string(t[0]) + " " + std::to_string(t[1]) + "\n";
    }
  for (const auto &p : mesh.points)
    text += "vn " + std::to_string(0.1 * p[0]) + " " + std::to_string(0.1 * p[1]) + " 1\n";
  int group = -1;
  for (size_t k = 0; k < mesh.faces.size(); ++k) {
    if (mesh.maps[k] != group) {
      group = mesh.maps[k];
      text += "g g" + std::to_string(group) + "\n";
    }
    text += "f";
    for (int p : mesh.faces[k]) {
      const int vt = group * static_cast<int>(mesh.points.size()) + p;
      text += " " + std::to_string(p) + "/" + std::to_string(vt) + "/" + std::to_string(p);
    }
    text += "\n";
  }
  return text;
}

std::array<double, 3> newellOf(const std::vector<ObjPosition> &corners) {
  std::array<double, 3> n{0, 0, 0};
  for (size_t i = 0; i < corners.size(); ++i) {
    const ObjPosition &a = corners[i];
    const ObjPosition &b = corners[(i + 1) % corners.size()];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  return {n[0] / length, n[1] / length, n[2] / length};
}

TEST(InheritedCornersTest, EveryNewCornerCarriesItsSourcesValuesInBothFormsWithAShift) {
  const std::vector<TexturedMesh> meshes = {
      // A 2 x 1 plate of unit quads, a seam between them.
      {"seam plate",
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}},
       {{1, 2, 5, 4}, {2, 3, 6, 5}},
       {0, 1}},
      {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {{1, 2, 3, 4, 5, 6}}, {0}},
      // Six triangles round a centre point, the seam through it.
      {"triangle fan",
       {{0, 0}, {1, 0}, {0.5, 0.8}, {-0.5, 0.8}, {-1, 0}, {-0.5, -0.8}, {0.5, -0.8}},
       {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}, {1, 6, 7}, {1, 7, 2}},
       {0, 0, 0, 1, 1, 1}},
      {"quad with a repeated point", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 2, 3, 3, 4}}, {0}},
      // Two quads that touch at one corner, where each gets a column of its own.
      {"quads touching at a corner",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 1}, {2, 2}, {1, 2}},
       {{1, 2, 3, 4}, {3, 5, 6, 7}},
       {0, 1}},
  };
  struct Form {
    const char *solo;
    const char *edges;
  };
  const Form forms[] = {
      {"--group", "--inner"}, {"--group", "--outer"}, {"--solo", "--inner"}, {"--solo", "--outer"}};
  for (const TexturedMesh &mesh : meshes) {
    for (const Form &form : forms) {
      const std::string what = std::string(mesh.name) + " " + form.solo + " " + form.edges;
      TempFolder folder;
      writeFile(folder.file("in.obj"), objText(mesh));
      const ProgramRun run =
          runBinary(folder, {folder.file("in.obj"), form.solo, form.edges, "--profile",
                             "0,0 0.05,0.02 0.1,0.1", "-o", folder.file("out.obj")});
      ASSERT_EQ(run.status, 0) << what << "\n" << run.err;
      EXPECT_FALSE(contains(run.err, "carry no")) << what << "\n" << run.err;
      ObjMesh out;
      std::string error;
      ASSERT_TRUE(readObjFile(folder.file("out.obj"), &out, &error)) << what << error;
      // Every face is new: the whole mesh was selected.
      ASSERT_GT(out.faces.size(), mesh.faces.size()) << what;
      for (size_t f = 0; f < out.faces.size(); ++f) {
        const ObjFace &face = out.faces[f];
        const std::string at = what + ", face " + std::to_string(f + 1);
        ASSERT_EQ(out.groupSets[face.groupSet].size(), 1u) << at;
        const int map = out.groupSets[face.groupSet][0] == "g1" ? 1 : 0;
        ASSERT_EQ(out.objectNames[face.object], "plate") << at;
        std::vector<ObjPosition> corners;
        double centreX = 0;
        for (int v : out.vertices(face)) {
          corners.push_back(out.positions[static_cast<size_t>(v)]);
          centreX += corners.back()[0] / face.cornerCount;
        }
        const std::array<double, 3> own = newellOf(corners);
        // A face lies parallel to its source, a side polygon does not.
        const bool isFace = std::fabs(own[2]) > 1 - 1e-12;
        // The group a polygon lands in is its source's: the plate's faces lie
        // on either side of x = 1. (A side polygon whose group were wrong
        // would fail the texture coordinates below, which the maps of the
        // two groups give apart.)
        if (isFace && std::string(mesh.name) == "seam plate") {
          EXPECT_EQ(map, centreX > 1 ? 1 : 0) << at;
        }
        const ObjIndexSpan texcoords = out.texcoordsOf(face), normals = out.normalsOf(face);
        ASSERT_EQ(texcoords.size, face.cornerCount) << at;
        ASSERT_EQ(normals.size, face.cornerCount) << at;
        for (int c = 0; c < face.cornerCount; ++c) {
          const ObjPosition &p = corners[static_cast<size_t>(c)];
          ASSERT_GE(texcoords[c], 0) << at;
          ASSERT_GE(normals[c], 0) << at;
          const ObjTexcoord &t = out.texcoords[static_cast<size_t>(texcoords[c])];
          const std::array<double, 2> expected = kMaps[map].at(p[0], p[1]);
          EXPECT_NEAR(t.values[0], expected[0], 1e-9) << at << " corner " << c;
          EXPECT_NEAR(t.values[1], expected[1], 1e-9) << at << " corner " << c;
          const ObjPosition &n = out.normals[static_cast<size_t>(normals[c])];
          EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-12) << at;
          std::array<double, 3> want = own;
          if (isFace) {
            const double length = std::sqrt(0.01 * p[0] * p[0] + 0.01 * p[1] * p[1] + 1);
            want = {0.1 * p[0] / length, 0.1 * p[1] / length, 1 / length};
          }
          for (size_t d = 0; d < 3; ++d)
            EXPECT_NEAR(n[d], want[d], 1e-9)
                << at << " corner " << c << (isFace ? " face" : " side");
        }
      }
    }
  }
}

}  // namespace

namespace {

// Two slopes of a roof meeting at a ridge, a seam along it: the left slope
// maps a point to its (x, y), the right to (x + 1, y).
const char *const kRoofObj =
    "v 0 0 0\nv 1 0 0\nv 1 1 0.5\nv 0 1 0.5\nv 1 2 0\nv 0 2 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 2 1\nvt 1 1\nvt 2 2\nvt 1 2\n"
    "vn 0 -0.4 0.9\nvn 0 0.4 0.9\n"
    "g left\nf 1/1/1 2/2/1 3/3/1 4/4/1\n"
    "g right\nf 4/6/2 3/5/2 5/7/2 6/8/2\n";

TEST(InheritedCornersTest, TheShiftMovesNoTextureCoordinateWhereSlopesMeet) {
  // A profile of shifts alone: every step sits on its column's source point
  // in the plane, so each corner takes its source face's value at that point,
  // even on the ridge, where the group form lifts the steps along the two
  // slopes' mean normal rather than along either slope's own.
  for (const char *edges : {"--inner", "--outer"}) {
    TempFolder folder;
    writeFile(folder.file("roof.obj"), kRoofObj);
    const ProgramRun run =
        runBinary(folder, {folder.file("roof.obj"), "--group", edges, "--profile",
                           "0,0 0,0.1 0,0.2", "-o", folder.file("out.obj")});
    ASSERT_EQ(run.status, 0) << run.err;
    ObjMesh in, out;
    std::string error;
    ASSERT_TRUE(readObjText(kRoofObj, "roof.obj", &in, &error)) << error;
    ASSERT_TRUE(readObjFile(folder.file("out.obj"), &out, &error)) << error;
    for (size_t f = 0; f < out.faces.size(); ++f) {
      const ObjFace &face = out.faces[f];
      const ObjFace &source = in.faces[out.groupSets[face.groupSet][0] == "left" ? 0 : 1];
      const ObjIndexSpan texcoords = out.texcoordsOf(face);
      ASSERT_EQ(texcoords.size, face.cornerCount) << edges << " face " << f + 1;
      for (int c = 0; c < face.cornerCount; ++c) {
        // The source corner nearest to the corner is the column's.
        const ObjPosition &p = out.positions[static_cast<size_t>(out.vertices(face)[c])];
        int nearest = 0;
        double best = 1e300;
        for (int k = 0; k < source.cornerCount; ++k) {
          const ObjPosition &q = in.positions[static_cast<size_t>(in.vertices(source)[k])];
          const double d = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
          if (d < best) best = d, nearest = k;
        }
        const ObjTexcoord &want =
            in.texcoords[static_cast<size_t>(in.texcoordsOf(source)[nearest])];
        const ObjTexcoord &got = out.texcoords[static_cast<size_t>(texcoords[c])];
        EXPECT_NEAR(got.values[0], want.values[0], 1e-9) << edges << " face " << f + 1;
        EXPECT_NEAR(got.values[1], want.values[1], 1e-9) << edges << " face " << f + 1;
      }
    }
  }
}

}  // namespace

namespace {

// Two objects as exporters write them: a material library, one `o` block
// per object with its own vertices, texture coordinates and normals, groups,
// materials and smoothing lines, indices counting across the whole file.
const char *const kTwoObjectsObj =
    "# two objects\n"
    "mtllib scene.mtl\n"
    "o Cube\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 1 0 0\nvn 0 1 0\nvn -1 0 0\n"
    "g Cube_Cube\n"
    "usemtl Wood\n"
    "s off\n"
    "f 1/1/1 4/4/1 3/3/1 2/2/1\nf 5/1/2 6/2/2 7/3/2 8/4/2\nf 1/1/3 2/2/3 6/3/3 5/4/3\n"
    "f 2/1/4 3/2/4 7/3/4 6/4/4\nf 3/1/5 4/2/5 8/3/5 7/4/5\nf 4/1/6 1/2/6 5/3/6 8/4/6\n"
    "o Plane\n"
    "v 3 0 0\nv 4 0 0\nv 5 0 0\nv 3 1 0\nv 4 1 0\nv 5 1 0\n"
    "vt 0 0\nvt 0.5 0\nvt 1 0\nvt 0 1\nvt 0.5 1\nvt 1 1\n"
    "vn 0 0 1\n"
    "g Plane_front\n"
    "usemtl Floor\n"
    "s 1\n"
    "f 9/5/7 10/6/7 13/9/7 12/8/7\n"
    "g Plane_back\n"
    "usemtl Grass\n"
    "f 10/6/7 11/7/7 14/10/7 13/9/7\n";

// The lines of a text that begin with the prefix.
std::vector<std::string> linesStartingWith(const std::string &text, const std::string &prefix) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

TEST(InheritedCornersTest, PolygonsBeveledInTheSecondObjectStayInItAndInTheirGroups) {
  for (const char *form : {"--group", "--solo"}) {
    TempFolder folder;
    writeFile(folder.file("scene.obj"), kTwoObjectsObj);
    const ProgramRun run =
        runBinary(folder, {folder.file("scene.obj"), "--select-polygons", "object:Plane", form,
                           "--profile", "0,0 0.1,0.05", "--keep-selected", "faces", "-o",
                           folder.file("out.obj"), "--selection-out", folder.file("sel.txt")});
    ASSERT_EQ(run.status, 0) << form << "\n" << run.err;
    EXPECT_FALSE(contains(run.err, "carry no")) << run.err;
    const std::string text = fileText(folder.file("out.obj"));
    // Each object and each group is written under one line of its own.
    EXPECT_EQ(linesStartingWith(text, "o "), (std::vector<std::string>{"o Cube", "o Plane"}))
        << text;
    EXPECT_EQ(linesStartingWith(text, "g "),
              (std::vector<std::string>{"g Cube_Cube", "g Plane_front", "g Plane_back"}))
        << text;

    ObjMesh in, out;
    std::string error;
    ASSERT_TRUE(readObjText(kTwoObjectsObj, "scene.obj", &in, &error)) << error;
    ASSERT_TRUE(readObjFile(folder.file("out.obj"), &out, &error)) << error;
    EXPECT_EQ(out.materialLibraries, in.materialLibraries);
    // The cube is as it was: its faces first, on the same places, with the
    // same texture coordinates, normals, material, group and object.
    ASSERT_GT(out.faces.size(), 6u + 2u);
    for (size_t f = 0; f < 6; ++f) {
      const ObjFace &a = in.faces[f], &b = out.faces[f];
      ASSERT_EQ(b.cornerCount, a.cornerCount);
      for (int c = 0; c < a.cornerCount; ++c) {
        EXPECT_EQ(out.positions[static_cast<size_t>(out.vertices(b)[c])],
                  in.positions[static_cast<size_t>(in.vertices(a)[c])]);
        EXPECT_EQ(out.texcoords[static_cast<size_t>(out.texcoordsOf(b)[c])].values,
                  in.texcoords[static_cast<size_t>(in.texcoordsOf(a)[c])].values);
        EXPECT_EQ(out.normals[static_cast<size_t>(out.normalsOf(b)[c])],
                  in.normals[static_cast<size_t>(in.normalsOf(a)[c])]);
      }
      EXPECT_EQ(out.surfaceNames[b.surface], "Wood");
      EXPECT_EQ(out.groupSets[b.groupSet], std::vector<std::string>{"Cube_Cube"});
      EXPECT_EQ(out.objectNames[b.object], "Cube");
    }
    // Every new polygon is in the second object, in its source's group, and
    // carries texture coordinates and a normal at every corner; the front
    // quad's (x < 4) come before the back quad's (x > 4).
    bool backSeen = false;
    for (size_t f = 6; f < out.faces.size(); ++f) {
      const ObjFace &face = out.faces[f];
      ASSERT_EQ(out.objectNames[face.object], "Plane") << form << " face " << f + 1;
      double centreX = 0;
      for (int v : out.vertices(face)) centreX += out.positions[static_cast<size_t>(v)][0];
      centreX /= face.cornerCount;
      const bool back = out.groupSets[face.groupSet] == std::vector<std::string>{"Plane_back"};
      if (!back) {
        EXPECT_EQ(out.groupSets[face.groupSet], std::vector<std::string>{"Plane_front"});
        EXPECT_FALSE(backSeen) << form << " face " << f + 1;
      }
      backSeen = backSeen || back;
      // A polygon of each quad lies over it, give or take the inset.
      EXPECT_EQ(back, centreX > 4) << form << " face " << f + 1;
      EXPECT_EQ(out.surfaceNames[face.surface], back ? "Grass" : "Floor");
      for (int t : out.texcoordsOf(face)) EXPECT_GE(t, 0) << form << " face " << f + 1;
      for (int n : out.normalsOf(face)) EXPECT_GE(n, 0) << form << " face " << f + 1;
      EXPECT_EQ(out.texcoordsOf(face).size, face.cornerCount);
      EXPECT_EQ(out.normalsOf(face).size, face.cornerCount);
    }
    // The selection names the written faces: the two new faces, parallel to
    // the plane.
    const std::vector<std::string> selected =
        linesStartingWith(fileText(folder.file("sel.txt")), "");
    ASSERT_EQ(selected.size(), 2u) << form;
    for (const std::string &line : selected) {
      const size_t f = std::stoul(line) - 1;
      ASSERT_LT(f, out.faces.size());
      EXPECT_EQ(out.objectNames[out.faces[f].object], "Plane") << form;
      for (int v : out.vertices(out.faces[f]))
        EXPECT_EQ(out.positions[static_cast<size_t>(v)][2], 0.05) << form << " face " << f + 1;
    }
  }
}

}  // namespace
