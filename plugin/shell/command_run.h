// One run of the "Edgewright" command, from its entry to the final close of
// the mesh edit.
#pragma once

#include <vector>

#include "modeler_host.h"
#include "settings/bevel_settings.h"

namespace edgewright {

struct AnalysisRun;
struct ConstructionRun;

// What activate returns when the run stopped on an exception (out of memory).
constexpr int kActivateFailed = 1;

// The command's entry point. Returns 0, also when it refuses to run or the
// user cancels; kActivateFailed when the run stopped on an exception, after
// discarding the open mesh edit and telling the user.
int activate(int version, GlobalFunc global, void *local, void *serverData);

// The bevel of a run whose settings are final: collects the selected points
// for "ESP", turns "<< SOURCE >>" surfaces into "", creates missing surfaces
// and runs the chosen construction path from runParameters.
void runBevel(AnalysisRun &analysis, ConstructionRun &run);

// Copies sceneSurfaceNames into the surface table of the settings: the
// first names that fit a field, at most the table's size.
void fillSurfaceTable(AnalysisRun &analysis, BevelSettings *settings);

// The selection mode of the final close, from the run's selection flags.
int finalSelectionMode(const RunParameters &run);

}  // namespace edgewright
