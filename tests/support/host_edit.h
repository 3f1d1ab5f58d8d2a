// Opens a mesh edit on a stand-in host and hands it to the plug-in's
// module-wide cell, as the command run does, for tests that call the scans
// and the construction directly.
#pragma once

#include "host/host.h"
#include "host_link/host_access.h"

using namespace edgewright;

namespace testsel {

// When set, every edit the host opens for a PluginEdit, the first and any
// the plug-in opens after it, reaches the plug-in as the MeshEditOp this
// returns for it, so that a test can stand between the plug-in and the host.
inline MeshEditOp *(*wrapPluginEdit)(MeshEditOp *edit) = nullptr;

inline MeshEditOp *wrappedEdit(MeshEditOp *edit) {
  return edit != nullptr && wrapPluginEdit != nullptr ? wrapPluginEdit(edit) : edit;
}

inline MeshEditOp *beginWrappedEdit(int data, int flags, int selMode) {
  return wrappedEdit(ewhost::Host::editBeginFunc()(data, flags, selMode));
}

// For its life the host is current and the plug-in's handles point at it;
// the first edit (OPSEL_DIRECT) is open in the cell until close() or the end.
class PluginEdit {
 public:
  explicit PluginEdit(ewhost::Host &host) : scope_(host), command_{nullptr, "", &beginWrappedEdit} {
    currentRun.command = &command_;
    currentRun.global = ewhost::Host::globalFunc();
    MeshEditOp *edit = wrappedEdit(host.editBegin(0, 0, OPSEL_DIRECT));
    currentRun.editCell = edit != nullptr ? new MeshEditCell{edit} : nullptr;
  }
  ~PluginEdit() {
    close(0);
    currentRun.command = nullptr;
    currentRun.global = nullptr;
  }
  PluginEdit(const PluginEdit &) = delete;
  PluginEdit &operator=(const PluginEdit &) = delete;

  // Closes whatever edit the cell holds, as the command run's final close.
  void close(int selectionMode) { closeCurrentEdit(selectionMode); }

 private:
  ewhost::CurrentHostScope scope_;
  LWModCommand command_;
};

}  // namespace testsel
