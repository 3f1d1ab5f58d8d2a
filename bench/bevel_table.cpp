// The table of the bevel's cost at large sizes: the whole "Edgewright"
// command through the stand-in host (both mesh edits applied, no file input
// or output) on all-selected N x N grids of unit quads, "Inner", for the
// group and the solo form and the profiles of two, three and ten points.
// Each row runs in a process of its own, so that its peak memory is the
// whole program's for that run alone: the grid in the host, the command and
// its result. Prints size, form, points, time, peak memory, and the time
// ratios the cost goals speak of; not a test.
//
//   bevel_table [fan] [N ...] [group|solo] [p2|p3|p10] [best=R] [origins]
// N: grid sizes (default 250 500 1000); a form or profile word keeps only
// the rows of that form or profile; best=R runs each row R times and shows
// the fastest (each in a process of its own); origins has the host serve
// "Edgewright Element Origins", as the program does for a textured input.
// With fan the rows bevel closed fans of N triangles round one point
// instead, every other triangle selected, so that the centre is a point
// shared by N / 2 separate pieces (N default 16384 65536 131072, Group only
// unless a form is named).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/parallel_ranges.h"
#include "host/host.h"
#include "shell/command_run.h"
#include "shell/module_lifecycle.h"
#include "host_grid.h"
#include "run_apart.h"
#include "table_preset.h"

using namespace edgewright;

namespace {

using Clock = std::chrono::steady_clock;

// Whether the host is told where every new element comes from.
bool tellOrigins = false;

struct Row {
  bool fan = false;
  int n = 0;
  bool solo = false;
  int points = 2;
  double seconds = 0.0;
  long peakKilobytes = 0;
  bool ok = false;
};

size_t expectedPolygons(bool fan, int n, bool solo, int points) {
  if (fan) {
    // The unselected half stays; each selected triangle gets a face and
    // three sides per step in either form.
    const size_t half = static_cast<size_t>(n) / 2;
    return 2 * half + 3 * half * static_cast<size_t>(points - 1);
  }
  const size_t faces = static_cast<size_t>(n) * n;
  const size_t sideEdges = solo ? 4 * faces : 4 * static_cast<size_t>(n);
  return faces + sideEdges * static_cast<size_t>(points - 1);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One row, in the calling process.
Row runRow(bool fan, int n, bool solo, int points) {
  Row row{fan, n, solo, points, 0.0, 0, false};
  if (!storeTablePreset(solo, points)) return row;
  ewhost::Host host;
  if (tellOrigins) host.serveElementOrigins();
  if (fan) {
    buildHalfSelectedFan(host.object(), n);
  } else {
    buildSelectedGrid(host.object(), n);
  }
  const Clock::time_point start = Clock::now();
  host.runCommand(&activate, kTablePresetArgument);
  row.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  row.ok = host.object().polygonCount() == expectedPolygons(fan, n, solo, points);
  row.peakKilobytes = peakKilobytes();
  return row;
}

// One row in a child process of its own.
Row runRowApart(bool fan, int n, bool solo, int points) {
  return runApart([&] { return runRow(fan, n, solo, points); },
                  Row{fan, n, solo, points, 0.0, 0, false});
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<int> sizes;
  std::vector<bool> forms;
  std::vector<int> profiles;
  int runs = 1;
  bool fan = false;
  for (int k = 1; k < argc; ++k) {
    const std::string word = argv[k];
    if (word == "origins") {
      tellOrigins = true;
    } else if (word == "fan") {
      fan = true;
    } else if (word.compare(0, 5, "best=") == 0) {
      runs = std::max(1, std::atoi(word.c_str() + 5));
    } else if (word == "group" || word == "solo") {
      forms.push_back(word == "solo");
    } else if (word[0] == 'p') {
      profiles.push_back(std::atoi(word.c_str() + 1));
    } else {
      sizes.push_back(std::atoi(word.c_str()));
    }
  }
  if (forms.empty()) forms = fan ? std::vector<bool>{false} : std::vector<bool>{false, true};
  if (profiles.empty()) profiles = {2, 3, 10};
  if (sizes.empty())
    sizes = fan ? std::vector<int>{16384, 65536, 131072} : std::vector<int>{250, 500, 1000};
  char folder[] = "/tmp/ewtableXXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("XDG_CONFIG_HOME", folder, 1);
  startupModule();

  std::printf("bevel_table: %s, Inner, whole command through the host%s\n",
              fan ? "fans of N triangles round one point, every other one selected"
                  : "all-selected N x N quad grids",
              tellOrigins ? ", told the origins of new elements" : "");
  // The cores this run may use, which taskset or a container may narrow.
  std::printf("cores: %zu; the fastest of %d run%s a row\n\n", usableCores(), runs,
              runs == 1 ? "" : "s");
  std::printf(
      "| %s | form | points | time (s) | peak memory (MB) | bytes per %s | time / previous size | "
      "time / 2 points |\n",
      fan ? "triangles" : "quads", fan ? "triangle" : "quad");
  std::printf("|---:|---|---:|---:|---:|---:|---:|---:|\n");
  std::map<std::tuple<bool, int, int>, double> times;  // (solo, points, n)
  bool allOk = true;
  for (bool solo : forms) {
    for (int points : profiles) {
      int previous = 0;
      for (int n : sizes) {
        // The fastest of the runs asked for: the others are the machine's noise.
        Row row = runRowApart(fan, n, solo, points);
        for (int again = 1; again < runs; ++again) {
          const Row next = runRowApart(fan, n, solo, points);
          if (next.ok && (!row.ok || next.seconds < row.seconds)) row = next;
        }
        allOk = allOk && row.ok;
        times[{solo, points, n}] = row.seconds;
        const double quads = fan ? static_cast<double>(n) : static_cast<double>(n) * n;
        char bySize[32] = "", byPoints[32] = "";
        if (previous != 0 && times[{solo, points, previous}] > 0.0)
          std::snprintf(bySize, sizeof bySize, "%.2f",
                        row.seconds / times[{solo, points, previous}]);
        if (points != 2 && times.count({solo, 2, n}) != 0 && times[{solo, 2, n}] > 0.0)
          std::snprintf(byPoints, sizeof byPoints, "%.2f", row.seconds / times[{solo, 2, n}]);
        std::printf("| %.0f | %s | %d | %.3f | %.0f | %.0f | %s | %s |%s\n", quads,
                    solo ? "Solo" : "Group", points, row.seconds, row.peakKilobytes / 1024.0,
                    row.peakKilobytes * 1024.0 / quads, bySize, byPoints,
                    row.ok ? "" : " (the run did not bevel as asked)");
        std::fflush(stdout);
        previous = n;
      }
    }
  }
  shutdownModule();
  std::filesystem::remove_all(folder);
  return allOk ? 0 : 1;
}
