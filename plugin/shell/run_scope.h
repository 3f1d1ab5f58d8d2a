// The handles and per-run lists of one command run, set when it starts and
// cleared on every way out of it.
#pragma once

#include <memory>

#include "analysis/analysis_run.h"
#include "modeler_host.h"

namespace edgewright {

// Made at the top of activate: sets the run's global function and command,
// clears the host handles of the last and makes the run's analysis, which
// currentAnalysis names until the run ends. Its end closes a mesh edit that is
// still open without applying it (a normal run has closed its edit by then), frees the
// edit cell, ends the run's analysis and clears the handles, whether the
// run ended normally, returned early or stopped on an exception.
class RunScope {
 public:
  RunScope(GlobalFunc global, LWModCommand *command);
  ~RunScope();
  RunScope(const RunScope &) = delete;
  RunScope &operator=(const RunScope &) = delete;

 private:
  std::unique_ptr<AnalysisRun> analysis_;
  AnalysisRun *previousAnalysis_;
};

}  // namespace edgewright
