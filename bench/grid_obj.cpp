// N x N grids of unit quads as OBJ text.
#include "grid_obj.h"

#include <cassert>

namespace {

// Calls emit with each line of the grid's text, newline included.
template <class Emit>
void gridLines(int n, Emit &&emit) {
  assert(n >= 1);
  char line[96];
  std::snprintf(line, sizeof line, "# %d x %d grid of unit quads, normal +Z\n", n, n);
  emit(line);
  emit("usemtl Default\n");
  for (int y = 0; y <= n; ++y) {
    for (int x = 0; x <= n; ++x) {
      std::snprintf(line, sizeof line, "v %d %d 0\n", x, y);
      emit(line);
    }
  }
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const long a = static_cast<long>(y) * (n + 1) + x + 1;  // OBJ counts from 1
      std::snprintf(line, sizeof line, "f %ld %ld %ld %ld\n", a, a + 1, a + n + 2, a + n + 1);
      emit(line);
    }
  }
}

}  // namespace

bool writeGridObj(std::FILE *out, int n) {
  gridLines(n, [out](const char *line) { std::fputs(line, out); });
  return std::ferror(out) == 0;
}

std::string gridObjText(int n) {
  std::string text;
  gridLines(n, [&text](const char *line) { text += line; });
  return text;
}
