// The analysis that tests fill and read outside a command run: one for the
// whole test program, named by currentAnalysis whenever no run is on (a run
// names its own and gives the handle back when it ends).
#pragma once

#include "analysis/analysis_run.h"

namespace edgewright {

inline AnalysisRun testAnalysis;
inline const bool testAnalysisNamed = (currentAnalysis = &testAnalysis, true);

}  // namespace edgewright
