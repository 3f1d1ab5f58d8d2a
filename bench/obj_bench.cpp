// obj_bench FILE: times reading the OBJ file, writing it to a stream, and
// writing it as a file put in place whole (synced to disk); not a test.
#include <chrono>
#include <cstdio>
#include <string>

#include "host/formats/obj_reader.h"
#include "host/formats/obj_writer.h"

using ewhost::formats::ObjMesh;
using ewhost::formats::readObjFile;
using ewhost::formats::writeObjFile;
using ewhost::formats::writeObjStream;

namespace {

using Clock = std::chrono::steady_clock;

// Reads the named file once into a mesh, then writes that mesh twice to the same copy beside the
// input, restarting the clock before each step; a failed step ends the run with exit code 1 before
// later ones start.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: obj_bench FILE\n");
    return 2;
  }
  Clock::time_point start = Clock::now();
  ObjMesh mesh;
  std::string error;
  if (!readObjFile(argv[1], &mesh, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("read %zu vertices, %zu faces: %.3f s\n", mesh.positions.size(), mesh.faces.size(),
              secondsSince(start));

  const std::string copy = std::string(argv[1]) + ".bench-copy.obj";
  start = Clock::now();
  std::FILE *out = std::fopen(copy.c_str(), "wb");
  // The tests run left to right, so closing comes last, and its flush of buffered data counts
  // towards both the time and the success of the write.
  if (out == nullptr || !writeObjStream(out, mesh, &error) || std::fclose(out) != 0) {
    std::fprintf(stderr, "cannot write %s %s\n", copy.c_str(), error.c_str());
    return 1;
  }
  std::printf("write to a stream: %.3f s\n", secondsSince(start));
  start = Clock::now();
  // The copy from the stream write is still there, so this timing covers putting a file in place
  // over an existing one.
  if (!writeObjFile(copy, mesh, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("write as a synced file put in place: %.3f s\n", secondsSince(start));
  std::remove(copy.c_str());
  return 0;
}
