// The storage of the vertices' step lists, taken before they are filled.
#pragma once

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
bool prepareStepStorage(AnalysisRun &analysis, int interiorSteps, int otherSteps);

}  // namespace edgewright
