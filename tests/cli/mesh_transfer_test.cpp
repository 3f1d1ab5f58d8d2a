// Moving a mesh into the host's object and back.
#include "cli/mesh_transfer.h"

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/formats/obj_reader.h"
#include "program_runner.h"
#include "temp_folder.h"

using ewhost::formats::ObjFace;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::readObjFile;
using ewhost::formats::readObjText;
using namespace ewcli;

namespace {

// Moves meshes into the host's MeshObject and back, and checks what survives: points, polygons,
// surfaces and selection through the object itself, and texture coordinates, normals, groups and
// object names by rejoining them from the input mesh. Some tests call loadIntoObject and
// meshFromObject directly; others run the whole program and read the file it writes. Order matters
// in the direct tests: loading empties the mesh's positions, so anything needed from them is taken
// first, and keepWhatTheObjectLacks comes after the load and before the input is handed to
// meshFromObject.
TEST(MeshTransferTest, ObjectHoldsTheMeshAndGivesItBack) {
  ObjMesh mesh;
  std::string error;
  ASSERT_TRUE(readObjFile(examplePath("surfaces.obj"), &mesh, &error)) << error;
  // One flag per point and one per face, in mesh order; nonzero means selected.
  std::vector<char> points(mesh.positions.size(), 0);
  std::vector<char> polygons(mesh.faces.size(), 0);
  // Point 12 is the last of the model's 13 and face 6 the last of its 7, so a transfer that stops
  // one short loses a selected element.
  points[12] = 1;
  polygons[2] = polygons[6] = 1;

  ewhost::MeshObject object;
  object.setName(std::string("thing"));
  // A copy, because the load below takes the positions out of the mesh and the comparison at the
  // end still needs them.
  const std::vector<ObjPosition> positions = mesh.positions;
  ASSERT_TRUE(loadIntoObject(&mesh, points, polygons, &object, &error)) << error;
  EXPECT_TRUE(mesh.positions.empty()) << "the positions moved into the object";
  EXPECT_EQ(object.pointCount(), positions.size());
  EXPECT_EQ(object.polygonCount(), mesh.faces.size());
  EXPECT_EQ(object.selectedPointCount(), 1u);
  EXPECT_EQ(object.selectedPolygonCount(), 2u);

  std::vector<size_t> selectedFaces;
  const ObjMesh back = meshFromObject(object, &selectedFaces);
  EXPECT_EQ(back.objectName, "thing");
  EXPECT_EQ(back.positions, positions);
  EXPECT_EQ(back.surfaceNames, mesh.surfaceNames);
  ASSERT_EQ(back.faces.size(), mesh.faces.size());
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    EXPECT_EQ(back.vertices(back.faces[i]).toVector(), mesh.vertices(mesh.faces[i]).toVector())
        << i;
    EXPECT_EQ(back.faces[i].surface, mesh.faces[i].surface) << i;
  }
  // Indices are 0-based positions in the returned mesh's faces, the same ones flagged above.
  EXPECT_EQ(selectedFaces, (std::vector<size_t>{2, 6}));
}

