// The option parser of the edgewright program.
#include "cli/command_line.h"

#include <gtest/gtest.h>

using namespace ewcli;

namespace {

// Feeds argument lists to parseCommandLine and checks the fields it fills, the error text of lists
// it refuses, the name objectNameFor derives and the contents of helpText. Lists that must parse
// go through this helper, which starts from a fresh CommandLine so that no case inherits another's
// options. A refusal here is recorded with the parser's own message, yet the test goes on with
// whatever was filled in. Lists that must fail call the parser directly, since they need the error
// string.
CommandLine parsed(const std::vector<std::string> &args) {
  CommandLine commandLine;
  std::string error;
  EXPECT_TRUE(parseCommandLine(args, &commandLine, &error)) << error;
  return commandLine;
}

TEST(CommandLineTest, DefaultsWithOnlyAnInput) {
  const CommandLine c = parsed({"in.obj"});
  EXPECT_EQ(c.inputPath, "in.obj");
  EXPECT_EQ(c.outputPath, "");
  EXPECT_EQ(c.selectionOutPath, "");
  EXPECT_EQ(c.polygonPattern, "all");
  EXPECT_EQ(c.pointPattern, "none");
  EXPECT_EQ(c.argumentText, "");
  EXPECT_EQ(c.modulePath, "");
  EXPECT_FALSE(c.hostBuildGiven);
  EXPECT_FALSE(c.timings);
  EXPECT_FALSE(c.help);
}

TEST(CommandLineTest, ReadsEveryOptionInBothForms) {
  // The input stands among the options, so it is found by elimination, not by position: --args
  // consumes p-Sharp, and the in.obj after it belongs to no option.
  const CommandLine c =
      parsed({"-o", "out.obj", "--selection-out=sel.txt", "--select-polygons", "1,4,7-9",
              "--select-points=polygons", "--args", "p-Sharp", "in.obj", "--module", "/x/other.so",
              "--host-build=1234", "--timings"});
  EXPECT_EQ(c.inputPath, "in.obj");
  EXPECT_EQ(c.outputPath, "out.obj");
  EXPECT_EQ(c.selectionOutPath, "sel.txt");
  EXPECT_EQ(c.polygonPattern, "1,4,7-9");
  EXPECT_EQ(c.pointPattern, "polygons");
  EXPECT_EQ(c.argumentText, "p-Sharp");
  EXPECT_EQ(c.modulePath, "/x/other.so");
  EXPECT_TRUE(c.hostBuildGiven);
  EXPECT_EQ(c.hostBuild, 1234);
  EXPECT_TRUE(c.timings);
  // This is 2^64 - 1, the largest seed accepted; one more is refused in RejectsBadCommandLines.
  EXPECT_EQ(parsed({"in.obj", "--seed=18446744073709551615"}).seed, 18446744073709551615ULL);
  // A value may itself start with a dash, and "--" lets an input do so.
  EXPECT_EQ(parsed({"in.obj", "--args", "-x"}).argumentText, "-x");
  EXPECT_EQ(parsed({"--", "-odd.obj"}).inputPath, "-odd.obj");
  EXPECT_TRUE(parsed({"--help"}).help);
}

TEST(CommandLineTest, NamesTheObject) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
  };
  // The directory and the text from the last dot are dropped, so plate.v2.obj gives plate.v2, but
  // a leading dot starts no extension. Of the two naming options the later one wins.
  const Case cases[] = {
      {{"/some/where/cube.obj"}, "cube"},
      {{"plate.v2.obj"}, "plate.v2"},
      {{"noext"}, "noext"},
      {{".hidden"}, ".hidden"},
      {{"cube.obj", "--object-name", "Thing"}, "Thing"},
      {{"cube.obj", "--no-object-name"}, ""},
      {{"cube.obj", "--no-object-name", "--object-name=Late"}, "Late"},
  };
  for (const Case &c : cases) EXPECT_EQ(objectNameFor(parsed(c.args)), c.name) << c.args[0];
}

TEST(CommandLineTest, RejectsBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string errorPart;
  };
  // The value of -o is not mistaken for an input, and 4096 is one past the range. An unknown
  // option is reported without its "=1".
  const Case cases[] = {
      {{}, "no input file"},
      {{"-o", "out.obj"}, "no input file"},
      {{"a.obj", "b.obj"}, "more than one input file"},
      {{"a.obj", "--bogus"}, "unknown option '--bogus'"},
      {{"a.obj", "--bogus=1"}, "unknown option '--bogus'"},
      {{"a.obj", "-o"}, "needs a value (FILE)"},
      {{"a.obj", "--timings=yes"}, "takes no value"},
      {{"a.obj", "--host-build", "4096"}, "0 to 4095"},
      {{"a.obj", "--seed", "-1"}, "--seed needs a whole number"},
      {{"a.obj", "--seed", "18446744073709551616"}, "--seed needs a whole number"},
      {{"a.obj", "--host-build", "-1"}, "0 to 4095"},
      {{"a.obj", "--host-build", "12x"}, "0 to 4095"},
      {{"a.obj", "--host-build="}, "0 to 4095"},
      {{"a.obj", "--object-name="}, "needs a name"},
      {{"a.obj", "--module="}, "needs a path"},
  };
  for (const Case &c : cases) {
    CommandLine commandLine;
    std::string error;
    // Labelled by the expected error, because the first case has no arguments to print.
    EXPECT_FALSE(parseCommandLine(c.args, &commandLine, &error)) << c.errorPart;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

TEST(CommandLineTest, HelpDocumentsEveryOptionAndExitStatus) {
  const std::string help = helpText("edgewright");
  for (const char *name :
       {"-o FILE", "--selection-out FILE", "--select-polygons SPEC", "--select-points SPEC",
        "--args TEXT", "--object-name NAME", "--no-object-name", "--module PATH", "--host-build N",
        "--timings", "--help", "Exit status", "\"Default\""})
    EXPECT_NE(help.find(name), std::string::npos) << name;
}

}  // namespace
