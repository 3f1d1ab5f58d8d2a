// The bevel options of the program: their checks, the argument text they
// become, and the inline preset record as the command reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/bevel_options.h"
#include "cli/command_line.h"
#include "settings/bevel_settings.h"
#include "settings/preset_library.h"

using namespace edgewright;
using namespace ewcli;

namespace {

// Each row leaves out the input file, which the loop adds. An empty text marks a row the parser
// must refuse.
struct TextCase {
  const char *name;
  std::vector<std::string> args;
  std::string text;  // the argument text; "FOLDER" stands for the private folder
};

// The text opens with "p", or with "lo" under --store-only, then the preset name, and each further
// option follows behind a "-". Inline options such as --profile or --solo name no preset, so the
// text points at a record in the private folder: "--solo --scale 2" gives "p Command Line-pf
// FOLDER/preset.cfg-s 2-ns". The scale stays in the text, and "-ns" is there without --no-store
// being given, but not with --store-only.
TEST(BevelOptionsTest, OptionsBecomeTheArgumentText) {
  const TextCase cases[] = {
      {"preset", {"--preset", "Wide"}, "p Wide"},
      {"preset file, no store",
       {"--preset", "Wide", "--preset-file", "/x/lib.cfg", "--no-store"},
       "p Wide-pf /x/lib.cfg-ns"},
      {"store only", {"--preset", "Soft Edge", "--store-only"}, "lo Soft Edge"},
      {"scales",
       {"--preset", "Wide", "--scale", "2", "--scale-inset", "0.5", "--scale-shift", "3"},
       "p Wide-s 2-si 0.5-ss 3"},
      {"last used", {"--preset", "<< LAST USED >>"}, "p << LAST USED >>"},
      {"inline", {"--profile", "0,0 0.1,0.2"}, "p Command Line-pf FOLDER/preset.cfg-ns"},
      {"inline scaled", {"--solo", "--scale", "2"}, "p Command Line-pf FOLDER/preset.cfg-s 2-ns"},
      {"inline stored",
       {"--profile", "0,0 1,1", "--store-only"},
       "lo Command Line-pf FOLDER/preset.cfg"},
      {"inline and preset", {"--esp", "--preset", "x"}, ""},  // refused
      {"clamped preset", {"--clamp", "--preset", "Wide", "--no-store"}, "p Wide-ns-clamp"},
      {"clamp alone", {"--clamp"}, "p Command Line-pf FOLDER/preset.cfg-ns-clamp"},
      {"clamp and args", {"--clamp", "--args", "p Wide"}, ""},  // refused
  };
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.push_back("in.obj");
    CommandLine commandLine;
    std::string error;
    const bool parsed = parseCommandLine(args, &commandLine, &error);
    // Refusal has to come from the parser, so these rows never get as far as building a text.
    if (c.text.empty()) {
      EXPECT_FALSE(parsed);
      continue;
    }
    ASSERT_TRUE(parsed) << error;
    PrivateFolder folder;
    std::string text;
    ASSERT_TRUE(bevelArgumentText(commandLine.bevel, &folder, &text, &error)) << error;
    std::string expected = c.text;
    // The folder's path is known only at run time, so it replaces the six letters of the
    // placeholder before the texts are compared.
    const size_t at = expected.find("FOLDER");
    if (at != std::string::npos) {
      ASSERT_FALSE(folder.path().empty());
      // The path stands unquoted in the argument text, where a "-" begins the next option, so a
      // hyphen in it would cut the path short.
      EXPECT_EQ(folder.path().find('-'), std::string::npos);
      expected.replace(at, 6, folder.path());
    }
    EXPECT_EQ(text, expected);
  }
}

