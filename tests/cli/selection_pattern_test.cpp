// The selection patterns: their syntax, and what they select on a mesh.
#include "cli/selection_pattern.h"

#include <gtest/gtest.h>

#include "host/formats/obj_reader.h"
#include "temp_folder.h"

using ewhost::formats::ObjMesh;
using ewhost::formats::readObjFile;
using namespace ewcli;

namespace {

using Kind = SelectionPattern::Kind;

// Checks selection patterns in two stages: parsing text into a kind, a name and number ranges,
// then applying the result to a loaded mesh. The parsing tests need no mesh and run tables of
// accepted and refused texts through the polygon and point parsers. The mesh tests share a fixture
// that loads one example file before each test, and they turn the per-element flags from the
// selectors into 1-based numbers for comparison. Point selection also takes polygon flags, so
// polygons must be selected before the points that depend on them.
struct GoodPattern {
  bool polygons;  // a polygon pattern, else a point pattern
  const char *text;
  Kind kind;
  // Empty for the kinds that carry no name; otherwise the text after the colon, spaces included,
  // as in "two words".
  const char *name;
  // Both ends are inclusive, and a single number n is the range {n, n}, so "1,4,7-9" gives {1, 1},
  // {4, 4}, {7, 9}.
  std::vector<std::pair<long long, long long>> ranges;
};

TEST(SelectionPatternTest, ParsesGoodPatterns) {
  const GoodPattern cases[] = {
      {true, "all", Kind::kAll, "", {}},
      {true, "none", Kind::kNone, "", {}},
      {true, "surface:Red", Kind::kSurface, "Red", {}},
      {true, "surface:two words", Kind::kSurface, "two words", {}},
      {true, "group:top", Kind::kGroup, "top", {}},
      {true, "object:surfaces", Kind::kObject, "surfaces", {}},
      {true, "3", Kind::kNumbers, "", {{3, 3}}},
      {true, "1,4,7-9", Kind::kNumbers, "", {{1, 1}, {4, 4}, {7, 9}}},
      {true, " 2 , 5 - 6 ", Kind::kNumbers, "", {{2, 2}, {5, 6}}},
      {true, "4-4,1", Kind::kNumbers, "", {{4, 4}, {1, 1}}},
      {false, "none", Kind::kNone, "", {}},
      {false, "all", Kind::kAll, "", {}},
      {false, "polygons", Kind::kPolygonPoints, "", {}},
      {false, "1-4,9", Kind::kNumbers, "", {{1, 4}, {9, 9}}},
  };
  for (const GoodPattern &c : cases) {
    SelectionPattern pattern;
    std::string error;
    const bool ok = c.polygons ? parsePolygonPattern(c.text, &pattern, &error)
                               : parsePointPattern(c.text, &pattern, &error);
    ASSERT_TRUE(ok) << c.text << ": " << error;
    EXPECT_EQ(pattern.kind, c.kind) << c.text;
    EXPECT_EQ(pattern.name, c.name) << c.text;
    std::vector<std::pair<long long, long long>> ranges;
    // Copied into pairs so that the whole list compares in one step. Order counts: "4-4,1" must
    // stay {4, 4}, {1, 1}, neither sorted nor merged.
    for (const NumberRange &range : pattern.ranges) ranges.emplace_back(range.first, range.last);
    EXPECT_EQ(ranges, c.ranges) << c.text;
  }
}

TEST(SelectionPatternTest, RejectsBadPatterns) {
  // The flag matters as much as the text: "polygons" is refused only as a polygon pattern,
  // "surface:Red" only as a point pattern. The twenty-digit number is beyond the range of a 64-bit
  // integer.
  const std::pair<bool, const char *> cases[] = {
      {true, ""},
      {true, "All"},
      {true, "polygons"},
      {true, "surface:"},
      {true, "group:"},
      {true, "material:x"},
      {true, "0"},
      {true, "1,,2"},
      {true, ",1"},
      {true, "1,"},
      {true, "9-7"},
      {true, "-3"},
      {true, "3-"},
      {true, "1-2-3"},
      {true, "+1"},
      {true, "1.5"},
      {true, "99999999999999999999"},
      {false, "surface:Red"},
      {false, "group:top"},
      {false, "0"},
      {false, "x"},
      {false, "1 2"},
  };
  for (const auto &[polygons, text] : cases) {
    SelectionPattern pattern;
    std::string error;
    const bool ok = polygons ? parsePolygonPattern(text, &pattern, &error)
                             : parsePointPattern(text, &pattern, &error);
    EXPECT_FALSE(ok) << "'" << text << "'";
    // The string is new for each case, so a message here can only come from this call.
    EXPECT_FALSE(error.empty()) << "'" << text << "'";
  }
}

class SelectionOnMeshTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp keeps the test body from running on an empty mesh.
    ASSERT_TRUE(readObjFile(examplePath("surfaces.obj"), &mesh_, &error)) << error;
  }

  // The 1-based numbers a polygon pattern selects, or an error text.
  std::vector<int> polygons(const std::string &text, std::string *error) {
    SelectionPattern pattern;
    std::vector<char> flags;
    // ASSERT_TRUE needs a function returning void, so a parse failure is recorded here and the
    // function goes on.
    EXPECT_TRUE(parsePolygonPattern(text, &pattern, error)) << *error;
    if (!selectPolygons(pattern, mesh_, &flags, error)) return {};
    return numbers(flags);
  }

  static std::vector<int> numbers(const std::vector<char> &flags) {
    std::vector<int> result;
    // Flag i belongs to element i + 1. The result is therefore ascending and free of duplicates:
    // "7,1-2,2" sets flags 0, 1 and 6 and gives {1, 2, 7}.
    for (size_t i = 0; i < flags.size(); ++i)
      if (flags[i]) result.push_back(static_cast<int>(i + 1));
    return result;
  }

  ObjMesh mesh_;
};

