// The stand-in modeler host: one object, strict mesh edits, the global services
// and running a command, in process or from a loaded module.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/edit_journal.h"
#include "host/element_origins.h"
#include "host/mesh_object.h"
#include "modeler_host.h"
#include "host/module_loader.h"

struct st_EDState;  // one mesh edit; defined by the host's edit code

namespace ewhost {

// The "Product Info" build number a host reports unless told otherwise.
constexpr int kDefaultBuildNumber = 416;

// The version a command's activate receives.
constexpr int kCommandVersion = 1;

// One call of an "Info Messages" function; a NULL line is recorded as "".
struct HostMessage {
  enum class Kind { kInfo, kError, kWarning };
  Kind kind = Kind::kInfo;
  std::string line1;
  std::string line2;
  // Shown while one of the command's panels was open: it is about an action
  // inside the panel, not about the run's outcome.
  bool inPanel = false;
};

// One call of "Surface Functions" create, and whether it named this object.
struct SurfaceCreateCall {
  std::string objectName;
  std::string surfaceName;
  bool accepted = false;
};

// How often a service was looked up, by use code.
struct ServiceUse {
  int transient = 0;
  int acquired = 0;
  int released = 0;
};

// The host. It keeps one object, which is the current object of every command
// and edit, and records what a command did for tests and summaries.
//
// Global services. GlobalFunc, MeshEditBegin and the service functions take no
// context pointer, so they act on the *current host*: runCommand makes its
// host current for the length of the run (CurrentHostScope does so for code
// that calls the services or editBegin outside a run). With no current host
// the lookup gives NULL and editBegin gives none. Services:
//   "Info Messages"      info, error, warning: each call recorded in messages()
//                        and shown through the message shower, when one is set;
//                        acquire and release are accepted and counted.
//   "Surface Functions"  first / next walk the object's surface list; name gives
//                        a name (NULL and a diagnostic for a bad handle); create with the object's
//                        name (or "Unnamed" for an object that has none) adds the surface when
//                        missing and returns it, any other object name gives NULL; every create
//                        call is recorded in surfaceCreates().
//   "LWM: State Query 2" object: the object's name, or NULL when it has none.
//   "Product Info"       the pointer value is an integer with the build number
//                        in bits 4 to 15 (other bits are set too, so a reader
//                        must mask).
//   "Edgewright Random Seed" the seed given to serveRandomSeed, once it was.
//   "Edgewright Element Origins" once serveElementOrigins was called: each
//                        call on a new element of the open edit is recorded in
//                        elementOrigins() under the element's permanent ID; a
//                        call on anything else records a diagnostic.
// Any other name goes to the service provider when one is set (see
// setServiceProvider), else gives NULL; a release gives NULL.
//
// Mesh edits (the MeshEditOp of the SDK header), with the rules of the real
// modeler, kept strict:
//   - One edit at a time: editBegin gives none while an edit is open (and
//     records a diagnostic), or when refuseEditBegin asked for it.
//   - Reads (polyCount, the scans, pointInfo, polyNormal) see the object as it
//     was when the edit began; writes are buffered until done.
//   - done with EDERR_NONE applies them in this order: remove the polygons;
//     remove the points and every remaining polygon that uses one of them;
//     add the points; add the polygons. Any other code discards them.
//   - Layer modes of counts and scans: OPLYR_PRIMARY, OPLYR_FG and
//     OPLYR_SELECT are the primary layer; OPLYR_BG every other layer;
//     OPLYR_ALL every layer. New elements go to the primary layer.
//     remPoint, remPoly and addPoly refuse elements of other layers, so an
//     edit never touches them. pointInfo and polyNormal read any layer.
//   - selMode of editBegin is recorded in the journal; every mode reports the
//     stored selection flags. pntBuf and polBuf are ignored: the scan records
//     carry no per-element buffers.
//   - addPoint and addPoly return provisional IDs (from kFirstProvisionalId
//     up, never handed out twice) that are valid only inside their edit.
//     Applying the edit gives each element a new permanent ID, so a later
//     edit must find it again by scanning: a provisional ID is unknown there.
//   - addPoly refuses (returns 0 and records a diagnostic) fewer than one
//     point, a point ID that is 0, unknown in this edit, on another layer or
//     removed in this edit (removals apply first, so the polygon would be
//     dropped anyway), a NULL or empty surface name, and type 0. Points known
//     in an edit are the live points of the primary layer at edit begin and
//     the points the edit added. A point removed after the addPoly that uses
//     it drops the polygon when the edit is applied (with a diagnostic).
//     A surface the object lacks is added to its list when the polygon is
//     applied.
//   - remPoint / remPoly take elements of the object as it was at edit begin:
//     an unknown ID (a provisional one included) gives EDERR_BADARGS and a
//     diagnostic; removing an element twice in one edit is harmless.
//   - polyNormal: Newell's method (see newellNormal), 0 and (0, 0, 0) for an
//     unknown or degenerate polygon.
//   - Selection at done: EDSELM_CLEARCURRENT deselects every polygon of the
//     primary layer that existed before the edit; EDSELM_SELECTNEW selects the
//     added polygons and puts the host in polygon selection mode, without it
//     they stay unselected. New points are unselected; point selection is
//     otherwise kept.
//   - Any call on an edit after its done records a diagnostic and does nothing.
//     Edit records stay allocated for the host's life, so such a call is safe.
//   - A command that returns with its edit open: the host discards the edit
//     and records a diagnostic.
class Host {
 public:
  Host();
  ~Host();
  Host(const Host &) = delete;
  Host &operator=(const Host &) = delete;

