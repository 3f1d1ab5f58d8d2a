// The handles and the run object of one command run, set when it starts and
// cleared on every way out of it.
#pragma once

#include <memory>

#include "analysis/analysis_run.h"
#include "construction/construction_run.h"
#include "modeler_host.h"

namespace edgewright {

// Everything one command run holds of its own: the analysis of the
// selection and what the computation of the bevel hands on to the clamp and
// the emission. The run's functions are handed it, or the part they need.
struct CommandRun {
  AnalysisRun analysis;
  ConstructionRun construction;
};

// Made at the top of activate: sets the run's global function and command,
// clears the host handles of the last and makes the run object. Its end
// closes a mesh edit that is still open without applying it (a normal run
// has closed its edit by then), frees the edit cell, ends the run object and
// clears the handles, whether the run ended normally, returned early or
// stopped on an exception.
class RunScope {
 public:
  RunScope(GlobalFunc global, LWModCommand *command);
  ~RunScope();
  RunScope(const RunScope &) = delete;
  RunScope &operator=(const RunScope &) = delete;

  CommandRun &run() { return *run_; }

 private:
  std::unique_ptr<CommandRun> run_;
  // Whether the record pool had no holder as the run began, so that the
  // run's records hold every share of it at the end.
  bool poolIsTheRuns_;
};

}  // namespace edgewright
