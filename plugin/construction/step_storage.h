// The storage of the vertices' step lists, taken before they are filled.
#pragma once

#include "analysis/vector3.h"
#include "construction/construction_run.h"

namespace edgewright {

struct AnalysisRun;

// Gives every vertex of selectedPolygons room for its steps: interiorSteps
// entries for a vertex the group path classed interior, otherSteps for the
// rest, in its step list and its point ID list, so that the threads that
// fill them need nothing from the shared pool. The step lists take one
// block of the record pool between them, handed out on several threads.
// Returns false when a list holds steps already (a computation run twice
// on one selection): it would grow past what is taken here, so the
// vertices are then built on the calling thread.
//
// With sharedById (the group path, whose interior vertices have one step)
// and fresh lists, all interior vertices at one position id share one step:
// entry id of a block with one entry per position id, which *sharedById is
// set to (null otherwise). Their step lists show it from here on, with
// their count 1 and their point ID 0 appended: the caller writes each
// entry once. Interior vertices at a position that equals nothing take
// their own room as the rest do.
//
// With lists (the group path) and fresh lists, the same pass fills lists
// (see GroupVertexLists) from each vertex's class and first point ID as they
// are now; the computation leaves both as they are for interior vertices.
bool prepareStepStorage(AnalysisRun &analysis, int interiorSteps, int otherSteps,
                        Vector3 **sharedById = nullptr, GroupVertexLists *lists = nullptr);

}  // namespace edgewright
