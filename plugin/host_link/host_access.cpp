// The module-wide handles of the current command run and the small helpers
// that every folder of the plug-in uses to reach the host through them.
#include "host_link/host_access.h"

namespace edgewright {

RunHandles currentRun;

MeshEditOp *currentEdit() {
  return currentRun.editCell != nullptr ? currentRun.editCell->edit : nullptr;
}

void closeCurrentEdit(int selectionMode) {
  if (currentRun.editCell == nullptr) return;
  MeshEditOp *edit = currentRun.editCell->edit;
  if (edit != nullptr) edit->done(edit->state, EDERR_NONE, selectionMode);
  delete currentRun.editCell;
  currentRun.editCell = nullptr;
}

void discardCurrentEdit() {
  if (currentRun.editCell == nullptr) return;
  MeshEditOp *edit = currentRun.editCell->edit;
  if (edit != nullptr) edit->done(edit->state, EDERR_USERABORT, 0);
  delete currentRun.editCell;
  currentRun.editCell = nullptr;
}

bool openNextEdit(int selMode) {
  delete currentRun.editCell;
  currentRun.editCell = nullptr;
  if (currentRun.command == nullptr || currentRun.command->editBegin == nullptr) return false;
  // The cell first, so that an edit the host opened is always in it.
  auto *cell = new MeshEditCell{};
  cell->edit = currentRun.command->editBegin(0, 0, selMode);
  if (cell->edit == nullptr) {
    delete cell;
    return false;
  }
  currentRun.editCell = cell;
  return true;
}

void showMessage(GlobalFunc global, const char *title, const char *message) {
  if (global == nullptr) return;
  auto *messages = static_cast<LWMessageFuncs *>(global(LWMESSAGEFUNCS_GLOBAL, GFUSE_ACQUIRE));
  if (messages == nullptr) return;
  messages->error(title, message);
  global(LWMESSAGEFUNCS_GLOBAL, GFUSE_RELEASE);
}

void showError(const char *title, const char *message) {
  showMessage(currentRun.global, title, message);
}

void showNote(const char *message) {
  if (currentRun.global == nullptr) return;
  auto *messages =
      static_cast<LWMessageFuncs *>(currentRun.global(LWMESSAGEFUNCS_GLOBAL, GFUSE_ACQUIRE));
  if (messages == nullptr) return;
  messages->info(kNoteTitle, message);
  currentRun.global(LWMESSAGEFUNCS_GLOBAL, GFUSE_RELEASE);
}

}  // namespace edgewright
