// The edgewright program end to end, run through its binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/formats/obj_reader.h"
#include "program_runner.h"
#include "temp_folder.h"

using ewhost::formats::ObjMesh;
using ewhost::formats::readObjFile;

namespace {

// A plain, case-sensitive substring test, so an expected part may sit anywhere in the output and
// start with "\n" to pin it to the start of a line.
bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

TEST(ProgramTest, HelpListsTheOptions) {
  TempFolder folder;
  const ProgramRun run = runBinary(folder, {"--help"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char *name : {"Usage: edgewright INPUT.obj", "--select-polygons", "--select-points",
                           "--args", "--selection-out", "--module", "--host-build", "--timings"})
    EXPECT_TRUE(contains(run.out, name)) << name;
}

// One row of the failure table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores; errorPart needs to be just a piece of what stderr
// shows.
struct FailingRun {
  const char *name;
  std::vector<std::string> args;  // "IN" is the good input, "BAD" an unparsable one
  int status;
  const char *errorPart;
};

class ProgramFailureTest : public testing::TestWithParam<FailingRun> {};

// The output options go after the row's own arguments, so every row asks for both files and the
// check that neither exists means something. In the rows with an empty file name, the good name
// that follows must not rescue the run.
TEST_P(ProgramFailureTest, ExitsNonZeroAndWritesNothing) {
  TempFolder folder;
  // Two points and a face that names a third: the error is on the file's third line, which is the
  // "bad.obj:3" the table expects.
  writeFile(folder.file("bad.obj"), "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
  std::vector<std::string> args;
  // Only a whole argument equal to IN or BAD is replaced, in whatever position it stands: the
  // NotAModule row passes the mesh a second time, as the module.
  for (const std::string &arg : GetParam().args)
    args.push_back(arg == "IN"    ? examplePath("quad.obj")
                   : arg == "BAD" ? folder.file("bad.obj")
                                  : arg);
  args.insert(args.end(),
              {"-o", folder.file("out.obj"), "--selection-out", folder.file("sel.txt")});
  const ProgramRun run = runBinary(folder, args);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_TRUE(contains(run.err, GetParam().errorPart)) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder.file("out.obj")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("sel.txt")));
}

// The status tells the kind of failure: 2 for the command line or a selection that doesn't fit the
// mesh, 3 for an input that can't be read, 5 for a module that can't be used, and 1 for a run that
// got as far as the command but has nothing to write. Face numbers count from 1, so on the single
// quad face 2 is the first one out of range.
const FailingRun kFailingRuns[] = {
    {"UnknownOption", {"IN", "--frobnicate"}, 2, "unknown option '--frobnicate'"},
    {"NoInput", {}, 2, "no input file"},
    {"BadPolygonPattern", {"IN", "--select-polygons", "1-"}, 2, "bad face number"},
    {"FaceBeyondMesh", {"IN", "--select-polygons", "2"}, 2, "face 2 is out of range"},
    {"MissingInput", {"/no/such/input.obj"}, 3, "/no/such/input.obj: cannot open"},
    {"UnparsableMesh", {"BAD"}, 3, "bad.obj:3: face refers to vertex 3"},
    {"MissingModule", {"IN", "--module", "/no/such/module.so"}, 5, "/no/such/module.so"},
    {"NotAModule", {"IN", "--module", "IN"}, 5, "quad.obj"},
    {"NothingSelected", {"IN", "--select-polygons", "none"}, 1, "nothing written"},
    {"EmptyOutputName", {"IN", "-o", ""}, 2, "-o needs a file name"},
    {"EmptySelectionOutName",
     {"IN", "--selection-out", ""},
     2,
     "--selection-out needs a file name"},
    {"RefusedHostCall",
     {"IN", "--module", EW_REFUSED_EDIT_MODULE},
     1,
     "the host refused 1 call of the command; nothing written"},
};

// A call the host refused fails the run even when nothing is to be written.
TEST(ProgramTest, RefusedHostCallFailsWithoutAnOutput) {
  TempFolder folder;
  const ProgramRun run =
      runBinary(folder, {examplePath("quad.obj"), "--module", EW_REFUSED_EDIT_MODULE});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.err, "host: addPoly: point 999999 is unknown in this edit")) << run.err;
  EXPECT_TRUE(contains(run.err, "the host refused 1 call of the command")) << run.err;
}

