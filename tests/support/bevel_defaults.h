// The defaults of the bevel part of the settings as one table, which the
// tests of resetSettings and of the module's start-up compare with.
#pragma once

#include <cstdio>
#include <string>

namespace ewtest {

struct BevelPart {
  double shiftVar, insetVar;
  int edges, selectFaces, selectBevels, soloBevel, esp, pointCount;
  double insets[2], shifts[2];  // the first two profile points
};

// "Group", "Inner", only "Faces" selected, "ESP" off, no variation, the
// profile (0, 0), (0.1, 0.1).
constexpr BevelPart kBevelDefaults = {0.0, 0.0, 0, 1, 0, 0, 0, 2, {0.0, 0.1}, {0.0, 0.1}};

// The bevel part of a settings record or of the run parameters.
template <class Record>
BevelPart bevelPartOf(const Record &r) {
  return {r.shiftVar,
          r.insetVar,
          r.edges,
          r.selectFaces,
          r.selectBevels,
          r.soloBevel,
          r.esp,
          r.pointCount,
          {r.insets[0], r.insets[1]},
          {r.shifts[0], r.shifts[1]}};
}

// The part as text, the numbers exact ("%a"), so that a difference shows.
inline std::string describe(const BevelPart &p) {
  char text[400];
  std::snprintf(text, sizeof text,
                "shiftVar %a insetVar %a edges %d selectFaces %d selectBevels %d soloBevel %d "
                "esp %d pointCount %d profile (%a, %a) (%a, %a)",
                p.shiftVar, p.insetVar, p.edges, p.selectFaces, p.selectBevels, p.soloBevel, p.esp,
                p.pointCount, p.insets[0], p.shifts[0], p.insets[1], p.shifts[1]);
  return text;
}

}  // namespace ewtest