TEST(MeshTransferTest, RemovedElementsLeaveNoGapsAndSurfacesFollowFirstUse) {
  ewhost::MeshObject object;
  // No polygon ever uses this surface, so it must not show up among the names read back.
  object.addSurface("Unused");
  const LWPntID a = object.addPoint({0, 0, 0});
  // Created between a and b so that its removal leaves a hole in the middle: b and c must move
  // down to indices 1 and 2.
  const LWPntID gone = object.addPoint({5, 5, 5});
  const LWPntID b = object.addPoint({1, 0, 0});
  const LWPntID c = object.addPoint({1, 1, 0});
  const LWPolID first = object.addPolygon({a, gone, c}, "Blue");
  object.addPolygon({a, b, c}, "Red");
  object.addPolygon({c, b, a}, "Blue");
  // The polygon goes before its point, so no remaining polygon refers to the point when it is
  // removed.
  object.removePolygon(first);
  object.removePoints({gone});

  std::vector<size_t> selectedFaces;
  const ObjMesh mesh = meshFromObject(object, &selectedFaces);
  EXPECT_EQ(mesh.positions, (std::vector<ObjPosition>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  ASSERT_EQ(mesh.faces.size(), 2u);
  EXPECT_EQ(mesh.vertices(mesh.faces[0]).toVector(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(mesh.vertices(mesh.faces[1]).toVector(), (std::vector<int>{2, 1, 0}));
  // Blue was used first by the removed polygon, which no longer counts. The surviving polygons use
  // Red and then Blue, which makes Blue index 1 for the second face.
  EXPECT_EQ(mesh.surfaceNames, (std::vector<std::string>{"Red", "Blue"}));
  EXPECT_EQ(mesh.faces[1].surface, 1);
  EXPECT_TRUE(selectedFaces.empty());
}

}  // namespace

namespace {

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// Two quads and a triangle with texture coordinates, normals, groups and
// objects; "lid" is the file's leading object.
const char *const kDressedObj =
    "mtllib looks.mtl\n"
    "o lid\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n"
    "g top\n"
    "usemtl Red\n"
    "f 1/1/1 2/2/1 3/3/1 4/1/1\n"
    "f 2/1 5/2 6/3 3/1\n"
    "o handle\n"
    "g\n"
    "f 5//1 6//1 3//1\n";

TEST(MeshTransferTest, UntouchedPolygonsKeepWhatTheObjectCannotHold) {
  ObjMesh input;
  std::string error;
  ASSERT_TRUE(readObjText(kDressedObj, "dressed.obj", &input, &error)) << error;
  ewhost::Host host;
  host.object().setName(std::string("Renamed"));
  // All flags are zero, so nothing is selected. Both vectors are sized before the call begins,
  // while the input still has its positions.
  ASSERT_TRUE(loadIntoObject(&input, std::vector<char>(input.positions.size(), 0),
                             std::vector<char>(input.faces.size(), 0), &host.object(), &error))
      << error;
  // From here on the input serves only as the source of what the object has no room for;
  // meshFromObject receives it below.
  keepWhatTheObjectLacks(&input);

  // An edit as a command makes: the first quad goes, a new quad takes its place.
  MeshEditOp *edit = host.editBegin(0, 0, OPSEL_DIRECT);
  // Fatal, since every following step goes through this pointer.
  ASSERT_NE(edit, nullptr);
  // Ids are taken to count from 1 in load order: these are the first quad's corners, and polygon 1
  // below is that quad.
  const LWPntID points[4] = {1, 2, 3, 4};
  // The 0 before the surface name gives no template polygon, so the new quad has no source to
  // inherit from, although it reuses the old one's points and surface.
  edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Red", 4, points);
  edit->remPoly(edit->state, 1);
  // Ends the edit without an error, so the changes are in the object before it is read back.
  edit->done(edit->state, EDERR_NONE, 0);

  std::vector<size_t> selectedFaces;
  std::vector<std::string> notes;
  ObjMesh output = meshFromObject(host.object(), &selectedFaces, &input, &notes);
  ASSERT_EQ(output.faces.size(), 3u);
  // Turns a face's indices into names, so the checks do not depend on how the output numbers its
  // tables. Group set 0 stands for no group and a negative object index for no object.
  const auto names = [&](const ObjFace &face) {
    return std::make_pair(
        face.groupSet == 0 ? std::vector<std::string>{} : output.groupSets[face.groupSet],
        face.object < 0 ? std::string() : output.objectNames[face.object]);
  };
  // The second quad, untouched: its corners' indices, its group, and the
  // leading object under the host object's name.
  const ObjFace &quad = output.faces[0];
  // The input line is f 2/1 5/2 6/3 3/1: its 1-based texture indices 1, 2, 3, 1 become 0, 1, 2, 0.
  // It names no normals, hence -1 at each corner below.
  EXPECT_EQ(output.texcoordsOf(quad).toVector(), (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(output.normalsOf(quad).toVector(), (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(names(quad), std::make_pair(std::vector<std::string>{"top"}, std::string("Renamed")));
  // The triangle keeps its normals and its own object.
  const ObjFace &triangle = output.faces[1];
  EXPECT_EQ(output.normalsOf(triangle).toVector(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(names(triangle), std::make_pair(std::vector<std::string>{}, std::string("handle")));
  // The new quad carries nothing of the input, and a note says so.
  const ObjFace &added = output.faces[2];
  EXPECT_EQ(output.texcoordsOf(added).toVector(), (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(output.normalsOf(added).toVector(), (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(names(added), std::make_pair(std::vector<std::string>{}, std::string("Renamed")));
  // One note covers the polygon and all the kinds of data it lacks, not one note per kind.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(contains(notes[0], "1 new polygon(s) carry no texture coordinates, normals, group"))
      << notes[0];
  EXPECT_EQ(output.materialLibraries, std::vector<std::string>{"looks.mtl"});
  // The tables come through whole although a face that used them is gone, which keeps the
  // surviving faces' indices valid.
  EXPECT_EQ(output.texcoords.size(), 3u);
  EXPECT_EQ(output.normals.size(), 1u);
}

TEST(MeshTransferTest, ProgramWritesBackNamesLibrariesAndCornerData) {
  TempFolder folder;
  writeFile(folder.file("dressed.obj"), kDressedObj);
  // Polygon numbers on the command line are 1-based, so 2 is the quad that has texture coordinates
  // but no normals.
  const ProgramRun run =
      runBinary(folder, {folder.file("dressed.obj"), "--select-polygons", "2", "--solo",
                         "--profile", "0,0 0.1,0.1", "-o", folder.file("out.obj")});
  ASSERT_EQ(run.status, 0) << run.err;
  // The new polygons lack nothing their source face had.
  EXPECT_FALSE(contains(run.err, "carry no")) << run.err;

  ObjMesh result;
  std::string error;
  ASSERT_TRUE(readObjFile(folder.file("out.obj"), &result, &error)) << error;
  EXPECT_EQ(result.objectName, "lid");
  EXPECT_EQ(result.objectNames, (std::vector<std::string>{"lid", "handle"}));
  EXPECT_EQ(result.materialLibraries, std::vector<std::string>{"looks.mtl"});
  // Two faces stay untouched, and the selected quad is replaced by five: one polygon along each of
  // its four sides for the profile's single step, plus the inset face.
  ASSERT_EQ(result.faces.size(), 2u + 5u);
  // The untouched quad and triangle keep theirs; the new polygons stand
  // where their source face stood, in its group and object, with texture
  // coordinates at every corner and, as it had none, no normals.
  EXPECT_EQ(result.texcoordsOf(result.faces[0]).toVector(), (std::vector<int>{0, 1, 2, 0}));
  // This first face is the unselected quad, whose corners all name the file's only normal.
  EXPECT_EQ(result.normalsOf(result.faces[0]).toVector(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(result.groupSets[result.faces[0].groupSet], std::vector<std::string>{"top"});
  const ObjFace &triangle = result.faces.back();
  EXPECT_EQ(result.normalsOf(triangle).toVector(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(result.objectNames[triangle.object], "handle");
  // Skips the untouched quad at the front and the triangle at the end, leaving faces 1 to 5, the
  // new ones.
  for (size_t i = 1; i + 1 < result.faces.size(); ++i) {
    const ObjFace &face = result.faces[i];
    EXPECT_EQ(result.groupSets[face.groupSet], std::vector<std::string>{"top"}) << i;
    EXPECT_EQ(result.objectNames[face.object], "lid") << i;
    EXPECT_EQ(result.texcoordsOf(face).size, 4) << i;
    for (int t : result.texcoordsOf(face)) EXPECT_GE(t, 0) << i;
    for (int n : result.normalsOf(face)) EXPECT_EQ(n, -1) << i;
  }
}

TEST(MeshTransferTest, ObjectIsNamedByTheCommandLineElseByTheFile) {
  ObjMesh named, unnamed;
  std::string error;
  ASSERT_TRUE(readObjText("o lid\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "a", &named, &error));
  ASSERT_TRUE(readObjText("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "b", &unnamed, &error));
  struct Case {
    std::vector<std::string> args;
    const ObjMesh *input;
    const char *name;
  };
  // An explicit option beats the file's own object name, which beats the name of the file;
  // --no-object-name yields an empty name even when the file has one. The second case gives box,
  // from the path on the command line and not from the "b" passed to the reader.
  const Case cases[] = {
      {{"dir/box.obj"}, &named, "lid"},
      {{"dir/box.obj"}, &unnamed, "box"},
      {{"dir/box.obj", "--object-name", "Given"}, &named, "Given"},
      {{"dir/box.obj", "--no-object-name"}, &named, ""},
  };
  for (const Case &c : cases) {
    CommandLine commandLine;
    ASSERT_TRUE(parseCommandLine(c.args, &commandLine, &error)) << error;
    EXPECT_EQ(hostObjectName(commandLine, *c.input), c.name) << c.args.back();
  }
}

TEST(MeshTransferTest, InputWithoutPolygonsIsRefused) {
  TempFolder folder;
  writeFile(folder.file("empty.obj"), "");
  writeFile(folder.file("points.obj"), "v 0 0 0\nv 1 0 0\n");
  // The length is given because the text contains zero bytes, at which a plain C string would end;
  // 13 counts the literal's closing zero too. The literal is split after \x7f because a hex escape
  // takes in every hex digit that follows, and E is one.
  writeFile(folder.file("binary.obj"), std::string("\x7f"
                                                   "ELF\x02\x01\x00\x00\xff\xfe\n\x01",
                                                   13));
  // Whatever the selection asks for: there is no face to select.
  const std::pair<const char *, const char *> cases[] = {
      {"empty.obj", "all"}, {"points.obj", "1-3"}, {"binary.obj", "surface:Red"}};
  for (const auto &[name, selection] : cases) {
    const ProgramRun run = runBinary(
        folder, {folder.file(name), "--select-polygons", selection, "-o", folder.file("out.obj")});
    // Not fatal, so the remaining inputs are still tried after one fails.
    EXPECT_EQ(run.status, 3) << name;
    EXPECT_TRUE(contains(run.err, "holds no polygons")) << run.err;
    EXPECT_FALSE(contains(run.out, "Edgewright Warning")) << run.out;
  }
  // All three runs name the same output file, so this one check after the loop shows that none of
  // them left it behind.
  EXPECT_FALSE(std::filesystem::exists(folder.file("out.obj")));
}

}  // namespace
