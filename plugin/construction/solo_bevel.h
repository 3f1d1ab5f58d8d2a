// The "Solo" bevel: every selected polygon beveled by itself, with its own
// new points, side quads along all its edges and its face on the last step.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/vector3.h"
#include "construction/emission_state.h"
#include "construction/profile_geometry.h"
#include "host_link/large_pages.h"

namespace edgewright {

struct AnalysisRun;

// Where the solo emission takes the step positions from. A solo vertex's
// steps depend on its own polygon alone, so unless the clamp must rewrite
// them they are computed polygon by polygon as each pass needs them and
// never held for the whole selection: the finiteness check, the points of
// the first mesh edit and the last steps of the second each compute them
// again, drawing each polygon's variation from the same generator state.
struct SoloSteps {
  // Whether every vertex holds its steps in stepPositions (buildSoloBevel).
  bool stored = true;
  SelectedPointIndex selected;
  // Whether each polygon draws its variation, the generator's state before
  // the first one draws, and the tables of the polygon being computed.
  bool draws = false;
  uint64_t generatorAtStart = 0;
  StepVariation variation;
  // The in-plane vector of every vertex, in list order, and without
  // variation whether every step is finite.
  UnfilledLargeVector<Vector3> inPlane;
  bool finite = true;
};

// Fills stepPositions (pointCount entries) and one 0 in pointIds per entry for
// every vertex, polygon by polygon; each polygon draws its own variation.
// With an empty profile it shows a warning and leaves everything as it is.
void buildSoloBevel(AnalysisRun &analysis);

// Readies *steps for step positions computed as the emission needs them
// (stored false): every vertex's in-plane vector, on several threads; the
// vertices' lists are left as they are. With an empty profile it shows a
// warning.
void prepareSoloSteps(AnalysisRun &analysis, SoloSteps *steps);

// Whether every step position is a finite position: the stored ones, or
// each one computed (and dropped) in turn. The generator is left where one
// computation of every polygon leaves it.
bool soloStepsAreFinite(AnalysisRun &analysis, SoloSteps &steps);

// Sets the generator back to where the first polygon draws, before a pass
// that calls soloPolygonSteps for every polygon in list order.
void restartSoloSteps(SoloSteps &steps);

// The step positions of polygon i, whose first vertex has number
// firstVertex in list order, vertex j's step k at j * pointCount + k, into
// *out: the stored ones, or computed, the polygon drawing its variation
// first. With lastOnly only the entries of the last step are written.
void soloPolygonSteps(AnalysisRun &analysis, SoloSteps &steps, int i, size_t firstVertex,
                      bool lastOnly, std::vector<Vector3> *out);

// Writes the computed bevel, with the emission's state of its own from start
// to end: in the first mesh edit the new points, the
// removal of the source polygons and the side quads; the edit is closed and a
// second opened for the faces, which the command run closes. When the host
// opens no second edit it shows an error and stops, leaving no edit open.
// Does nothing with an empty profile.
void emitSoloBevel(AnalysisRun &analysis, SoloSteps &steps);

}  // namespace edgewright
