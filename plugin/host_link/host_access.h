// The module-wide handles of the current command run: the host's global
// function, the command record, the cell holding the open mesh edit and the
// origins service.
#pragma once

#include "modeler_host.h"

namespace edgewright {

// The heap cell through which every host mesh call of a run goes. The
// construction closes the first edit and puts a second one in a new cell.
struct MeshEditCell {
  MeshEditOp *edit = nullptr;
};

// The host's handles of one command run: set together when activate starts,
// cleared together when it ends.
struct RunHandles {
  GlobalFunc global = nullptr;
  LWModCommand *command = nullptr;
  // The cell of the open mesh edit, or nullptr.
  MeshEditCell *editCell = nullptr;
  // The host's "Edgewright Element Origins" for the run, or nullptr when it
  // serves none.
  const EWElementOriginFuncs *origins = nullptr;
};

// Module-wide for the run in progress (see host_link/module_state.h).
extern RunHandles currentRun;

// The mesh edit in the current cell, or nullptr.
MeshEditOp *currentEdit();

// Closes the edit in the current cell with done and frees the cell. Does
// nothing when no edit is open.
void closeCurrentEdit(int selectionMode);

// Ends the edit in the current cell without applying it (done with
// EDERR_USERABORT) and frees the cell. Does nothing when no edit is open.
void discardCurrentEdit();

// Opens a new edit on the current command with editBegin(0, 0, selMode) in a
// new cell, replacing the (closed) one. Returns false, leaving no cell, when
// the host opens none.
bool openNextEdit(int selMode);

// Shows a two-line message through the "Info Messages" of the given global
// function (acquired and released around the call); does nothing when the
// global is null or the host lacks the service.
void showMessage(GlobalFunc global, const char *title, const char *message);

// showMessage through the current run's global function.
void showError(const char *title, const char *message);

// A note that tells what the run did, through the "Info Messages" info
// function of the current run: nothing went wrong.
void showNote(const char *message);

constexpr const char *kWarningTitle = "Edgewright Warning";
constexpr const char *kErrorTitle = "Edgewright Error";
constexpr const char *kNoteTitle = "Edgewright Note";

}  // namespace edgewright
