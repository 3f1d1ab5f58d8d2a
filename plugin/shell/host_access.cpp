// The module-wide handles of the current command run and the small helpers
// that every subsystem uses to reach the host through them.
#include "shell/host_access.h"

// A missing cell and a cell with a null edit both mean that no edit is open.
MeshEditCell *currentEditCell = nullptr;
LWModCommand *currentCommand = nullptr;
GlobalFunc currentGlobal = nullptr;

MeshEditOp *currentEdit() { return currentEditCell != nullptr ? currentEditCell->edit : nullptr; }

void closeCurrentEdit(int selectionMode) {
  if (currentEditCell == nullptr) return;
  MeshEditOp *edit = currentEditCell->edit;
  // EDERR_NONE applies the buffered writes; clearing the cell afterwards makes a second close do
  // nothing.
  if (edit != nullptr) edit->done(edit->state, EDERR_NONE, selectionMode);
  delete currentEditCell;
  currentEditCell = nullptr;
}

bool openNextEdit(int selMode) {
  // Frees the cell without calling done, so the previous edit must be closed first.
  delete currentEditCell;
  currentEditCell = nullptr;
  if (currentCommand == nullptr || currentCommand->editBegin == nullptr) return false;
  MeshEditOp *edit = currentCommand->editBegin(0, 0, selMode);
  if (edit == nullptr) return false;
  currentEditCell = new MeshEditCell{edit};
  return true;
}

void showError(const char *title, const char *message) {
  if (currentGlobal == nullptr) return;
  auto *messages =
      static_cast<LWMessageFuncs *>(currentGlobal(LWMESSAGEFUNCS_GLOBAL, GFUSE_ACQUIRE));
  if (messages == nullptr) return;
  messages->error(title, message);
  // Ends the acquire, once the user has dismissed the message.
  currentGlobal(LWMESSAGEFUNCS_GLOBAL, GFUSE_RELEASE);
}
