// The scope of one command run: its handles and lists, set and cleared.
#include "shell/run_scope.h"

#include "analysis/outline.h"
#include "analysis/polygon_records.h"
#include "analysis/selection_index.h"
#include "construction/group_bevel.h"
#include "host_link/host_access.h"
#include "shell/command_run.h"

namespace edgewright {

RunScope::RunScope(GlobalFunc global, LWModCommand *command) {
  currentEditCell = nullptr;
  currentGlobal = global;
  currentCommand = command;
  currentOrigins = nullptr;
}

RunScope::~RunScope() {
  discardCurrentEdit();
  emptyRunLists();
  currentGlobal = nullptr;
  currentCommand = nullptr;
  currentOrigins = nullptr;
}

void emptyRunLists() {
  // Their room goes too: a large selection's records would hold tens of
  // megabytes until the next run.
  LargeVector<PolygonRecord>().swap(selectedPolygons);
  clearSelectionIndex();
  std::vector<CornerRecord>().swap(outlineCorners);
  selectedPointPositions.clear();
  leftOutPolygonCount = 0;
  leftOutTooLargeCount = 0;
  shapelessPolygonsScanned = 0;
  sceneSurfaceNames.clear();
  trimRecordPool();
}

}  // namespace edgewright
