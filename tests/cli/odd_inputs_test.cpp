// The edgewright program on the odd inputs and output paths that users hand it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/formats/obj_reader.h"
#include "program_runner.h"
#include "temp_folder.h"

using ewhost::formats::ObjMesh;
using ewhost::formats::readObjFile;

namespace {

namespace fs = std::filesystem;

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// Reads everything that is waiting in a non-blocking descriptor.
std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  return text;
}

// A UTF-8 byte order mark, as some editors put at the start of a text file,
// must not cost the mesh its first vertex, which shifts every index and gives
// another mesh: it is skipped, or else the file is refused.
TEST(OddInputsTest, ByteOrderMarkNeverShiftsTheVertices) {
  TempFolder folder;
  const std::string mesh = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\n";
  writeFile(folder.file("plain.obj"), mesh);
  writeFile(folder.file("marked.obj"), "\xEF\xBB\xBF" + mesh);
  const ProgramRun plain = runBinary(
      folder, {folder.file("plain.obj"), "--object-name", "m", "-o", folder.file("plain_out.obj")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const ProgramRun marked = runBinary(folder, {folder.file("marked.obj"), "--object-name", "m",
                                               "-o", folder.file("marked_out.obj")});
  if (marked.status == 3) return;  // refused as a mesh it cannot parse
  ASSERT_EQ(marked.status, 0) << marked.err;
  EXPECT_EQ(fileText(folder.file("marked_out.obj")), fileText(folder.file("plain_out.obj")));
}

// Some exporters write lines as faces of two vertices (or points as faces of
// one): the file is read whole, those faces are left as they are, with the
// note every left-out polygon gets, and written back unchanged.
TEST(OddInputsTest, FacesOfOneOrTwoVerticesAreKeptAndLeftOut) {
  TempFolder folder;
  writeFile(folder.file("lines.obj"),
            "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nf 1 3\nf 2\n");
  const ProgramRun run = runBinary(
      folder, {folder.file("lines.obj"), "--profile", "0,0 0.1,0", "-o", folder.file("out.obj")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out + run.err, "2 selected polygons with fewer than three distinct"))
      << run.out << run.err;
  ObjMesh back;
  std::string error;
  ASSERT_TRUE(readObjFile(folder.file("out.obj"), &back, &error)) << error;
  std::vector<std::vector<int>> small;  // the faces of fewer than three vertices
  for (const auto &face : back.faces) {
    if (face.cornerCount >= 3) continue;
    std::vector<int> corners;
    for (int k = 0; k < face.cornerCount; ++k)
      corners.push_back(back.cornerVertices[face.firstCorner + static_cast<size_t>(k)]);
    small.push_back(corners);
  }
  ASSERT_EQ(small.size(), 2u);
  // On the source points, which the bevel of the quad keeps.
  const auto at = [&back](int vertex) { return back.positions[static_cast<size_t>(vertex)]; };
  EXPECT_EQ(at(small[0][0]), (back.positions[0]));
  EXPECT_EQ(at(small[0][1]), (back.positions[2]));
  EXPECT_EQ(at(small[1][0]), (back.positions[1]));
  EXPECT_EQ(back.faces.size(), 2u + 1u + 4u);  // the two, the inset quad and its four sides
}

// -o and --selection-out on one file: one of the two would be lost, so the
// run is refused and the file is left as it was.
TEST(OddInputsTest, OutputAndSelectionOnTheSameFileAreRefused) {
  TempFolder folder;
  fs::create_directory(folder.file("sub"));
  const std::pair<std::string, std::string> cases[] = {
      {folder.file("same.obj"), folder.file("same.obj")},
      {folder.file("same.obj"), folder.file("sub/../same.obj")},
  };
  for (const auto &[objPath, selectionPath] : cases) {
    writeFile(folder.file("same.obj"), "old\n");
    const ProgramRun run =
        runBinary(folder, {examplePath("plate3x3.obj"), "--profile", "0,0 0.1,0.1", "-o", objPath,
                           "--selection-out", selectionPath});
    EXPECT_NE(run.status, 0) << selectionPath << ": " << run.err;
    EXPECT_EQ(fileText(folder.file("same.obj")), "old\n") << selectionPath;
  }
}

// When one output cannot be written the run fails, and no output is left
// replaced behind the failure: the OBJ and its selection stay a matching pair.
TEST(OddInputsTest, FailedSelectionOutputLeavesTheObjOutputAsItWas) {
  TempFolder folder;
  writeFile(folder.file("out.obj"), "old\n");
  const ProgramRun run = runBinary(
      folder, {examplePath("plate3x3.obj"), "--profile", "0,0 0.1,0.1", "-o",
               folder.file("out.obj"), "--selection-out", folder.file("no/such/folder/sel.txt")});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_EQ(fileText(folder.file("out.obj")), "old\n");
}

// Output paths that are not plain files in a plain folder: a symbolic link is
// followed (the link stays, its target gets the content), a FIFO (as
// /dev/stdout or /dev/null would be) is written into and stays in place, and a
// name that the file system takes is taken.
TEST(OddInputsTest, SymbolicLinkOutputWritesItsTarget) {
  TempFolder folder;
  writeFile(folder.file("target.obj"), "old\n");
  fs::create_symlink(folder.file("target.obj"), folder.file("link.obj"));
  const ProgramRun run =
      runBinary(folder, {examplePath("quad.obj"), "-o", folder.file("link.obj")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(folder.file("link.obj")));
  EXPECT_TRUE(contains(fileText(folder.file("target.obj")), "\nusemtl "))
      << fileText(folder.file("target.obj"));
}

TEST(OddInputsTest, FifoOutputIsWrittenIntoAndKept) {
  struct Case {
    const char *option;
    const char *expected;  // part of what arrives through the FIFO
  };
  for (const Case &c : {Case{"-o", "\nf "}, Case{"--selection-out", "13\n"}}) {
    TempFolder folder;
    const std::string fifo = folder.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader is waiting, so the program can open the FIFO without blocking.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ProgramRun run = runBinary(
        folder, {examplePath("plate3x3.obj"), "--profile", "0,0 0.1,0.1", c.option, fifo});
    const std::string received = drain(reader);
    close(reader);
    EXPECT_EQ(run.status, 0) << c.option << ": " << run.err;
    struct stat info {};
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << c.option << ": the FIFO was replaced";
    EXPECT_TRUE(contains(received, c.expected)) << c.option << ": received '" << received << "'";
  }
}

TEST(OddInputsTest, OutputNameAsLongAsTheFileSystemAllows) {
  TempFolder folder;
  const std::string name = std::string(247, 'L') + ".obj";  // 251 bytes, under NAME_MAX
  writeFile(folder.file(name), "old\n");                    // the name itself is fine
  const ProgramRun run = runBinary(folder, {examplePath("quad.obj"), "-o", folder.file(name)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(fileText(folder.file(name)), "\nusemtl "));
}

// A surface name that the OBJ file cannot hold as given (blanks at its ends,
// which reading trims) is refused, or else reads back as given.
TEST(OddInputsTest, SurfaceNamesReadBackAsGiven) {
  for (const char *option : {"--bevel-surface", "--face-surface"}) {
    TempFolder folder;
    const ProgramRun run = runBinary(folder, {examplePath("quad.obj"), "--profile", "0,0 0.1,0.1",
                                              option, " side ", "-o", folder.file("out.obj")});
    if (run.status == 2) continue;  // refused on the command line
    ASSERT_EQ(run.status, 0) << option << ": " << run.err;
    ObjMesh mesh;
    std::string error;
    ASSERT_TRUE(readObjFile(folder.file("out.obj"), &mesh, &error)) << error;
    std::string names;
    for (const std::string &name : mesh.surfaceNames) names += " '" + name + "'";
    EXPECT_TRUE(std::find(mesh.surfaceNames.begin(), mesh.surfaceNames.end(), " side ") !=
                mesh.surfaceNames.end())
        << option << ": the written file reads back with the surfaces" << names;
  }
}

// The program lists and checks preset names as the command reads them: a
// NAME line may start with spaces.
TEST(OddInputsTest, PresetNamesAreTheOnesTheCommandFinds) {
  TempFolder folder;
  fs::create_directories(folder.file("cfg/Quillbrook"));
  writeFile(folder.file("cfg/Quillbrook/EWPresets.cfg"),
            "  NAME Indented\nSOLOBEVEL 1\nSTEPS 2\n0 0\n0.05 0.05\n");
  const ProgramRun listed =
      runBinary(folder, {"--list-presets", "--config-dir", folder.file("cfg")});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "Indented\n");

  // The command itself finds the record by that name.
  const ProgramRun direct =
      runBinary(folder, {examplePath("quad.obj"), "--config-dir", folder.file("cfg"), "--args",
                         "p Indented-ns", "-o", folder.file("direct.obj")});
  ASSERT_EQ(direct.status, 0) << direct.err;
  ASSERT_TRUE(contains(direct.out, "polygons: 5 added")) << direct.out;
  const ProgramRun viaOption =
      runBinary(folder, {examplePath("quad.obj"), "--config-dir", folder.file("cfg"), "--preset",
                         "Indented", "--no-store", "-o", folder.file("option.obj")});
  ASSERT_EQ(viaOption.status, 0) << viaOption.err;
  EXPECT_EQ(fileText(folder.file("option.obj")), fileText(folder.file("direct.obj")));
}

// Out of memory while reading or in the command: a clear message, a failure
// status, no signal, and the output file left as it was. Sanitizer runtimes
// reserve more address space than any limit that would show this.
#if !defined(__SANITIZE_ADDRESS__)
TEST(OddInputsTest, OutOfMemoryIsToldAndWritesNothing) {
  TempFolder folder;
  std::string grid;
  const int n = 300;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x)
      grid += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int a = y * (n + 1) + x + 1;
      grid += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
              std::to_string(a + n + 2) + " " + std::to_string(a + n + 1) + "\n";
    }
  writeFile(folder.file("grid.obj"), grid);
  writeFile(folder.file("out.obj"), "kept\n");
  writeFile(folder.file("quad.obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
  writeFile(folder.file("script.txt"), "ok\n");
  // The address space a run with a panel script needs on one quad (the
  // program's libraries and those of the panels' GL, which it loads), to 5 MB.
  const auto quadRunFits = [&](long limit) {
    return runBinary(folder,
                     {folder.file("quad.obj"), "--profile", "0,0 0.1,0.1", "--panel-script",
                      folder.file("script.txt"), "-o", folder.file("quad_out.obj")},
                     "prlimit --as=" + std::to_string(limit) + " env")
               .status == 0;
  };
  long tooSmall = 0, base = 4000000000L;
  while (base - tooSmall > 5000000) {
    const long middle = tooSmall + (base - tooSmall) / 2;
    (quadRunFits(middle) ? base : tooSmall) = middle;
  }
  for (long extra : {10000000L, 30000000L}) {
    const std::string limit = std::to_string(base + extra);
    SCOPED_TRACE(limit);
    const ProgramRun run =
        runBinary(folder, {folder.file("grid.obj"), "-o", folder.file("out.obj")},
                  std::string("prlimit --as=") + limit + " env");
    EXPECT_TRUE(run.status == 1 || run.status == 6) << run.status << run.err;
    EXPECT_TRUE(contains(run.out + run.err, "memory")) << run.out << run.err;
    EXPECT_EQ(fileText(folder.file("out.obj")), "kept\n");
  }
}
#endif

}  // namespace

namespace {

// One run the program refuses: what it is given, the exit status, and a part
// of the message. "@" in an argument stands for the test's folder.
struct RefusedRun {
  const char *label;
  std::vector<std::string> args;
  int status;
  const char *message;
};

}  // namespace

// Inputs that are not regular files or are beyond their bound, and options
// that contradict each other or cannot be used: each is refused at once with
// its status and a message, and nothing is written.
TEST(OddInputsTest, RefusedInputsAndContradictoryOptions) {
  TempFolder folder;
  const std::string root = folder.path().string();
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
  fs::create_directory(folder.file("dir"));
  // Sparse files: their size shows without the bytes being there.
  writeFile(folder.file("huge.obj"), "v 0 0 0\n");
  fs::resize_file(folder.file("huge.obj"), (uint64_t{4} << 30) + 1);
  writeFile(folder.file("long.txt"), "ok\n");
  fs::resize_file(folder.file("long.txt"), (uint64_t{16} << 20) + 1);
  const std::string quad = examplePath("quad.obj");
  const char *notRegular = "not a regular file";
  const char *toPanel = "leads the command to its panel";
  const RefusedRun runs[] = {
      {"device mesh", {"/dev/zero"}, 3, notRegular},
      {"FIFO mesh", {"@/fifo"}, 3, notRegular},
      {"folder mesh", {"@/dir"}, 3, notRegular},
      {"mesh over 4 GiB", {"@/huge.obj"}, 3, "larger than 4 GiB"},
      {"device script", {quad, "--panel-script", "/dev/zero"}, 2, notRegular},
      {"FIFO script", {quad, "--panel-script", "@/fifo"}, 2, notRegular},
      {"folder script", {quad, "--panel-script", "@/dir"}, 2, notRegular},
      {"script over 16 MiB", {quad, "--panel-script", "@/long.txt"}, 2, "larger than 16 MiB"},
      {"device preset file",
       {quad, "--preset", "X", "--preset-file", "/dev/zero"},
       2,
       "cannot read the preset file /dev/zero: not a regular file"},
      {"preset not stored", {quad, "--args", "p Missing"}, 2, toPanel},
      {"unknown words", {quad, "--args", "bevel it"}, 2, toPanel},
      {"group and solo",
       {quad, "--profile", "0,0 0.1,0.1", "--group", "--solo"},
       2,
       "--solo and --group cannot be combined"},
      {"inner and outer",
       {quad, "--outer", "--inner"},
       2,
       "--inner and --outer cannot be combined"},
      {"store only with -o",
       {quad, "--profile", "0,0 0.1,0.1", "--store-only"},
       2,
       "--store-only builds nothing"},
      {"missing config folder",
       {quad, "--config-dir", "@/none", "--profile", "0,0 0.1,0.1"},
       2,
       "--config-dir: no folder"},
  };
  for (const RefusedRun &refused : runs) {
    SCOPED_TRACE(refused.label);
    std::vector<std::string> args;
    for (std::string arg : refused.args) {
      if (arg[0] == '@') arg = root + arg.substr(1);
      args.push_back(arg);
    }
    args.insert(args.end(), {"-o", folder.file("out.obj")});
    const ProgramRun run = runBinaryAsGiven(folder, args);
    EXPECT_EQ(run.status, refused.status) << run.err;
    EXPECT_TRUE(contains(run.err, refused.message)) << run.err;
    EXPECT_FALSE(fs::exists(folder.file("out.obj")));
  }
  EXPECT_FALSE(fs::exists(folder.file("none")));
}

// A polygon whose coordinates are too large for its area to be computed is
// told apart from one that has no area: moving the mesh nearer the origin
// would make it usable. A polygon on a line stays one without an area, at
// any size.
TEST(OddInputsTest, CoordinatesTooLargeForTheAreaAreToldApart) {
  TempFolder folder;
  const std::string huge = "v 0 0 0\nv 1e300 0 0\nv 1e300 1e300 0\nv 0 1e300 0\nf 1 2 3 4\n";
  const std::string mixed =
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"
      "v 0 0 0\nv 1e300 0 0\nv 1e300 1e300 0\nv 0 1e300 0\nf 5 6 7 8\n"
      "v 2e300 0 0\nf 5 6 9\n";
  writeFile(folder.file("huge.obj"), huge);
  writeFile(folder.file("mixed.obj"), mixed);
  const std::vector<std::string> bevel = {"--profile", "0,0 0.1,0.1", "-o", folder.file("out.obj")};
  std::vector<std::string> args = {folder.file("huge.obj")};
  args.insert(args.end(), bevel.begin(), bevel.end());
  const ProgramRun alone = runBinary(folder, args);
  EXPECT_EQ(alone.status, 1);
  EXPECT_TRUE(contains(alone.out,
                       "Edgewright Warning: None of the selected polygons can be beveled: 1 "
                       "selected polygon has a coordinate too large for its area to be computed."))
      << alone.out;
  args[0] = folder.file("mixed.obj");
  const ProgramRun some = runBinary(folder, args);
  EXPECT_EQ(some.status, 0) << some.err;
  EXPECT_TRUE(contains(some.out,
                       "Edgewright Note: 1 selected polygon with fewer than three distinct points "
                       "or no area and 1 selected polygon with a coordinate too large for its area "
                       "to be computed were left as they are; the others were beveled."))
      << some.out;
}
