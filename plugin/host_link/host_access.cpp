// The module-wide handles of the current command run and the small helpers
// that every folder of the plug-in uses to reach the host through them.
#include "host_link/host_access.h"

namespace edgewright {

MeshEditCell *currentEditCell = nullptr;
LWModCommand *currentCommand = nullptr;
GlobalFunc currentGlobal = nullptr;
const EWElementOriginFuncs *currentOrigins = nullptr;

MeshEditOp *currentEdit() { return currentEditCell != nullptr ? currentEditCell->edit : nullptr; }

void closeCurrentEdit(int selectionMode) {
  if (currentEditCell == nullptr) return;
  MeshEditOp *edit = currentEditCell->edit;
  if (edit != nullptr) edit->done(edit->state, EDERR_NONE, selectionMode);
  delete currentEditCell;
  currentEditCell = nullptr;
}

void discardCurrentEdit() {
  if (currentEditCell == nullptr) return;
  MeshEditOp *edit = currentEditCell->edit;
  if (edit != nullptr) edit->done(edit->state, EDERR_USERABORT, 0);
  delete currentEditCell;
  currentEditCell = nullptr;
}

bool openNextEdit(int selMode) {
  delete currentEditCell;
  currentEditCell = nullptr;
  if (currentCommand == nullptr || currentCommand->editBegin == nullptr) return false;
  // The cell first, so that an edit the host opened is always in it.
  auto *cell = new MeshEditCell{};
  cell->edit = currentCommand->editBegin(0, 0, selMode);
  if (cell->edit == nullptr) {
    delete cell;
    return false;
  }
  currentEditCell = cell;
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
  showMessage(currentGlobal, title, message);
}

void showNote(const char *message) {
  if (currentGlobal == nullptr) return;
  auto *messages =
      static_cast<LWMessageFuncs *>(currentGlobal(LWMESSAGEFUNCS_GLOBAL, GFUSE_ACQUIRE));
  if (messages == nullptr) return;
  messages->info(kNoteTitle, message);
  currentGlobal(LWMESSAGEFUNCS_GLOBAL, GFUSE_RELEASE);
}

}  // namespace edgewright
