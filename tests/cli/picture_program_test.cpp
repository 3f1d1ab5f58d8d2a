// The program's pictures: what they show, the options' errors, and a picture
// that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/panels/panel_picture.h"
#include "program_runner.h"
#include "temp_folder.h"

namespace {

using ewhost::panels::Image;

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

Image readPicture(const std::string &path) {
  Image image;
  std::string error;
  EXPECT_TRUE(ewhost::panels::readPng(path, &image, &error)) << error;
  return image;
}

bool isGrey(const uint8_t *rgb) {
  return std::abs(rgb[0] - rgb[1]) < 12 && std::abs(rgb[1] - rgb[2]) < 12 && rgb[0] > 60;
}
bool isOrange(const uint8_t *rgb) {
  return rgb[0] > 120 && rgb[0] > rgb[1] + 30 && rgb[1] > rgb[2] + 30;
}

// The middle quad of the 3 x 3 plate beveled: the picture frames it, so its
// new face is in the middle of the picture; the input's picture, seen the
// same way, is grey there. Nothing but notes reaches stderr when it is not
// a terminal: no progress line.
TEST(PictureProgramTest, TheResultAndTheInputAreSeenTheSameWay) {
  TempFolder folder;
  const ProgramRun run =
      runBinary(folder, {examplePath("plate3x3.obj"), "--select-polygons", "5", "--profile",
                         "0,0 0.2,0.3", "-o", folder.file("out.obj"), "--render",
                         folder.file("after.png"), "--render-before", folder.file("before.png"),
                         "--render-size", "320x240", "--timings"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "rendering: ")) << run.out;
  EXPECT_FALSE(contains(run.err, "\r") || contains(run.err, "\033")) << run.err;
  EXPECT_TRUE(contains(fileText(folder.file("out.obj")), "f "));
  const Image after = readPicture(folder.file("after.png"));
  const Image before = readPicture(folder.file("before.png"));
  ASSERT_EQ(after.width, 320);
  ASSERT_EQ(after.height, 240);
  ASSERT_EQ(before.width, 320);
  ASSERT_EQ(before.height, 240);
  EXPECT_TRUE(isOrange(after.pixel(160, 120)));
  EXPECT_TRUE(isGrey(before.pixel(160, 120)));
}

TEST(PictureProgramTest, TheDefaultSizeIs1280x960) {
  TempFolder folder;
  const ProgramRun run = runBinary(folder, {examplePath("quad.obj"), "--profile", "0,0 0.1,0.1",
                                            "--render", folder.file("q.png")});
  ASSERT_EQ(run.status, 0) << run.err;
  const Image picture = readPicture(folder.file("q.png"));
  EXPECT_EQ(picture.width, 1280);
  EXPECT_EQ(picture.height, 960);
}

// A run that bevels nothing (it only stores the settings) still draws the
// mesh, and says so.
TEST(PictureProgramTest, ARunThatBevelsNothingIsDrawnAndSaysSo) {
  TempFolder folder;
  const ProgramRun run =
      runBinary(folder, {examplePath("quad.obj"), "--profile", "0,0 0.1,0.1", "--store-only",
                         "--render", folder.file("same.png"), "--render-size", "64x48"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(
      run.err, "nothing was beveled; " + folder.file("same.png") + " shows the mesh as it was"))
      << run.err;
  const Image picture = readPicture(folder.file("same.png"));
  ASSERT_EQ(picture.width, 64);
  EXPECT_TRUE(isGrey(picture.pixel(32, 24)));
}

// A picture that cannot be written fails the run with status 4, after the
// mesh, which stays written; a picture already there is left as it was.
TEST(PictureProgramTest, APictureThatCannotBeWrittenFailsAfterTheMesh) {
  TempFolder folder;
  const ProgramRun run = runBinary(
      folder, {examplePath("quad.obj"), "--profile", "0,0 0.1,0.1", "-o", folder.file("out.obj"),
               "--render", folder.file("missing/folder/q.png"), "--render-size", "64x48"});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_TRUE(contains(run.err, folder.file("missing/folder/q.png"))) << run.err;
  EXPECT_TRUE(contains(fileText(folder.file("out.obj")), "f "));

  writeFile(folder.file("old.png"), "old picture");
  const ProgramRun second =
      runBinary(folder, {examplePath("quad.obj"), "--profile", "0,0 0.1,0.1", "--render",
                         folder.file("old.png"), "--render-before", folder.file("missing/b.png"),
                         "--render-size", "64x48"});
  EXPECT_EQ(second.status, 4) << second.err;
  EXPECT_EQ(fileText(folder.file("old.png")), "old picture");
}

struct OptionCase {
  std::vector<std::string> args;  // after the input file
  const char *message;
};

TEST(PictureProgramTest, BadPictureOptionsAreABadCommandLine) {
  TempFolder folder;
  const std::string picture = folder.file("p.png");
  const std::string mesh = folder.file("out.obj");
  const OptionCase cases[] = {
      {{"--render-size", "320x240"}, "--render-size needs --render or --render-before"},
      {{"--render-view", "all"}, "--render-view needs --render or --render-before"},
      {{"--render", picture, "--render-size", "15x100"}, "--render-size needs WIDTHxHEIGHT"},
      {{"--render", picture, "--render-size", "8193x100"}, "--render-size needs WIDTHxHEIGHT"},
      {{"--render", picture, "--render-size", "320"}, "--render-size needs WIDTHxHEIGHT"},
      {{"--render", picture, "--render-size", "320x"}, "--render-size needs WIDTHxHEIGHT"},
      {{"--render", picture, "--render-size", "+320x240"}, "--render-size needs WIDTHxHEIGHT"},
      {{"--render", picture, "--render-view", "top"}, "--render-view needs all or selection"},
      {{"--render", ""}, "--render needs a file name"},
      {{"--render", mesh, "-o", mesh}, "-o and --render name the same file"},
      {{"--render", picture, "--render-before", picture},
       "--render and --render-before name the same file"},
  };
  for (const OptionCase &c : cases) {
    std::vector<std::string> args = {examplePath("quad.obj"), "--profile", "0,0 0.1,0.1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runBinary(folder, args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(contains(run.err, c.message)) << run.err;
    EXPECT_FALSE(std::filesystem::exists(picture)) << c.message;
    EXPECT_FALSE(std::filesystem::exists(mesh)) << c.message;
  }
}

}  // namespace
