// make_grid N [FILE]: writes an N x N grid of unit quads as OBJ to FILE or to
// standard output.
#include <cstdio>
#include <cstdlib>

#include "grid_obj.h"

int main(int argc, char **argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_grid N [FILE]\n");
    return 2;
  }
  char *end = nullptr;
  const long n = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || n < 1 || n > 20000) {
    std::fprintf(stderr, "make_grid: N must be a whole number from 1 to 20000\n");
    return 2;
  }
  std::FILE *out = argc == 3 ? std::fopen(argv[2], "w") : stdout;
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  bool ok = writeGridObj(out, static_cast<int>(n));
  if (argc == 3) ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "make_grid: writing failed\n");
    return 1;
  }
  return 0;
}