// The README's examples, run from the top folder as written there.
TEST(ProgramTest, ReadmeExamplesRunAsWritten) {
  TempFolder folder;
  // Taking two parents strips the file name and then the examples folder, which leaves the folder
  // the examples' relative paths start from.
  const std::string top =
      std::filesystem::path(examplePath("quad.obj")).parent_path().parent_path().string();
  const std::vector<std::vector<std::string>> examples = {
      {"examples/plate3x3.obj", "--profile", "0,0 0.05,0.02 0.1,0.1", "-o", "plate.obj"},
      {"examples/surfaces.obj", "--select-polygons", "surface:Red", "--solo", "--profile",
       "0,0 0.1,0.1", "--bevel-surface", "Trim", "-o", "trimmed.obj"},
      {"examples/quad.obj", "--preset", "Wide", "--preset-file", "examples/presets.cfg", "--scale",
       "2", "-o", "quad.obj"},
  };
  // Each example is taken by copy because its last argument is rewritten below; that argument
  // therefore has to be the output's name.
  for (std::vector<std::string> args : examples) {
    SCOPED_TRACE(args.front());
    args.back() = folder.file(args.back());  // the outputs go to the test's folder
    // The prefix lands at the very front of the shell command, before the HOME setting, so the
    // shell changes folder first and "examples/..." is found from the top.
    const ProgramRun run = runBinary(folder, args, "cd " + quoted(top) + " &&");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(args.back()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFailureTest, testing::ValuesIn(kFailingRuns),
                         [](const testing::TestParamInfo<FailingRun> &testInfo) {
                           // Rows show up by name, such as
                           // Cases/ProgramFailureTest.ExitsNonZeroAndWritesNothing/NoInput,
                           // instead of by index.
                           return std::string(testInfo.param.name);
                         });

TEST(ProgramTest, NothingSelectedShowsTheWarningAndKeepsTheOldOutput) {
  TempFolder folder;
  // An output from an earlier run has to survive a run that ends with nothing to write.
  writeFile(folder.file("out.obj"), "old\n");
  const ProgramRun run = runBinary(
      folder, {examplePath("quad.obj"), "--select-polygons", "none", "-o", folder.file("out.obj")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(
      run.out, "Edgewright Warning: Please, select at least one polygon in the primary layer.\n"))
      << run.out;
  EXPECT_TRUE(contains(run.out, "polygons: 0 added, 0 removed")) << run.out;
  EXPECT_EQ(fileText(folder.file("out.obj")), "old\n");
}

TEST(ProgramTest, UnwritableOutputFailsAndLeavesThePathAlone) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("taken"));
  // Two ways a path can't be written: its parent folders don't exist, or a folder already has its
  // name.
  for (const std::string &target : {folder.file("no/such/folder/out.obj"), folder.file("taken")}) {
    const ProgramRun run = runBinary(folder, {examplePath("quad.obj"), "-o", target});
    EXPECT_EQ(run.status, 4) << target;
    EXPECT_TRUE(contains(run.err, target + ": cannot write")) << run.err;
  }
  // Nothing may be left behind inside the folder that was in the way, and the missing parent
  // folders must not have been created.
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("taken")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("no")));
}

TEST(ProgramTest, RunWritesAReadableResultAndItsSelection) {
  TempFolder folder;
  const ProgramRun run = runBinary(
      folder, {examplePath("plate3x3.obj"), "--select-polygons", "2,5-6", "-o",
               folder.file("out.obj"), "--selection-out", folder.file("sel.txt"), "--timings"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "points: ")) << run.out;
  // The leading line break makes each label start a line of its own, after at least one earlier
  // line.
  for (const char *line : {"\nreading: ", "\ncommand: ", "\nwriting: "})
    EXPECT_TRUE(contains(run.out, line)) << run.out;

  ObjMesh result;
  std::string error;
  ASSERT_TRUE(readObjFile(folder.file("out.obj"), &result, &error)) << error;
  EXPECT_EQ(result.objectName, "plate3x3");
  EXPECT_FALSE(result.faces.empty());

  // The selection file names faces of the written file, as many as the
  // summary says are selected.
  const std::string selection = fileText(folder.file("sel.txt"));
  // Counts lines while checking each: for "4\n7\n" start goes 0, 2, 4 and stops at the size, with
  // lines at 2.
  size_t lines = 0;
  for (size_t start = 0; start < selection.size(); ++lines) {
    const size_t end = selection.find('\n', start);
    // This must stop the test, not just note a failure: with no line break found, end + 1 wraps to
    // 0 and the loop would start over forever.
    ASSERT_NE(end, std::string::npos) << "every line ends";
    const long number = std::stol(selection.substr(start, end - start));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, static_cast<long>(result.faces.size()));
    start = end + 1;
  }
  // The text stops at "polygon", so it fits both the singular and the plural.
  EXPECT_TRUE(contains(run.out, "selected: " + std::to_string(lines) + " polygon")) << run.out;
}

// With a seed a run with variation is the same each time; another seed
// varies it differently.
TEST(ProgramTest, SeedMakesARunWithVariationReproducible) {
  TempFolder folder;
  // Each run writes a file of its own, so the text returned can't be left over from the run
  // before.
  auto bevel = [&folder](const std::string &seed, const std::string &out) {
    const ProgramRun run =
        runBinary(folder, {examplePath("plate3x3.obj"), "--solo", "--profile",
                           "0,0 0.1,0.1 0.2,0.1", "--inset-var", "0.5", "--shift-var", "0.5",
                           "--seed", seed, "-o", folder.file(out)});
    EXPECT_EQ(run.status, 0) << run.err;
    return fileText(folder.file(out));
  };
  const std::string first = bevel("42", "a.obj");
  // Two empty results would compare equal below and prove nothing.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(bevel("42", "b.obj"), first);
  EXPECT_NE(bevel("43", "c.obj"), first);
}

TEST(ProgramTest, ObjectNameFollowsTheOptions) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "quad"},
      {{"--object-name", "Named Thing"}, "Named Thing"},
      {{"--no-object-name"}, ""},
  };
  for (const auto &[options, name] : cases) {
    // A fresh folder for each case keeps an earlier case's out.obj from being read as this one's.
    TempFolder folder;
    std::vector<std::string> args = {examplePath("quad.obj"), "-o", folder.file("out.obj")};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramRun run = runBinary(folder, args);
    ASSERT_EQ(run.status, 0) << run.err;
    ObjMesh result;
    std::string error;
    ASSERT_TRUE(readObjFile(folder.file("out.obj"), &result, &error)) << error;
    EXPECT_EQ(result.objectName, name);
  }
}

}  // namespace
