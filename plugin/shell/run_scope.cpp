// The scope of one command run: its handles and lists, set and cleared.
#include "shell/run_scope.h"

#include "analysis/outline.h"
#include "analysis/polygon_records.h"
#include "analysis/selection_index.h"
#include "construction/group_bevel.h"
#include "host_link/host_access.h"
#include "shell/command_run.h"

namespace edgewright {

RunScope::RunScope(GlobalFunc global, LWModCommand *command)
    : analysis_(new AnalysisRun), previousAnalysis_(currentAnalysis) {
  currentRun = RunHandles{global, command, nullptr, nullptr};
  currentAnalysis = analysis_.get();
}

RunScope::~RunScope() {
  discardCurrentEdit();
  // The scan's helper stops before the records it reads go, and the
  // records before the pool gives its room back: a large selection's
  // records would hold tens of megabytes until the next run.
  clearSelectionIndex();
  analysis_.reset();
  currentAnalysis = previousAnalysis_;
  trimRecordPool();
  currentRun = RunHandles{};
}

}  // namespace edgewright
