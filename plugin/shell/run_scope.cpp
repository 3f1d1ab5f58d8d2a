// The scope of one command run: its handles and its run object, set and cleared.
#include "shell/run_scope.h"

#include <new>
#include <utility>

#include "analysis/outline.h"
#include "analysis/polygon_records.h"
#include "analysis/record_pool.h"
#include "analysis/selection_index.h"
#include "construction/group_bevel.h"
#include "host_link/host_access.h"
#include "shell/command_run.h"

namespace edgewright {

namespace {

// Frees the storage of `records` without running the records' destructors,
// which would only give back their shares of the pool one by one (a walk
// over every side); the caller gives the pool back whole.
void dropWithoutDestructors(LargeVector<PolygonRecord> *records) {
  PolygonRecord *data = records->data();
  const size_t capacity = records->capacity();
  // The list moves into room that is never destroyed; its storage goes here.
  alignas(LargeVector<PolygonRecord>) unsigned char room[sizeof(LargeVector<PolygonRecord>)];
  new (room) LargeVector<PolygonRecord>(std::move(*records));
  LargePageAllocator<PolygonRecord>().deallocate(data, capacity);
}

}  // namespace

RunScope::RunScope(GlobalFunc global, LWModCommand *command)
    : run_(new CommandRun), poolIsTheRuns_(recordPoolUnheld()) {
  currentRun = RunHandles{global, command, nullptr, nullptr};
}

RunScope::~RunScope() {
  discardCurrentEdit();
  // The scan's helper stops before the records it reads go, and the
  // records before the pool gives its room back: a large selection's
  // records would hold tens of megabytes until the next run.
  clearSelectionIndex(run_->analysis);
  {
    // The side records go last. When the pool had no holder as the run
    // began, every share left once the rest of the run is gone is one of
    // theirs, and the pool goes back whole; else each record gives back
    // its own, as records made outside the run still hold theirs.
    LargeVector<PolygonRecord> records;
    records.swap(run_->analysis.selectedPolygons);
    run_.reset();
    if (poolIsTheRuns_) {
      dropWithoutDestructors(&records);
      releaseRecordPoolEntirely();
    }
  }
  trimRecordPool();
  currentRun = RunHandles{};
}

}  // namespace edgewright
