// The OBJ reader and writer: exact coordinates, shared points, names, bad
// files, and writes that never leave a half-written file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "host/formats/atomic_file.h"
#include "host/formats/removal_on_stop.h"
#include "host/formats/obj_numbers.h"
#include "host/formats/obj_reader.h"
#include "host/formats/obj_writer.h"
#include "temp_folder.h"
#include "support/double_bits.h"

using ewhost::formats::kDefaultSurfaceName;
using ewhost::formats::ObjFaceNames;
using ewhost::formats::ObjFaceView;
using ewhost::formats::ObjIndexSpan;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::ObjSource;
using ewhost::formats::ObjTexcoord;
using ewhost::formats::PreparedFile;
using ewhost::formats::prepareObjFile;
using ewhost::formats::readObjFile;
using ewhost::formats::readObjText;
using ewhost::formats::readObjTextInParts;
using ewhost::formats::writeObjFile;
using ewhost::formats::writeObjStream;

namespace {

// Reads and writes OBJ text and checks that a mesh comes through unchanged. parse builds a mesh
// from text, writeAndReadBack sends one through a file in a temporary folder, and expectSameMesh
// compares two meshes with their numbers taken as bits, so that 0 and -0 differ. Further tests
// hold reading in parts against reading in one piece, the writer's number text against
// std::to_chars, and written files against the exact text or line count expected. The last ones
// make writes fail and check what is left in the folder.
ObjMesh parse(const std::string &text, std::vector<std::string> *notes = nullptr) {
  ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(readObjText(text, "test.obj", &mesh, &error, notes)) << error;
  return mesh;
}

// Compares every field, numbers bit for bit.
void expectSameMesh(const ObjMesh &a, const ObjMesh &b) {
  EXPECT_EQ(a.materialLibraries, b.materialLibraries);
  EXPECT_EQ(a.objectName, b.objectName);
  // Sizes are asserted ahead of each loop, as the index runs over a and would leave b's table if b
  // were shorter. A failed ASSERT ends this function but not the test that called it.
  ASSERT_EQ(a.texcoords.size(), b.texcoords.size());
  for (size_t i = 0; i < a.texcoords.size(); ++i) {
    ASSERT_EQ(a.texcoords[i].size, b.texcoords[i].size) << "texture coordinate " << i;
    // Just the first size values are compared: a coordinate may have fewer than three, and the
    // rest carry no meaning.
    for (int k = 0; k < a.texcoords[i].size; ++k)
      EXPECT_EQ(bitsOf(a.texcoords[i].values[k]), bitsOf(b.texcoords[i].values[k]));
  }
  ASSERT_EQ(a.normals.size(), b.normals.size());
  for (size_t i = 0; i < a.normals.size(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(bitsOf(a.normals[i][k]), bitsOf(b.normals[i][k]));
  // Positions use ASSERT inside the loop too, so a mesh of many thousand vertices reports its
  // first difference and not a flood of them.
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (size_t i = 0; i < a.positions.size(); ++i)
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(bitsOf(a.positions[i][k]), bitsOf(b.positions[i][k])) << "vertex " << i;
  ASSERT_EQ(a.faces.size(), b.faces.size());
  for (size_t i = 0; i < a.faces.size(); ++i) {
    EXPECT_EQ(a.vertices(a.faces[i]).toVector(), b.vertices(b.faces[i]).toVector()) << "face " << i;
    EXPECT_EQ(a.texcoordsOf(a.faces[i]).toVector(), b.texcoordsOf(b.faces[i]).toVector())
        << "face " << i;
    EXPECT_EQ(a.normalsOf(a.faces[i]).toVector(), b.normalsOf(b.faces[i]).toVector())
        << "face " << i;
    // These three are indices into the name tables. Equal indices mean equal names only if the
    // tables match as well, which is why the tables are compared below.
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
  // The mesh holds its own data, so it can be returned although the folder object ends here.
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
    "vt 0.25 0.5 1\n"
    "vn 0 0 1\n"
    "f 1/1/1 2//1 3/2 4\n"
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
  // This line separates with a tab and has a fourth value of 1. That value leaves the position as
  // it is and causes no note, as the last check shows.
  EXPECT_EQ(mesh.positions[1], (ObjPosition{1, 0, 0}));
  ASSERT_EQ(mesh.faces.size(), 4u);
  const auto vertices = [&](size_t face) { return mesh.vertices(mesh.faces[face]).toVector(); };
  EXPECT_EQ(vertices(0), (std::vector<int>{0, 1, 2, 3}));  // a quad stays a quad
  // The line is "f -4 -3 -1" with five vertices read so far: 5 - 4 = 1, 5 - 3 = 2 and 5 - 1 = 4.
  EXPECT_EQ(vertices(1), (std::vector<int>{1, 2, 4}));     // relative indices
  EXPECT_EQ(vertices(2), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(vertices(3), (std::vector<int>{2, 3, 4}));

  // Surfaces in order of first use, without a material library.
  EXPECT_EQ(mesh.surfaceNames, (std::vector<std::string>{kDefaultSurfaceName, "Red", "Blue"}));
  // The first face comes before any "usemtl" line and gets the default surface. The last face
  // names "Red" again and reuses index 1 without a new entry.
  EXPECT_EQ(mesh.faces[0].surface, 0);
  EXPECT_EQ(mesh.faces[1].surface, 1);
  EXPECT_EQ(mesh.faces[2].surface, 2);
  EXPECT_EQ(mesh.faces[3].surface, 1);

  // Set 0 is the empty one for faces without a group; the two names of one "g" line form a single
  // set.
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

  // Material libraries, texture coordinates and normals, and which corner has which.
  EXPECT_EQ(mesh.materialLibraries, std::vector<std::string>{"nowhere.mtl"});
  ASSERT_EQ(mesh.texcoords.size(), 2u);
  EXPECT_EQ(mesh.texcoords[0].size, 2);
  EXPECT_EQ(mesh.texcoords[1].size, 3);
  EXPECT_EQ(mesh.texcoords[1].values, (std::array<double, 3>{{0.25, 0.5, 1}}));
  EXPECT_EQ(mesh.normals, (std::vector<ObjPosition>{{0, 0, 1}}));
  // The face "1/1/1 2//1 3/2 4" uses all four corner forms. Each corner keeps its place, with -1
  // where it gives no index, so texture coordinates read 0, -1, 1, -1 and normals 0, 0, -1, -1.
  EXPECT_EQ(mesh.texcoordsOf(mesh.faces[0]).toVector(), (std::vector<int>{0, -1, 1, -1}));
  EXPECT_EQ(mesh.normalsOf(mesh.faces[0]).toVector(), (std::vector<int>{0, 0, -1, -1}));
  EXPECT_EQ(mesh.texcoordsOf(mesh.faces[1]).toVector(), (std::vector<int>{-1, -1, -1}));
  EXPECT_TRUE(notes.empty());
}

// Corners apart by any run of blanks, on lines of every length, the last
// one at the very end of the text without a line end.
TEST(ObjReaderTest, ReadsFacesWhateverBlanksSeparateTheCorners) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "v " + std::to_string(i) + " 0 0\n";
  const char *const blanks[] = {" ", "\t", "  ", " \t ", "\t\t\t", "     "};
  std::vector<std::vector<int>> expected;
  // One face for each corner count from 3 to 40, so the lines take many lengths and the indices
  // have one or two digits.
  for (int corners = 3; corners <= 40; ++corners) {
    std::string line = corners % 2 == 0 ? "f" : "f\t";
    expected.emplace_back();
    for (int k = 0; k < corners; ++k) {
      // The sum shifts the pattern from face to face: with 3 corners the separators are entries 3,
      // 4 and 5, with 4 corners they start at entry 4.
      line += blanks[(corners + k) % std::size(blanks)] + std::to_string(k + 1);
      expected.back().push_back(k);
    }
    // Each third line ends in extra blanks that must not count as a corner. The last line, with 40
    // corners, gets neither blanks nor a line end, so the text stops right after its final digit.
    text += line + (corners % 3 == 0 ? " \t" : "") + (corners < 40 ? "\r\n" : "");
  }
  // The same text is read in one piece and in three parts, so cuts between lines are covered as
  // well.
  for (size_t parts : {1, 3}) {
    ObjMesh mesh;
    std::string error;
    ASSERT_TRUE(readObjTextInParts(text, "t.obj", &mesh, &error, nullptr, parts)) << error;
    ASSERT_EQ(mesh.faces.size(), expected.size());
    size_t corners = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(mesh.vertices(mesh.faces[i]).toVector(), expected[i]) << "face " << i;
      corners += expected[i].size();
    }
    // The shared corner array must hold exactly the corners of all faces, 3 + 4 + ... + 40 = 817,
    // with none left over from runs of blanks.
    EXPECT_EQ(mesh.cornerVertices.size(), corners);
  }
}

// 9007199254740993 shows the difficulty: it is 2^53 + 1, halfway between two doubles, and the tie
// goes to the even one, 9007199254740992.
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
                         "1E3",
                         "499.9",
                         "0.30000000000000004",
                         "123456789012345",
                         "1234567890123456.5",
                         "-0.0",
                         "5.",
                         ".5"};
  std::string obj;
  for (const char *text : texts) obj += std::string("v ") + text + " 0 0\n";
  const ObjMesh mesh = parse(obj);
  ASSERT_EQ(mesh.positions.size(), std::size(texts));
  // std::strtod gives the expected value. Comparing bits matters for "-0" and for "-1e-400", which
  // is too small for a double and becomes zero with its minus sign kept.
  for (size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(bitsOf(mesh.positions[i][0]), bitsOf(std::strtod(texts[i], nullptr))) << texts[i];
}

TEST(ObjReaderTest, NotesWhatItSkipsOrDrops) {
  std::vector<std::string> notes;
  const ObjMesh mesh =
      parse("v 0 0 0 2\nv 1 0 0 0.5 0.5 0.5\nv 1 1 0 1\nl 1 2\nl 2 3\np 1\ns 1\nf 1 2 3\ns off\n",
            &notes);
  EXPECT_EQ(mesh.faces.size(), 1u);
  // There is one note for each kind of line, with a count, not one for each line. Two of the three
  // "v" lines are counted: one has a fourth value of 2, one has six values, while a fourth value
  // of 1 loses nothing.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_NE(notes[3].find("third value on 2 'v' line"), std::string::npos) << notes[3];
  EXPECT_NE(notes[0].find("2 'l'"), std::string::npos) << notes[0];
  EXPECT_NE(notes[1].find("1 'p'"), std::string::npos) << notes[1];
  EXPECT_NE(notes[2].find("skipped 2 's' line"), std::string::npos) << notes[2];
}

// The name becomes part of the test's name, so it must be unique and consist of letters and
// digits.
struct BadFile {
  const char *name;
  const char *text;
  const char *errorPart;  // a part of the expected error text
};

class ObjReaderBadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(ObjReaderBadFileTest, GivesAClearErrorAndNoMesh) {
  ObjMesh mesh;
  // The mesh starts with a point in it, so the emptiness checks below prove that a failed read
  // clears the caller's mesh and does not merely leave it alone.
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
    {"ShortVertex", "v 0 0\n", "bad.obj:1: malformed vertex"},
    {"VertexWithComma", "v 0,0,0\n", "malformed vertex"},
    {"NotFiniteVertex", "v 0 nan 0\n", "malformed vertex"},
    {"OverflowingVertex", "v 0 1e999 0\n", "malformed vertex"},
    {"TexcoordBeyondTheFile", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1/1 2/2 3/1\n",
     "bad.obj:5: face refers to texture coordinate 2, but the file has 1"},
    {"NormalBeforeTheFirst", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//-1 2//1 3//1\nvn 0 0 1\n",
     "bad.obj:4: relative normal index -1"},
    {"EmptyTexcoord", "vt\t\n", "bad.obj:1: malformed texture coordinate"},
    {"LetterInNormal", "vn 0 x 1\n", "malformed normal"},
    // A continued line keeps the numbers of the lines after it.
    {"ErrorAfterAContinuedLine", "v 0 0 0\nv 1 \\\n0 0\nv 1 1 0\nf 1 two 3\n",
     "bad.obj:5: malformed face"},
    {"Utf16OddByteCount", "\xFF\xFEv", "bad.obj: the file starts as UTF-16 (little-endian)"},
    {"Utf16LoneSurrogate", "\xFE\xFF\xDC\x01", "iconv -f UTF-16 -t UTF-8"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ObjReaderBadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile> &testInfo) {
                           return std::string(testInfo.param.name);
                         });

// The text as UTF-16 with a byte-order mark (the tests' texts are ASCII).
std::string utf16Of(const std::string &text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : text) {
    out.push_back(bigEndian ? '\0' : c);
    out.push_back(bigEndian ? c : '\0');
  }
  return out;
}

// Text as exporters write it reads as the plain text it stands for.
struct ExporterText {
  const char *name;
  std::string text;
  std::string plain;
};

class ObjReaderExporterTextTest : public testing::TestWithParam<ExporterText> {};

TEST_P(ObjReaderExporterTextTest, ReadsAsThePlainText) {
  for (size_t parts : {1, 2}) {
    ObjMesh mesh, plain;
    std::string error;
    ASSERT_TRUE(readObjTextInParts(GetParam().text, "t.obj", &mesh, &error, nullptr, parts))
        << error;
    ASSERT_TRUE(readObjText(GetParam().plain, "t.obj", &plain, &error)) << error;
    expectSameMesh(mesh, plain);
  }
}

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\n";

const ExporterText kExporterTexts[] = {
    {"CommentAfterAFace", kTriangle + "f 1 2 3 # seam\nf 1/1/1 2/1/1 3/1/1\t#\n",
     kTriangle + "f 1 2 3\nf 1/1/1 2/1/1 3/1/1\n"},
    {"CommentAfterNames",
     "mtllib a.mtl # library\no Body #o\ng left right # two\nusemtl Red # body\n" + kTriangle +
         "f 1 2 3\n",
     "mtllib a.mtl\no Body\ng left right\nusemtl Red\n" + kTriangle + "f 1 2 3\n"},
    {"CommentAfterNumbers",
     "v 0 0 0 # origin\nv 1 0 0 #x\nv 1 1 0\r\nvt 0.5 0.5 # uv\nf 1/1 2/1 3/1\n",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\r\nvt 0.5 0.5\nf 1/1 2/1 3/1\n"},
    {"CommentOnALineOfItsOwn", "  # a comment\n" + kTriangle + "\t# another\r\nf 1 2 3\n",
     kTriangle + "f 1 2 3\n"},
    {"ContinuedFace", kTriangle + "v 0 1 0\nf 1 2 \\\n  3 \\\r\n4\nf 4 3 2\n",
     kTriangle + "v 0 1 0\nf 1 2 3 4\nf 4 3 2\n"},
    {"ContinuedName", "usemtl \\\nRed\n" + kTriangle + "f 1 2 3",
     "usemtl Red\n" + kTriangle + "f 1 2 3"},
    {"Utf16LittleEndian", utf16Of(kRichObj, false), kRichObj},
    {"Utf16BigEndian", utf16Of(kRichObj, true), kRichObj},
    {"Utf16WithCommentAndContinuation", utf16Of(kTriangle + "f 1 2 \\\n3 # c\n", false),
     kTriangle + "f 1 2 3\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ObjReaderExporterTextTest, testing::ValuesIn(kExporterTexts),
                         [](const testing::TestParamInfo<ExporterText> &testInfo) {
                           return std::string(testInfo.param.name);
                         });

// A '#' inside a word is part of it; a UTF-16 file is noted as converted.
TEST(ObjReaderTest, HashInsideANameIsKeptAndUtf16IsNoted) {
  std::vector<std::string> notes;
  const ObjMesh mesh =
      parse(utf16Of("usemtl Mat#1 # old\n" + kTriangle + "f 1 2 3\n", false), &notes);
  EXPECT_EQ(mesh.surfaceNames, std::vector<std::string>{"Mat#1"});
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("read as UTF-16"), std::string::npos) << notes[0];
}

// A text read in parts on several threads gives what one pass gives: the
// mesh, its name tables in order of first use, the notes, and the first error.
TEST(ObjReaderTest, ReadingInPartsGivesWhatOnePassGives) {
  // The fixed seed makes the same text in each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string mixed = "mtllib a.mtl\n";
  const char *const names[] = {"usemtl Red\n", "usemtl Blue\n", "g left right\n", "g\n",
                               "o first\n",    "o second\n",    "s 1\n",          "l 1 2\n"};
  for (int i = 0; i < 400; ++i) {
    mixed += "v " + std::to_string(i % 7) + " " + std::to_string(i * 0.25) + " 0\r\n";
    // A bare carriage return stands between the two records. Whatever one pass makes of it, the
    // reading in parts has to make the same.
    if (i % 5 == 0) mixed += "vt 0.5 " + std::to_string(i) + "\rvn 0 0 1\n";
    // From i = 3 on at least four vertices stand before the face, so -3 and the absolute index i -
    // 1 both refer to existing ones.
    if (i >= 3 && random() % 2 == 0) {
      const std::string t = i >= 5 ? "/1" : "";
      // Relative and absolute indices are mixed in one face. A relative one depends on how many
      // vertices precede the line in the whole text, which a part cannot know from its own lines
      // alone.
      mixed += "f -1" + t + " -2 " + std::to_string(i - 1) + "//1 -3\n";
    }
    if (random() % 6 == 0) mixed += names[random() % std::size(names)];
  }
  // The loop wrote 400 vertices, so this face is just valid. The variant below with 401 fails at
  // the very end of the text.
  mixed += "f 1 2 400\n";
  // In the fourth text the bad vertex lies in the middle with more good text after it, and the
  // error must be the same however the text is cut. The last text starts with a UTF-8 byte order
  // mark.
  std::vector<std::string> texts = {kRichObj, mixed, mixed + "f 1 2 401\n",
                                    mixed + "v 1 x 2\n" + mixed, "\xEF\xBB\xBFv 0 0 0\n"};
  for (const BadFile &bad : kBadFiles) texts.push_back(bad.text);
  for (const std::string &text : texts) {
    ObjMesh whole;
    std::string wholeError;
    std::vector<std::string> wholeNotes;
    // Reading in one part sets the standard. Whether it succeeds is not asserted, since most of
    // these texts are meant to fail; the other readings have to agree with it.
    const bool wholeRead = readObjTextInParts(text, "t.obj", &whole, &wholeError, &wholeNotes, 1);
    // 64 parts are more than the short texts have lines, so some parts have no line of their own
    // to read.
    for (size_t parts : {2, 3, 7, 64}) {
      SCOPED_TRACE(std::to_string(parts) + " parts of " + text.substr(0, 40));
      ObjMesh split;
      std::string splitError;
      std::vector<std::string> splitNotes;
      EXPECT_EQ(readObjTextInParts(text, "t.obj", &split, &splitError, &splitNotes, parts),
                wholeRead);
      EXPECT_EQ(splitError, wholeError);
      EXPECT_EQ(splitNotes, wholeNotes);
      // The meshes are compared after a failed read as well, so both must be left in the same
      // state.
      expectSameMesh(split, whole);
    }
  }
}

TEST(ObjReaderTest, MissingOrUnreadableFileIsAnError) {
  TempFolder folder;
  ObjMesh mesh;
  std::string error;
  EXPECT_FALSE(readObjFile(folder.file("missing.obj"), &mesh, &error));
  EXPECT_NE(error.find("missing.obj: cannot open"), std::string::npos) << error;
  EXPECT_FALSE(readObjFile(folder.path().string(), &mesh, &error));  // a folder
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(ObjRoundTripTest, RandomCoordinatesReadBackBitForBit) {
  std::mt19937_64 random(20240611);
  ObjMesh mesh;
  // Both zeros, fractions without an exact binary form, and the limits of double: the smallest
  // normal and subnormal values and the largest finite one.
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
        // The vertex count stays the same while one position is filled, so its three coordinates
        // are all of this kind or all random bits.
        coordinate = std::uniform_real_distribution<double>(-1000.0, 1000.0)(random);
        continue;
      }
      // Bit patterns that mean infinity or NaN are drawn again, because the writer refuses a
      // coordinate that is not finite.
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
  // none, and stay so when written and read again.
  const ObjMesh ended =
      parse("v 0 0 0\nv 1 0 0\nv 0 1 0\no first\nf 1 2 3\no \nf 1 2 3\no second\nf 1 2 3\n");
  ASSERT_EQ(ended.faces.size(), 3u);
  EXPECT_EQ(ended.faces[1].object, -1);
  expectSameMesh(writeAndReadBack(ended), ended);
  // An `mtllib` line that names no library keeps nothing.
  const ObjMesh unnamed = parse("mtllib a.mtl\nmtllib \nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  EXPECT_EQ(unnamed.materialLibraries, std::vector<std::string>{"a.mtl"});
  expectSameMesh(writeAndReadBack(unnamed), unnamed);
}

TEST(ObjRoundTripTest, MaterialLibrariesTextureCoordinatesAndNormalsAreWrittenBack) {
  // The texture coordinates have one, two and three values, and the faces use the forms v/t/n,
  // v//n, v/t and plain v, so each must be written as it was read.
  const ObjMesh mesh = parse(
      "mtllib a.mtl b.mtl\nmtllib c.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0.5\nvt 0.1 0.2\n"
      "vt 0.1 0.2 0.3\nvn 0 0 1\nvn 0.6 0 0.8\nf 1/1/2 2/2/1 3/3/1\nf 3//2 2//2 1//2\n"
      "f 1/3 3/2 2/1\nf 1 2 3\n");
  const ObjMesh back = writeAndReadBack(mesh);
  expectSameMesh(back, mesh);
  // Two names on one "mtllib" line stay one entry, which lets the writer repeat the line as it
  // stood.
  EXPECT_EQ(back.materialLibraries, (std::vector<std::string>{"a.mtl b.mtl", "c.mtl"}));

  TempFolder folder;
  std::string error;
  ASSERT_TRUE(writeObjFile(folder.file("out.obj"), mesh, &error)) << error;
  const std::string text = fileText(folder.file("out.obj"));
  // Reading back alone would not notice a changed layout, so the text is searched too. The leading
  // line breaks tie most of these pieces to the start of a line.
  for (const char *line :
       {"mtllib a.mtl b.mtl\nmtllib c.mtl\n", "\nvt 0.5\nvt 0.1 0.2\n", "\nvn 0.6 0 0.8\n",
        "\nf 1/1/2 2/2/1 3/3/1\nf 3//2 2//2 1//2\n", "\nf 1/3 3/2 2/1\nf 1 2 3\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

// Large meshes are written in blocks on several threads: the names in force
// must carry over from block to block.
TEST(ObjRoundTripTest, LargeMeshWithManyNameChangesReadsBackTheSame) {
  std::mt19937 random(11);
  std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\n";
  const char *const names[] = {"usemtl Red\n", "usemtl Blue\n", "g a b\n", "g\n",
                               "g c\n",        "o one\n",       "o two\n"};
  for (int i = 0; i < 150000; ++i) {
    // A name line appears before about one face in 3000, roughly 50 in the whole text, so long
    // stretches rely on a name given much earlier.
    if (random() % 3000 == 0) text += names[random() % std::size(names)];
    // The two forms differ in length, so the faces do not all take the same space in the written
    // text.
    text += i % 2 == 0 ? "f 1 2 3\n" : "f 3/1/1 2/1/1 1//1\n";
  }
  const ObjMesh mesh = parse(text);
  ASSERT_EQ(mesh.faces.size(), 150000u);
  expectSameMesh(writeAndReadBack(mesh), mesh);

  // And no name line is written where the name does not change.
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(writeObjFile(folder.file("out.obj"), mesh, &error)) << error;
  const std::string written = fileText(folder.file("out.obj"));
  size_t surfaceLines = 0;
  for (size_t at = written.find("usemtl "); at != std::string::npos;
       at = written.find("usemtl ", at + 1))
    ++surfaceLines;
  // The first face counts as a change because no surface is in force before it; testing i == 0
  // first also keeps the index i - 1 from going below 0.
  size_t surfaceChanges = 0;
  for (size_t i = 0; i < mesh.faces.size(); ++i)
    surfaceChanges += i == 0 || mesh.faces[i].surface != mesh.faces[i - 1].surface ? 1 : 0;
  EXPECT_EQ(surfaceLines, surfaceChanges);
}

TEST(ObjWriterTest, WritesObjectVerticesAndSurfaceChanges) {
  ObjMesh mesh;
  mesh.objectName = "box";
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.1, 1, -2.5}};
  mesh.surfaceNames = {"Red", "Blue"};
  for (const std::vector<int> &face : {std::vector<int>{0, 1, 2}, {0, 2, 3}, {3, 2, 1}})
    mesh.addFace(face.data(), static_cast<int>(face.size()));
  // The first two faces keep surface 0, which a newly added face has, so a single change to "Blue"
  // is expected before the third.
  mesh.faces[2].surface = 1;
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(writeObjFile(folder.file("out.obj"), mesh, &error)) << error;
  // Indices are written from 1, so {0, 2, 3} becomes "f 1 3 4". The second face has no "usemtl"
  // line, since "Red" is still in force.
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

// The writer's own number text must be what std::to_chars gives, byte for
// byte: short decimals of every size, integers with and without trailing
// zeros (where the scientific form is shorter), values near the powers of ten
// and the limits of the fast path, and random bit patterns.
TEST(ObjWriterTest, NumberTextIsWhatToCharsGives) {
  std::vector<double> values = {0.0,       -0.0,    1.0,
                                -1.0,      0.1,     0.3,
                                499.9,     749.1,   0.001,
                                0.0001,    0.00012, 100000,
                                1200000,   1e5,     1e15,
                                4e14,      3.99e14, 123456789012345.0,
                                0.5e-9,    1e22,    9007199254740993.0,
                                1.0 / 3.0, 2.5e-7,  1e-5,
                                12345e-10};
  std::mt19937_64 random(5);
  for (int i = 0; i < 200000; ++i) {
    // A decimal of 1 to 16 digits with 0 to 12 of them after the point.
    const uint64_t digits = random() % 10000000000000000ull / (uint64_t{1} << (random() % 50));
    const int fraction = static_cast<int>(random() % 13);
    double value = 0;
    const std::string text = std::to_string(digits) + "e-" + std::to_string(fraction);
    std::from_chars(text.data(), text.data() + text.size(), value);
    values.push_back(random() % 2 == 0 ? value : -value);
    values.push_back(std::nextafter(value, 1e300));
    uint64_t bits = random();
    double any = 0;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) values.push_back(any);
  }
  for (double value : values) {
    char expected[objtext::kMaxNumberText], written[objtext::kMaxNumberText];
    char *expectedEnd = std::to_chars(expected, expected + sizeof expected, value).ptr;
    char *writtenEnd = objtext::writeShortest(written, value);
    ASSERT_EQ(std::string(written, writtenEnd), std::string(expected, expectedEnd))
        << "bits " << bitsOf(value);
  }
  std::vector<uint32_t> indices = {0u,        7u,         10u,         99u,
                                   100u,      12345u,     2147483647u, 4294967295u,
                                   10000001u, 100000005u, 1000010000u, 4000000009u};
  // Either side of every power of ten, and random ones of every length.
  for (uint64_t power = 10; power <= 1000000000; power *= 10)
    for (uint64_t index : {power - 1, power, power + 1, power * 4 + 3})
      if (index <= UINT32_MAX) indices.push_back(static_cast<uint32_t>(index));
  for (int i = 0; i < 10000; ++i)
    indices.push_back(static_cast<uint32_t>(random() >> (32 + random() % 32)));
  for (uint32_t index : indices) {
    char written[12];
    char *end = objtext::writeDecimal(written, index);
    EXPECT_EQ(std::string(written, end), std::to_string(index));
  }
}

// Vertex lines hold the same text whether their numbers repeat (a grid's,
// with 0 and -0) or not (random bits), on several threads and across a run
// of numbers that do not repeat long enough for the writer to stop looking
// repeats up and start again.
TEST(ObjWriterTest, VertexTextIsTheSameWhetherNumbersRepeatOrNot) {
  std::mt19937_64 random(11);
  ObjMesh mesh;
  // In a grid x repeats from row to row, z stays the same for the 100 vertices of a row, and y
  // alternates between -0 and 0. The two zeros compare equal but are written differently, so a
  // lookup of repeated numbers must tell them apart.
  const auto addGrid = [&](size_t rows) {
    for (size_t row = 0; row < rows; ++row)
      for (int column = 0; column < 100; ++column)
        mesh.positions.push_back(
            {column * 0.1 - 5, row % 2 == 0 ? -0.0 : 0.0, static_cast<double>(row) + 0.25});
  };
  // 1000 rows give 100000 vertices. Random ones then fill up to 250000, a run of 150000 without
  // repeats, before a second grid follows.
  addGrid(1000);
  while (mesh.positions.size() < 250000) {
    ObjPosition position;
    for (double &coordinate : position) {
      do {
        const uint64_t bits = random();
        std::memcpy(&coordinate, &bits, sizeof coordinate);
      } while (!std::isfinite(coordinate));
    }
    mesh.positions.push_back(position);
  }
  addGrid(1000);

  std::FILE *file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string error;
  ASSERT_TRUE(writeObjStream(file, mesh, &error)) << error;
  std::fflush(file);
  // Writing began at the start of the file, so the position after the last write is its length.
  std::string text(static_cast<size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  ASSERT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
  std::fclose(file);
  size_t at = 0;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    std::string expected = "v";
    for (double value : mesh.positions[i]) {
      char number[objtext::kMaxNumberText];
      expected += ' ';
      expected.append(number, std::to_chars(number, number + sizeof number, value).ptr);
    }
    expected += '\n';
    // The expected line is compared at its exact offset. The first mismatch ends the test, because
    // all later offsets would be shifted.
    ASSERT_EQ(text.compare(at, expected.size(), expected), 0)
        << "vertex " << i + 1 << ": " << text.substr(at, expected.size());
    at += expected.size();
  }
  // The end must be reached exactly, so nothing may follow the last vertex.
  EXPECT_EQ(at, text.size());
}

// A face of the object in force needs no `o` line, also when that object is
// the file's leading one; a face of no object after it needs one.
TEST(ObjWriterTest, WritesAnObjectLineOnlyWhereTheObjectChanges) {
  ObjMesh mesh = parse(
      "o lead\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 3\no other\nf 1 2 3\no lead\nf 1 2 3\n");
  ASSERT_EQ(mesh.objectName, "lead");
  const int triangle[] = {0, 1, 2};
  // addFace returns the new face, whose object is set to -1, for none. It follows a face of
  // "lead", so the writer has to end that object with a nameless "o " line.
  mesh.addFace(triangle, 3).object = -1;
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(writeObjFile(folder.file("out.obj"), mesh, &error)) << error;
  EXPECT_EQ(fileText(folder.file("out.obj")),
            "o lead\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Default\nf 1 2 3\nf 1 2 3\no other\n"
            "f 1 2 3\no lead\nf 1 2 3\no \nf 1 2 3\n");
  // Reading the file again must give -1 for the last face, which shows that the nameless line is
  // understood as the end of an object.
  expectSameMesh(writeAndReadBack(mesh), mesh);
}

// A source whose faces mostly leave the object in force as it is (no object
// of their own), with a few that name one or end it, far apart and often
// inside a block of the writer's threads.
class SparseObjectSource : public ObjSource {
 public:
  explicit SparseObjectSource(size_t faces) : objects_(faces, -1) {
    std::mt19937 random(3);
    // The first face gets an entry, and each next one follows 1 to 20000 faces later, about 30 in
    // 300000. The value is 0, 1 or 2; 2 is the empty name, which ends the object in force.
    for (size_t i = 0; i < faces; i += 1 + random() % 20000) objects_[i] = random() % 3;
  }
  // The object each face has when read back: the last one named before it.
  std::vector<std::string> expectedObjects() const {
    std::vector<std::string> expected;
    std::string inForce;
    for (int object : objects_) {
      // A face with -1 takes over what is in force, while the empty name at index 2 resets it to
      // none.
      if (object >= 0) inForce = names_[static_cast<size_t>(object)];
      expected.push_back(inForce);
    }
    return expected;
  }
  const std::vector<std::string> &materialLibraries() const override { return none_; }
  // With an empty leading name and no libraries, the written file starts with its vertices.
  const std::string &objectName() const override { return empty_; }
  size_t vertexCount() const override { return 3; }
  const ObjPosition &vertex(size_t i) const override { return positions_[i]; }
  const std::vector<ObjTexcoord> &texcoords() const override { return texcoords_; }
  const std::vector<ObjPosition> &normals() const override { return normals_; }
  size_t faceCount() const override { return objects_.size(); }
  ObjFaceNames faceNames(size_t i) const override {
    ObjFaceNames names;
    names.surface = &surface_;
    // The pointer is set just for faces with an entry. Leaving it alone means "no change", which
    // differs from pointing at the empty name, which means "end the object".
    if (objects_[i] >= 0) names.object = &names_[static_cast<size_t>(objects_[i])];
    return names;
  }
  // The view points at the member array, so it stays valid as long as the source does; the vector
  // parameter is not needed for that.
  ObjFaceView face(size_t i, std::vector<int> *) const override {
    ObjFaceView view;
    view.vertices = ObjIndexSpan{triangle_, 3};
    view.names = faceNames(i);
    return view;
  }

 private:
  std::vector<int> objects_;  // index into names_, or -1 for none of its own
  // The empty third name is one that a face can carry to end the object.
  const std::vector<std::string> names_{"one", "two", ""};
  const std::string surface_ = "Default", empty_;
  const std::vector<std::string> none_;
  const ObjPosition positions_[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<ObjTexcoord> texcoords_;
  const std::vector<ObjPosition> normals_;
  const int triangle_[3] = {0, 1, 2};
};

TEST(ObjWriterTest, FacesWithoutAnObjectOfTheirOwnKeepTheOneInForce) {
  const SparseObjectSource source(300000);
  TempFolder folder;
  std::string error;
  PreparedFile file;
  ASSERT_TRUE(prepareObjFile(folder.file("out.obj"), source, &file, &error)) << error;
  // The text is prepared first, and commit then puts it in place under the target's name; the
  // checks below read that file.
  ASSERT_TRUE(file.commit(&error)) << error;
  ObjMesh back;
  ASSERT_TRUE(readObjFile(folder.file("out.obj"), &back, &error)) << error;
  const std::vector<std::string> expected = source.expectedObjects();
  ASSERT_EQ(back.faces.size(), expected.size());
  size_t changes = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    // A face without an object has index -1, which is turned into the empty name here so that it
    // compares with the expected list.
    const std::string object =
        back.faces[i].object < 0 ? "" : back.objectNames[static_cast<size_t>(back.faces[i].object)];
    ASSERT_EQ(object, expected[i]) << "face " << i;
    // The first face counts as a change if it has a name. Later ones count if the name differs
    // from the one before, so an entry that repeats the object in force asks for no line.
    changes += (i == 0 ? !expected[i].empty() : expected[i] != expected[i - 1]) ? 1 : 0;
  }
  // One `o` line for every change and no more.
  const std::string text = fileText(folder.file("out.obj"));
  size_t objectLines = 0;
  // The line break in the search text keeps the match to lines that start with "o". None can be
  // missed at the very start, as the file begins with a vertex.
  for (size_t at = text.find("\no "); at != std::string::npos; at = text.find("\no ", at + 1))
    ++objectLines;
  EXPECT_EQ(objectLines, changes);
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

#ifndef _WIN32
// A child process prepares an output over an old file and holds a private
// folder with a file in it, then stops itself with SIGTERM: whatever handled
// the signal, nothing is left but the old file.
TEST(ObjWriterTest, ASignalThatStopsTheProgramLeavesNoTemporaryFiles) {
  enum class Before { kDefault, kIgnored, kOwnHandler };
  struct Case {
    const char *name;
    Before before;
    bool killed;     // stopped by the signal; else it exits with `status`
    int status;      // the exit status of a child that lives on
    bool committed;  // the new content took the old one's place
    bool leftovers;  // the temporary file and the folder are still there
  };
  const Case cases[] = {
      {"default action", Before::kDefault, true, 0, false, false},
      // The handler that was there before still runs after the removal.
      {"own handler", Before::kOwnHandler, false, 7, false, false},
      // An ignored signal stays ignored: the child commits and exits.
      {"ignored", Before::kIgnored, false, 0, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string target = folder.file("keep.obj");
    const std::string held = folder.file("held");
    writeFile(target, "old content\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.before == Before::kIgnored) std::signal(SIGTERM, SIG_IGN);
      if (c.before == Before::kOwnHandler) std::signal(SIGTERM, [](int) { _exit(7); });
      mkdir(held.c_str(), 0700);
      ewhost::formats::removeIfStopped(held);
      writeFile(held + "/preset.cfg", "x");
      ewhost::formats::removeIfStopped(held + "/preset.cfg");
      PreparedFile file;
      std::string error;
      const auto content = [](std::FILE *out, std::string *) {
        return std::fputs("new content\n", out) >= 0;
      };
      if (!file.prepare(target, content, &error)) _exit(3);
      std::raise(SIGTERM);
      _exit(file.commit(&error) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.killed) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGTERM);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), c.status);
    }
    EXPECT_EQ(fileText(target) == "old content\n", !c.committed);
    EXPECT_EQ(folder.entryCount(), c.leftovers ? 2u : 1u);
  }
}
#endif

// A name that would break its line is refused, however far into the faces.
TEST(ObjWriterTest, NameWithALineBreakFailsTheWrite) {
  // With 3 faces the bad name comes almost at once; with 150000 it comes after many faces that are
  // fine.
  for (size_t faces : {3, 150000}) {
    ObjMesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh.surfaceNames = {"Good", "Bad\nName"};
    const int triangle[] = {0, 1, 2};
    for (size_t i = 0; i < faces; ++i) mesh.addFace(triangle, 3);
    // Only the last face uses the bad name, so the faces before it give no reason to refuse the
    // write.
    mesh.faces.back().surface = 1;
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(writeObjFile(folder.file("out.obj"), mesh, &error)) << faces;
    EXPECT_NE(error.find("'usemtl' contains a line break"), std::string::npos) << error;
    // Neither the target nor a temporary file may exist, whatever part of the text was already
    // prepared.
    EXPECT_EQ(folder.entryCount(), 0u) << faces;
  }
}

// Names the reader would read otherwise: one ending with a backslash reads
// back whole; one with a '#' starting a word cannot be written.
TEST(ObjWriterTest, NamesReadBackAsTheyAreOrAreRefused) {
  ObjMesh mesh = parse("usemtl Red\\ # old\ng left\\ # x\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
  ASSERT_EQ(mesh.surfaceNames, std::vector<std::string>{"Red\\"});
  expectSameMesh(writeAndReadBack(mesh), mesh);
  for (const char *name : {"#1", "Red #1", "Red\t#"}) {
    SCOPED_TRACE(name);
    mesh.surfaceNames = {name};
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(writeObjFile(folder.file("out.obj"), mesh, &error));
    EXPECT_NE(error.find("would read back as a comment"), std::string::npos) << error;
    EXPECT_EQ(folder.entryCount(), 0u);
  }
  mesh.surfaceNames = {"Mat#1"};
  expectSameMesh(writeAndReadBack(mesh), mesh);
}

TEST(ObjWriterTest, UnwritablePathsFailWithoutCreatingAnything) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("sub"));
  // An empty mesh has no coordinate or name to refuse, so the failures come from the paths.
  ObjMesh mesh;
  std::string error;
  EXPECT_FALSE(writeObjFile(folder.file("no/such/folder/out.obj"), mesh, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(writeObjFile(folder.file("sub"), mesh, &error));  // a folder is in the way
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("sub")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("sub")));
  // The single entry is "sub" itself: the missing folders were not created and no temporary file
  // stayed beside it.
  EXPECT_EQ(folder.entryCount(), 1u);
}

}  // namespace