TEST_F(SelectionOnMeshTest, SelectsPolygonsByPattern) {
  const std::pair<const char *, std::vector<int>> cases[] = {
      {"all", {1, 2, 3, 4, 5, 6, 7}}, {"none", {}},
      {"surface:Red", {1, 2, 6, 7}},  {"surface:Green", {5}},
      {"group:top", {4, 5, 6, 7}},    {"object:surfaces", {1, 2, 3, 4, 5, 6, 7}},
      {"7,1-2,2", {1, 2, 7}},
  };
  for (const auto &[text, expected] : cases) {
    std::string error;
    EXPECT_EQ(polygons(text, &error), expected) << text << ": " << error;
    EXPECT_EQ(error, "") << text;
  }
}

TEST_F(SelectionOnMeshTest, RejectsWhatTheMeshLacks) {
  // These texts all parse; only the mesh rules them out. "5-12" is reported at 8, the first number
  // past the 7 faces, and "red" fails because names are matched by case.
  const std::pair<const char *, const char *> cases[] = {
      {"8", "face 8 is out of range: the mesh has 7 faces"},
      {"5-12", "face 8 is out of range"},
      {"surface:Purple", "no face has the surface 'Purple'"},
      {"surface:red", "no face has the surface 'red'"},
      {"group:middle", "no face has the group 'middle'"},
      {"object:other", "no face has the object 'other'"},
  };
  for (const auto &[text, errorPart] : cases) {
    std::string error;
    // An empty list is also what "none" gives, so the message check below is what proves the
    // refusal.
    EXPECT_EQ(polygons(text, &error), std::vector<int>{}) << text;
    EXPECT_NE(error.find(errorPart), std::string::npos) << text << ": " << error;
  }
}

TEST_F(SelectionOnMeshTest, SelectsPointsByPattern) {
  SelectionPattern polygonPattern;
  std::vector<char> polygonFlags;
  std::string error;
  // Polygons 5 and 7 supply the flags that the point pattern "polygons" reads below.
  ASSERT_TRUE(parsePolygonPattern("5,7", &polygonPattern, &error));
  ASSERT_TRUE(selectPolygons(polygonPattern, mesh_, &polygonFlags, &error));

  const std::pair<const char *, std::vector<int>> cases[] = {
      {"none", {}},
      {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"polygons", {6, 7, 10, 11, 13}},
      {"13,1-2", {1, 2, 13}},
  };
  for (const auto &[text, expected] : cases) {
    SelectionPattern pattern;
    std::vector<char> flags;
    ASSERT_TRUE(parsePointPattern(text, &pattern, &error)) << error;
    ASSERT_TRUE(selectPoints(pattern, mesh_, polygonFlags, &flags, &error)) << error;
    EXPECT_EQ(numbers(flags), expected) << text;
  }

  SelectionPattern beyond;
  std::vector<char> flags;
  // Parsing accepts 14 because it knows no mesh; the limit of 13 vertices applies only in
  // selectPoints.
  ASSERT_TRUE(parsePointPattern("14", &beyond, &error));
  EXPECT_FALSE(selectPoints(beyond, mesh_, polygonFlags, &flags, &error));
  EXPECT_NE(error.find("vertex 14 is out of range: the mesh has 13 vertices"), std::string::npos)
      << error;
}

}  // namespace