// Several rows fail only for want of a partner: --scale, --no-store and --store-only are refused
// alone, yet the table above accepts them beside a preset or an inline option.
TEST(BevelOptionsTest, BadValuesAndCombinationsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--preset", "soft-edge"},  // the argument language cuts at "-"
      {"--preset", " Wide"},
      {"--preset", ""},
      {"--preset", "Wide", "--preset-file", "/tmp/my-presets.cfg"},
      {"--preset", "Wide", "--scale", "-1"},
      {"--preset", "Wide", "--scale", "1e-3"},
      {"--preset", "Wide", "--scale-inset", "x"},
      {"--profile", "0,0 0.1"},
      {"--profile", ""},
      {"--profile", "0,0 1,nan"},
      {"--keep-selected", "some"},
      {"--inset-var", "a lot"},
      {"--face-surface", ""},
      {"--preset", "Wide", "--profile", "0,0 1,1"},
      {"--preset", "Wide", "--no-store", "--store-only"},
      {"--store-only"},
      {"--preset-file", "/x/lib.cfg"},
      {"--scale", "2"},
      {"--no-store"},
      {"--args", "p Wide", "--preset", "Wide"},
      {"--args", "p Wide", "--solo"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = c;
    args.push_back("in.obj");
    CommandLine commandLine;
    std::string error;
    EXPECT_FALSE(parseCommandLine(args, &commandLine, &error)) << testing::PrintToString(c);
    // A refusal must also leave a message for the user.
    EXPECT_FALSE(error.empty());
  }
  // A profile of 256 points is one too many.
  std::string points;
  for (int i = 0; i < 256; ++i) points += "0,0 ";
  CommandLine commandLine;
  std::string error;
  EXPECT_FALSE(parseCommandLine({"--profile", points, "in.obj"}, &commandLine, &error));
}

// The command reads the inline record back exactly as the options say.
TEST(BevelOptionsTest, InlineRecordReadsBackInTheCommand) {
  CommandLine commandLine;
  std::string error;
  ASSERT_TRUE(parseCommandLine(
      {"--profile", "0,0 0.123456789012345,0.05 1e3,2", "--solo", "--outer", "--inset-var", "0.2",
       "--shift-var", "0.3", "--face-surface", "Chrome Face", "--bevel-surface", "source",
       "--keep-selected", "bevels", "--esp", "in.obj"},
      &commandLine, &error))
      << error;
  PrivateFolder folder;
  std::string text;
  ASSERT_TRUE(bevelArgumentText(commandLine.bevel, &folder, &text, &error)) << error;

  // The reset puts the defaults in place first, so the checks below use values that the options
  // move away from them where they can.
  static BevelSettings settings;
  resetSettings(&settings);
  ASSERT_EQ(loadPreset((folder.path() + "/preset.cfg").c_str(), kInlinePresetName, &settings), 1);
  EXPECT_EQ(settings.pointCount, 3);
  // Compared exactly: a record written with six digits would read back as 0.123457 and fail here.
  EXPECT_EQ(settings.insets[1], 0.123456789012345);
  EXPECT_EQ(settings.shifts[1], 0.05);
  EXPECT_EQ(settings.insets[2], 1000.0);
  EXPECT_EQ(settings.soloBevel, 1);
  EXPECT_EQ(settings.edges, 1);
  EXPECT_EQ(settings.insetVar, 0.2);
  EXPECT_EQ(settings.shiftVar, 0.3);
  EXPECT_STREQ(settings.faceSurface, "Chrome Face");
  // The word "source" becomes the marker the command uses, while an ordinary surface name passes
  // through with its space intact.
  EXPECT_STREQ(settings.bevelSurface, "<< SOURCE >>");
  // Keeping the bevels selected also turns the faces off, the reverse of the default pair checked
  // at the end of this test.
  EXPECT_EQ(settings.selectFaces, 0);
  EXPECT_EQ(settings.selectBevels, 1);
  EXPECT_EQ(settings.esp, 1);

  // Options not given take the command's defaults.
  static BevelSettings defaults;
  resetSettings(&defaults);
  CommandLine plain;
  // None of the fields compared below is set by --group, so the record must supply their defaults
  // itself.
  ASSERT_TRUE(parseCommandLine({"--group", "in.obj"}, &plain, &error));
  const std::string record = inlinePresetRecord(plain.bevel, "Plain");
  const std::string file = folder.path() + "/plain.cfg";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before loadPreset opens it.
  std::ofstream(file) << record;
  static BevelSettings loaded;
  // Zeroed rather than reset: after a reset, a field missing from the record would still hold its
  // default and the comparisons would pass unnoticed.
  std::memset(&loaded, 0, sizeof loaded);
  ASSERT_EQ(loadPreset(file.c_str(), "Plain", &loaded), 1);
  EXPECT_EQ(loaded.pointCount, defaults.pointCount);
  EXPECT_EQ(loaded.insets[1], defaults.insets[1]);
  EXPECT_EQ(loaded.shifts[1], defaults.shifts[1]);
  EXPECT_STREQ(loaded.faceSurface, defaults.faceSurface);
  EXPECT_EQ(loaded.selectFaces, 1);
  EXPECT_EQ(loaded.selectBevels, 0);
}

}  // namespace