  // ---- The object and the selection mode ----

  // Do not change the object while an edit is open.
  MeshObject &object() { return object_; }
  const MeshObject &object() const { return object_; }
  // Whether the host is in polygon selection mode (initially not).
  bool polygonSelectionMode() const { return polygonSelectionMode_; }
  void setPolygonSelectionMode(bool on) { polygonSelectionMode_ = on; }

  // ---- Running a command ----

  // Runs one command: clears the run records (journal, diagnostics, messages,
  // surface creates, service uses), makes this host current, builds the
  // LWModCommand with the argument text and editBegin, calls
  // activate(kCommandVersion, global, &command, NULL) and returns its result.
  int runCommand(ActivateFunc *activate, const std::string &argument);
  int runCommand(const LoadedModule &module, const std::string &argument) {
    return runCommand(module.activate(), argument);
  }
  void clearRunRecords();

  // ---- Mesh edits ----

  // What MeshEditBegin does on this host (callable without being current).
  MeshEditOp *editBegin(int pntBuf, int polBuf, int selMode);
  bool editOpen() const { return openEdit_ != nullptr; }
  // Makes the nth editBegin call from now (1: the next one) give none;
  // 0 cancels a pending refusal.
  void refuseEditBegin(int nth) { refuseCountdown_ = nth; }
  const EditJournal &journal() const { return journal_; }

  // Host diagnostics: what a command asked for that the host refused or
  // repaired, one short text each. All are counted; the first
  // kMaxKeptDiagnostics texts are kept.
  static constexpr size_t kMaxKeptDiagnostics = 1000;
  size_t diagnosticCount() const { return diagnosticCount_; }
  const std::vector<std::string> &diagnostics() const { return diagnostics_; }
  void addDiagnostic(std::string text);

  // ---- Services ----

  const std::vector<HostMessage> &messages() const { return messages_; }
  const std::vector<SurfaceCreateCall> &surfaceCreates() const { return surfaceCreates_; }
  // Uses of one service name (zeros when never looked up).
  ServiceUse serviceUse(const std::string &serviceName) const;
  int buildNumber() const { return buildNumber_; }
  void setBuildNumber(int build);  // 0 <= build <= 0xFFF
  // The "Product Info" value.
  uintptr_t productInfo() const;

  // Further services, asked for names the host does not serve itself (the
  // panels of host/panels register theirs here). The provider gives the
  // service's record or NULL; it must outlive its use by this host. An empty
  // function removes it.
  using ServiceProvider = std::function<void *(const char *serviceName)>;
  void setServiceProvider(ServiceProvider provider) { serviceProvider_ = std::move(provider); }

  // Shows each "Info Messages" call to the user as it is made (the panels of
  // host/panels open a message box in a window) and tells whether a panel
  // of the command was open then. An empty function removes it.
  using MessageShower = std::function<bool(const HostMessage &message)>;
  void setMessageShower(MessageShower shower) { messageShower_ = std::move(shower); }

  // Serves "Edgewright Random Seed" with this seed from now on, so that the
  // command's random variation repeats from run to run.
  void serveRandomSeed(uint64_t seed) {
    randomSeed_ = seed;
    servesRandomSeed_ = true;
  }

  // Serves "Edgewright Element Origins" from now on; what a command tells
  // through it is kept in elementOrigins() until the next run begins.
  void serveElementOrigins() { servesElementOrigins_ = true; }
  bool servesElementOrigins() const { return servesElementOrigins_; }
  const ElementOrigins &elementOrigins() const { return elementOrigins_; }
  ElementOrigins &mutableElementOrigins() { return elementOrigins_; }

  // What GlobalFunc does, on this host.
  void *lookUpService(const char *serviceName, int useCode);

  // The functions to hand to a module; they act on the current host.
  static GlobalFunc globalFunc();
  static MeshEditBegin *editBeginFunc();
  // The current host, or nullptr.
  static Host *current();

  // ---- Used by the host's own service and edit code ----
  void recordMessage(HostMessage::Kind kind, const char *line1, const char *line2);
  void *createSurface(const char *objectName, const char *surfaceName);
  void editEnded(st_EDState *edit);  // the open edit called done
  EditJournal &mutableJournal() { return journal_; }

 private:
  friend class CurrentHostScope;

  MeshObject object_;
  bool polygonSelectionMode_ = false;
  std::vector<std::unique_ptr<st_EDState>> edits_;  // every edit ever opened
  st_EDState *openEdit_ = nullptr;
  int refuseCountdown_ = 0;
  EditJournal journal_;
  size_t diagnosticCount_ = 0;
  std::vector<std::string> diagnostics_;
  std::vector<HostMessage> messages_;
  std::vector<SurfaceCreateCall> surfaceCreates_;
  std::map<std::string, ServiceUse> serviceUses_;
  int buildNumber_ = kDefaultBuildNumber;
  ServiceProvider serviceProvider_;
  MessageShower messageShower_;
  uint64_t randomSeed_ = 0;
  bool servesRandomSeed_ = false;
  bool servesElementOrigins_ = false;
  ElementOrigins elementOrigins_;
};

// Makes a host current for the scope's life and restores the previous one.
class CurrentHostScope {
 public:
  explicit CurrentHostScope(Host &host);
  ~CurrentHostScope();
  CurrentHostScope(const CurrentHostScope &) = delete;
  CurrentHostScope &operator=(const CurrentHostScope &) = delete;

 private:
  Host *previous_;
};

}  // namespace ewhost
