// The host: its records, opening mesh edits and running a command.
#include "host/host.h"

#include "host/mesh_edit.h"

namespace ewhost {
namespace {

// One variable for the whole process, not one per thread. CurrentHostScope swaps it and keeps the
// former value in the scope object, so nested scopes must end in the reverse order of their start.
Host *currentHost = nullptr;

MeshEditOp *editBeginOnCurrentHost(int pntBuf, int polBuf, int selMode) {
  return currentHost != nullptr ? currentHost->editBegin(pntBuf, polBuf, selMode) : nullptr;
}

}  // namespace

Host::Host() = default;

Host::~Host() {
  // Without this the pointer would outlive the host, and the free functions would call into a
  // destroyed object instead of finding null.
  if (currentHost == this) currentHost = nullptr;
}

int Host::runCommand(ActivateFunc *activate, const std::string &argument) {
  assert(activate != nullptr);
  assert(!editOpen());
  clearRunRecords();
  CurrentHostScope scope(*this);
  LWModCommand command{this, argument.c_str(), &editBeginOnCurrentHost};
  const int result = activate(kCommandVersion, globalFunc(), &command, nullptr);
  if (openEdit_ != nullptr) {
    // Leaving the edit to the next command would hand it a stale snapshot;
    // what the command buffered was never confirmed, so it is dropped.
    addDiagnostic("the command returned with its mesh edit open; the edit was discarded");
    endMeshEdit(*openEdit_, EDERR_USERABORT, 0);
  }
  // The command's own result is passed on even when its edit was discarded, so only the diagnostic
  // tells the caller of that.
  return result;
}

void Host::clearRunRecords() {
  assert(!editOpen());
  journal_ = EditJournal();
  diagnosticCount_ = 0;
  diagnostics_.clear();
  messages_.clear();
  surfaceCreates_.clear();
  serviceUses_.clear();
  // The run's new elements get IDs above every ID the object handed out.
  elementOrigins_.clear();
  elementOrigins_.setFirstIds(object_.lastPointId() + 1, object_.lastPolygonId() + 1);
}

MeshEditOp *Host::editBegin(int, int, int selMode) {
  // Every call counts towards a pending refusal, the refused one included.
  if (refuseCountdown_ > 0 && --refuseCountdown_ == 0) {
    ++journal_.refusedBegins;
    return nullptr;
  }
  if (openEdit_ != nullptr) {
    addDiagnostic("editBegin: an edit is already open");
    ++journal_.refusedBegins;
    return nullptr;
  }
  LWPntID firstPointId = kFirstProvisionalId;
  LWPolID firstPolygonId = kFirstProvisionalId;
  if (!edits_.empty()) {
    firstPointId = nextProvisionalPointId(*edits_.back());
    firstPolygonId = nextProvisionalPolygonId(*edits_.back());
  }
  EditRecord record;
  record.selMode = selMode;
  record.firstNewPolygon = object_.lastPolygonId() + 1;
  journal_.edits.push_back(record);
  edits_.push_back(createMeshEdit(*this, firstPointId, firstPolygonId, journal_.edits.size() - 1));
  openEdit_ = edits_.back().get();
  return &openEdit_->op;
}

void Host::editEnded(st_EDState *edit) {
  assert(edit == openEdit_);
  (void)edit;
  // Only the non-owning pointer is dropped; edits_ still owns the state.
  openEdit_ = nullptr;
}

void Host::addDiagnostic(std::string text) {
  ++diagnosticCount_;
  if (diagnostics_.size() < kMaxKeptDiagnostics) diagnostics_.push_back(std::move(text));
}

ServiceUse Host::serviceUse(const std::string &serviceName) const {
  // Uses find because operator[] would insert an entry for a name that was merely asked about.
  auto found = serviceUses_.find(serviceName);
  return found == serviceUses_.end() ? ServiceUse() : found->second;
}

void Host::setBuildNumber(int build) {
  // Twelve bits at most: productInfo shifts the number left by 4, so 0xFFF becomes 0xFFF0 and
  // stays below bit 16, which is set separately.
  assert(build >= 0 && build <= 0xFFF);
  buildNumber_ = build;
}

MeshEditBegin *Host::editBeginFunc() { return &editBeginOnCurrentHost; }

Host *Host::current() { return currentHost; }

CurrentHostScope::CurrentHostScope(Host &host) : previous_(currentHost) { currentHost = &host; }

CurrentHostScope::~CurrentHostScope() { currentHost = previous_; }

}  // namespace ewhost
