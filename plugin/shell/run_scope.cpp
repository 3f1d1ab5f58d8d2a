// The scope of one command run: its handles and its run object, set and cleared.
#include "shell/run_scope.h"

#include "analysis/outline.h"
#include "analysis/polygon_records.h"
#include "analysis/selection_index.h"
#include "construction/group_bevel.h"
#include "host_link/host_access.h"
#include "shell/command_run.h"

namespace edgewright {

RunScope::RunScope(GlobalFunc global, LWModCommand *command) : run_(new CommandRun) {
  currentRun = RunHandles{global, command, nullptr, nullptr};
}

RunScope::~RunScope() {
  discardCurrentEdit();
  // The scan's helper stops before the records it reads go, and the
  // records before the pool gives its room back: a large selection's
  // records would hold tens of megabytes until the next run.
  clearSelectionIndex(run_->analysis);
  run_.reset();
  trimRecordPool();
  currentRun = RunHandles{};
}

}  // namespace edgewright
