// bevel_check: what a bevel made of a mesh, for the sweep over other tools'
// models (scripts/sweep.sh); not a test.
//   bevel_check --profile INPUT.obj   prints the largest inset and a
//                                     profile sized to the mesh
//   bevel_check INPUT.obj OUTPUT.obj LARGEST_INSET
// prints one line of figures for the output: how far its farthest point lies
// beyond the input's box, its new faces, those with fewer than three distinct
// points, its new unused points, and the new faces that carry texture
// coordinates and normals; exits 1 when a point lies beyond the box by more
// than twice the largest inset, a new face has fewer than three distinct
// points, or a point is newly unused.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/formats/obj_reader.h"

using ewhost::formats::ObjFace;
using ewhost::formats::ObjIndexSpan;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::readObjFile;

namespace {

struct Box {
  double low[3] = {INFINITY, INFINITY, INFINITY};
  double high[3] = {-INFINITY, -INFINITY, -INFINITY};
};

// The box of the points that faces use.
Box boxOf(const ObjMesh &mesh) {
  Box box;
  for (int index : mesh.cornerVertices) {
    const ObjPosition &p = mesh.positions[static_cast<size_t>(index)];
    for (int k = 0; k < 3; ++k) {
      box.low[k] = std::min(box.low[k], p[k]);
      box.high[k] = std::max(box.high[k], p[k]);
    }
  }
  return box;
}

// A face as the exact positions of its corners in order.
std::string keyOf(const ObjMesh &mesh, const ObjFace &face) {
  std::string key;
  for (int index : mesh.vertices(face)) {
    const ObjPosition &p = mesh.positions[static_cast<size_t>(index)];
    key.append(reinterpret_cast<const char *>(p.data()), sizeof(double) * 3);
  }
  return key;
}

size_t unusedPoints(const ObjMesh &mesh) {
  std::vector<char> used(mesh.positions.size(), 0);
  for (int index : mesh.cornerVertices) used[static_cast<size_t>(index)] = 1;
  return static_cast<size_t>(std::count(used.begin(), used.end(), 0));
}

size_t distinctCorners(const ObjMesh &mesh, const ObjFace &face) {
  std::vector<ObjPosition> corners;
  for (int index : mesh.vertices(face))
    corners.push_back(mesh.positions[static_cast<size_t>(index)]);
  std::sort(corners.begin(), corners.end());
  return static_cast<size_t>(std::unique(corners.begin(), corners.end()) - corners.begin());
}

bool allCornersHave(const ObjIndexSpan &indices) {
  if (indices.begin() == indices.end()) return false;
  return std::none_of(indices.begin(), indices.end(), [](int index) { return index < 0; });
}

bool read(const char *path, ObjMesh *mesh) {
  std::string error;
  if (readObjFile(path, mesh, &error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--profile") == 0) {
    ObjMesh input;
    if (!read(argv[2], &input)) return 2;
    const Box box = boxOf(input);
    double diagonal = 0.0;
    for (int k = 0; k < 3; ++k) diagonal += (box.high[k] - box.low[k]) * (box.high[k] - box.low[k]);
    // A mesh without a face (which the program refuses) gets any profile.
    const double d = std::isfinite(diagonal) && diagonal > 0.0 ? std::sqrt(diagonal) * 0.01 : 0.1;
    std::printf("%.6g 0,0 %.6g,%.6g %.6g,%.6g\n", 2 * d, d, d / 2, 2 * d, d);
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: bevel_check --profile INPUT.obj\n"
                 "       bevel_check INPUT.obj OUTPUT.obj LARGEST_INSET\n");
    return 2;
  }
  ObjMesh input, output;
  if (!read(argv[1], &input) || !read(argv[2], &output)) return 2;
  const double largestInset = std::atof(argv[3]);
  const Box box = boxOf(input);

  double excess = 0.0;
  for (const ObjPosition &p : output.positions)
    for (int k = 0; k < 3; ++k) excess = std::max({excess, box.low[k] - p[k], p[k] - box.high[k]});

  std::unordered_set<std::string> inputFaces;
  bool texcoordsEverywhere = !input.faces.empty(), normalsEverywhere = !input.faces.empty();
  for (const ObjFace &face : input.faces) {
    inputFaces.insert(keyOf(input, face));
    texcoordsEverywhere = texcoordsEverywhere && allCornersHave(input.texcoordsOf(face));
    normalsEverywhere = normalsEverywhere && allCornersHave(input.normalsOf(face));
  }
  size_t newFaces = 0, degenerate = 0, withTexcoords = 0, withNormals = 0;
  for (const ObjFace &face : output.faces) {
    if (inputFaces.count(keyOf(output, face)) != 0) continue;
    ++newFaces;
    if (distinctCorners(output, face) < 3) ++degenerate;
    if (allCornersHave(output.texcoordsOf(face))) ++withTexcoords;
    if (allCornersHave(output.normalsOf(face))) ++withNormals;
  }
  const size_t unusedBefore = unusedPoints(input), unusedAfter = unusedPoints(output);
  const size_t newUnused = unusedAfter > unusedBefore ? unusedAfter - unusedBefore : 0;
  const bool sound = excess <= 2 * largestInset && degenerate == 0 && newUnused == 0;

  const auto share = [](bool wanted, size_t count) {
    return wanted ? std::to_string(count) : std::string("-");
  };
  std::printf(
      "%-5s beyond box %.3g (limit %.3g), new faces %zu, under 3 points %zu, new unused "
      "points %zu, new faces with vt %s, with vn %s\n",
      sound ? "ok" : "FAIL", excess, 2 * largestInset, newFaces, degenerate, newUnused,
      share(texcoordsEverywhere, withTexcoords).c_str(),
      share(normalsEverywhere, withNormals).c_str());
  return sound ? 0 : 1;
}
