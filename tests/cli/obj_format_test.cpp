// The OBJ reader and writer: exact coordinates, shared points, names, bad
// files, and writes that never leave a half-written file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "atomic_file.h"
#include "obj_reader.h"
#include "obj_writer.h"
#include "temp_folder.h"

namespace {

uint64_t bitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

ObjMesh parse(const std::string &text, std::vector<std::string> *notes = nullptr) {
  ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(readObjText(text, "test.obj", &mesh, &error, notes)) << error;
  return mesh;
}

// Compares every field, positions bit for bit.
void expectSameMesh(const ObjMesh &a, const ObjMesh &b) {
  EXPECT_EQ(a.objectName, b.objectName);
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (size_t i = 0; i < a.positions.size(); ++i)
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(bitsOf(a.positions[i][k]), bitsOf(b.positions[i][k])) << "vertex " << i;
  ASSERT_EQ(a.faces.size(), b.faces.size());
  for (size_t i = 0; i < a.faces.size(); ++i) {
    EXPECT_EQ(a.faces[i].vertices, b.faces[i].vertices) << "face " << i;
    EXPECT_EQ(a.faces[i].surface, b.faces[i].surface) << "face " << i;
    EXPECT_EQ(a.faces[i].groupSet, b.faces[i].groupSet) << "face " << i;
    EXPECT_EQ(a.faces[i].object, b.faces[i].object) << "face " << i;
  }
  EXPECT_EQ(a.surfaceNames, b.surfaceNames);
  EXPECT_EQ(a.groupSets, b.groupSets);
  EXPECT_EQ(a.objectNames, b.objectNames);
}

ObjMesh writeAndReadBack(const ObjMesh &mesh) {
  TempFolder folder;
  std::string error;
  EXPECT_TRUE(writeObjFile(folder.file("mesh.obj"), mesh, &error)) << error;
  ObjMesh back;
  EXPECT_TRUE(readObjFile(folder.file("mesh.obj"), &back, &error)) << error;
  return back;
}

// Every feature the reader keeps, with CRLF, tabs, comments and blank lines.
const char *const kRichObj =
    "# comment\r\n"
    "mtllib nowhere.mtl\r\n"
    "v 0 0 0\r\n"
    "v\t1 0 0 1\r\n"
    "v 1 1 0\n"
    "v 0 1 0\n"
    "\n"
    "vt 0 0\n"
    "vn 0 0 1\n"
    "f 1/1/1 2//1 3/1 4\n"
    "o first\n"
    "v 0.1 0.2 0.3\n"
    "usemtl Red\n"
    "f -4 -3 -1\n"
    "g left right\n"
    "usemtl   Blue  \n"
    "f 2 3 5\n"
    "o second\n"
    "g\n"
    "usemtl Red\n"
    "f 3 4 5\n";

TEST(ObjReaderTest, KeepsPolygonsSharedPointsAndNames) {
  std::vector<std::string> notes;
  const ObjMesh mesh = parse(kRichObj, &notes);
  ASSERT_EQ(mesh.positions.size(), 5u);
  EXPECT_EQ(mesh.positions[1], (ObjPosition{1, 0, 0}));
  ASSERT_EQ(mesh.faces.size(), 4u);
  EXPECT_EQ(mesh.faces[0].vertices, (std::vector<int>{0, 1, 2, 3}));  // a quad stays a quad
  EXPECT_EQ(mesh.faces[1].vertices, (std::vector<int>{1, 2, 4}));     // relative indices
  EXPECT_EQ(mesh.faces[2].vertices, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(mesh.faces[3].vertices, (std::vector<int>{2, 3, 4}));

  // Surfaces in order of first use, without a material library.
  EXPECT_EQ(mesh.surfaceNames, (std::vector<std::string>{kDefaultSurfaceName, "Red", "Blue"}));
  EXPECT_EQ(mesh.faces[0].surface, 0);
  EXPECT_EQ(mesh.faces[1].surface, 1);
  EXPECT_EQ(mesh.faces[2].surface, 2);
  EXPECT_EQ(mesh.faces[3].surface, 1);

  ASSERT_EQ(mesh.groupSets.size(), 2u);
  EXPECT_EQ(mesh.groupSets[1], (std::vector<std::string>{"left", "right"}));
  EXPECT_EQ(mesh.faces[1].groupSet, 0);
  EXPECT_EQ(mesh.faces[2].groupSet, 1);
  EXPECT_EQ(mesh.faces[3].groupSet, 0);  // a bare "g" ends the groups

  EXPECT_EQ(mesh.objectNames, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(mesh.faces[0].object, -1);
  EXPECT_EQ(mesh.faces[1].object, 0);
  EXPECT_EQ(mesh.faces[3].object, 1);
  EXPECT_EQ(mesh.objectName, "");  // the first face has no object
  EXPECT_TRUE(notes.empty());
}

TEST(ObjReaderTest, ReadsCoordinatesCorrectlyRounded) {
  // Decimal texts whose nearest doubles a digit-by-digit sum misses, and
  // forms a number may take.
  const char *texts[] = {"0.1",
                         "0.3",
                         "2.2250738585072011e-308",
                         "9007199254740993",
                         "1.7976931348623157e308",
                         "4.9e-324",
                         "123456.789012345678",
                         "-0",
                         "+2.5",
                         "-1e-400",
                         "1E3"};
  std::string obj;
  for (const char *text : texts) obj += std::string("v ") + text + " 0 0\n";
  const ObjMesh mesh = parse(obj);
  ASSERT_EQ(mesh.positions.size(), std::size(texts));
  for (size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(bitsOf(mesh.positions[i][0]), bitsOf(std::strtod(texts[i], nullptr))) << texts[i];
}

TEST(ObjReaderTest, NotesSkippedLineAndPointElements) {
  std::vector<std::string> notes;
  const ObjMesh mesh = parse("v 0 0 0\nv 1 0 0\nv 1 1 0\nl 1 2\nl 2 3\np 1\nf 1 2 3\n", &notes);
  EXPECT_EQ(mesh.faces.size(), 1u);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].find("2 'l'"), std::string::npos) << notes[0];
  EXPECT_NE(notes[1].find("1 'p'"), std::string::npos) << notes[1];
}

struct BadFile {
  const char *name;
  const char *text;
  const char *errorPart;  // a part of the expected error text
};

class ObjReaderBadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(ObjReaderBadFileTest, GivesAClearErrorAndNoMesh) {
  ObjMesh mesh;
  mesh.positions.push_back({1, 2, 3});
  std::string error;
  EXPECT_FALSE(readObjText(GetParam().text, "bad.obj", &mesh, &error));
  EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
  EXPECT_TRUE(mesh.positions.empty());
  EXPECT_TRUE(mesh.faces.empty());
}

const BadFile kBadFiles[] = {
    {"IndexBeyondVertices", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n",
     "bad.obj:4: face refers to vertex 4"},
    {"FacesWithoutVertices", "f 1 2 3\n", "the file has 0 vertices"},
    {"IndexZero", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n", "bad.obj:4: vertex index 0"},
    {"RelativeIndexTooFar", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\nv 1 1 0\n", "bad.obj:3: relative"},
    {"LetterIndex", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 two 3\n", "bad.obj:4: malformed face"},
    {"HugeIndex", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 99999999999\n", "bad.obj:4: malformed face"},
    {"TooManySlashes", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1/1/1 2 3\n", "malformed face"},
    {"TwoVertexFace", "v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3: a face needs at least 3"},
    {"ShortVertex", "v 0 0\n", "bad.obj:1: malformed vertex"},
    {"VertexWithComma", "v 0,0,0\n", "malformed vertex"},
    {"NotFiniteVertex", "v 0 nan 0\n", "malformed vertex"},
    {"OverflowingVertex", "v 0 1e999 0\n", "malformed vertex"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ObjReaderBadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile> &testInfo) {
                           return std::string(testInfo.param.name);
                         });

TEST(ObjReaderTest, MissingOrUnreadableFileIsAnError) {
  TempFolder folder;
  ObjMesh mesh;
  std::string error;
  EXPECT_FALSE(readObjFile(folder.file("missing.obj"), &mesh, &error));
  EXPECT_NE(error.find("missing.obj: cannot open"), std::string::npos) << error;
  EXPECT_FALSE(readObjFile(folder.path().string(), &mesh, &error));  // a folder
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(ObjRoundTripTest, RandomCoordinatesReadBackBitForBit) {
  std::mt19937_64 random(20240611);
  ObjMesh mesh;
  const double unusualValues[] = {0.0,
                                  -0.0,
                                  0.1,
                                  1.0 / 3.0,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -1e-300};
  for (double value : unusualValues) mesh.positions.push_back({value, -value, value / 3});
  while (mesh.positions.size() < 3000) {
    ObjPosition position;
    for (double &coordinate : position) {
      // Random bit patterns cover every exponent; a third are of modelling sizes.
      if (mesh.positions.size() % 3 == 0) {
        coordinate = std::uniform_real_distribution<double>(-1000.0, 1000.0)(random);
        continue;
      }
      do {
        const uint64_t bits = random();
        std::memcpy(&coordinate, &bits, sizeof coordinate);
      } while (!std::isfinite(coordinate));
    }
    mesh.positions.push_back(position);
  }
  expectSameMesh(writeAndReadBack(mesh), mesh);
}

TEST(ObjRoundTripTest, ReadWriteReadGivesTheSameMesh) {
  const ObjMesh first = parse(kRichObj);
  expectSameMesh(writeAndReadBack(first), first);
  ObjMesh named = parse(std::string("o lead\n") + kRichObj);
  EXPECT_EQ(named.objectName, "lead");
  expectSameMesh(writeAndReadBack(named), named);
  // An `o` line without a name ends the object: the faces after it belong to
  // none, and must not be written into the object before them.
  const ObjMesh ended = parse(std::string(kRichObj) + "o \nf 1 2 3\n");
  EXPECT_EQ(ended.faces.back().object, -1);
  expectSameMesh(writeAndReadBack(ended), ended);
}

TEST(ObjWriterTest, WritesObjectVerticesAndSurfaceChanges) {
  ObjMesh mesh;
  mesh.objectName = "box";
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.1, 1, -2.5}};
  mesh.surfaceNames = {"Red", "Blue"};
  mesh.faces.resize(3);
  mesh.faces[0].vertices = {0, 1, 2};
  mesh.faces[1].vertices = {0, 2, 3};
  mesh.faces[2].vertices = {3, 2, 1};
  mesh.faces[2].surface = 1;
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(writeObjFile(folder.file("out.obj"), mesh, &error)) << error;
  EXPECT_EQ(fileText(folder.file("out.obj")),
            "o box\n"
            "v 0 0 0\n"
            "v 1 0 0\n"
            "v 1 1 0\n"
            "v 0.1 1 -2.5\n"
            "usemtl Red\n"
            "f 1 2 3\n"
            "f 1 3 4\n"
            "usemtl Blue\n"
            "f 4 3 2\n");
}

TEST(ObjWriterTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  TempFolder folder;
  const std::string target = folder.file("keep.obj");
  writeFile(target, "old content\n");
  chmod(target.c_str(), 0640);
  ObjMesh mesh;
  mesh.positions = {{0, 0, 0}, {1, std::nan(""), 0}};
  std::string error;
  EXPECT_FALSE(writeObjFile(target, mesh, &error));
  EXPECT_NE(error.find("vertex 2"), std::string::npos) << error;
  EXPECT_EQ(fileText(target), "old content\n");
  EXPECT_EQ(folder.entryCount(), 1u);

  // A write that succeeds replaces the content and keeps the permissions.
  mesh.positions[1][1] = 1;
  ASSERT_TRUE(writeObjFile(target, mesh, &error)) << error;
  EXPECT_EQ(fileText(target), "v 0 0 0\nv 1 1 0\n");
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(ObjWriterTest, UnwritablePathsFailWithoutCreatingAnything) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("sub"));
  ObjMesh mesh;
  std::string error;
  EXPECT_FALSE(writeObjFile(folder.file("no/such/folder/out.obj"), mesh, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(writeObjFile(folder.file("sub"), mesh, &error));  // a folder is in the way
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("sub")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("sub")));
  EXPECT_EQ(folder.entryCount(), 1u);
}

}  // namespace
