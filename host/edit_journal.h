// What the host records of the mesh edits of a command run, for summaries and tests.
#pragma once

#include <vector>

#include "host/id_runs.h"
#include "modeler_host.h"

namespace ewhost {

// One editBegin call that gave an edit, and how that edit ended.
struct EditRecord {
  enum class End { kOpen, kApplied, kDiscarded };
  int selMode = OPSEL_DIRECT;  // editBegin's selection mode
  End end = End::kOpen;
  EDError doneError = EDERR_NONE;  // done's code (Discarded by the host: EDERR_USERABORT)
  int doneSelm = 0;                // done's EDSELM_* mask
  // The ID the edit's first added polygon has once applied; the edit's
  // polygons have IDs from it up to the next edit's firstNewPolygon.
  uint32_t firstNewPolygon = 0;
};

// The mesh edits since the journal was last cleared (a command run clears it
// at its start). Element IDs are permanent IDs, in the order the edits
// applied them; an element added by one edit and removed by a later one is
// in both lists. The lists hold runs of consecutive IDs, which is what an
// edit's additions are.
struct EditJournal {
  std::vector<EditRecord> edits;  // every edit that was opened, in order
  int refusedBegins = 0;          // editBegin calls that gave none
  IdRuns addedPoints;
  IdRuns addedPolygons;
  IdRuns removedPoints;
  // Removed by remPoly, or because they used a removed point.
  IdRuns removedPolygons;
};

}  // namespace ewhost
