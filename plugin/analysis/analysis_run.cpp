// The handle of the analysis of the command run in progress.
#include "analysis/analysis_run.h"

namespace edgewright {

AnalysisRun *currentAnalysis = nullptr;

}  // namespace edgewright
