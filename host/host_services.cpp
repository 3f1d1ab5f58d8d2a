// The host's global services: "Info Messages", "Surface Functions",
// "LWM: State Query 2" and "Product Info", looked up through GlobalFunc.
#include <cstring>

#include "host/host.h"

namespace ewhost {
namespace {

// Bits the "Product Info" value carries besides the build number.
constexpr uintptr_t kProductInfoOtherBits = 0x1 | (uintptr_t{1} << 16);

// Stands in for the name only when create checks its object name; the state query gives NULL for a
// nameless object, not this text.
constexpr const char *kUnnamedObject = "Unnamed";

// Takes no context pointer, so the host is found anew on each call; with no current host the
// message is dropped.
void messageInfo(const char *line1, const char *line2) {
  if (Host *host = Host::current()) host->recordMessage(HostMessage::Kind::kInfo, line1, line2);
}
void messageError(const char *line1, const char *line2) {
  if (Host *host = Host::current()) host->recordMessage(HostMessage::Kind::kError, line1, line2);
}
void messageWarning(const char *line1, const char *line2) {
  if (Host *host = Host::current()) host->recordMessage(HostMessage::Kind::kWarning, line1, line2);
}

// One table serves every host: its functions look up the current host when called, so a pointer
// kept from one run acts on whichever host is current later.
LWMessageFuncs messageFuncs = {&messageInfo, &messageError, &messageWarning};

// A surface handle is its index in the object's surface list plus one, so
// handles stay valid while the list grows and never are NULL.
LWSurfaceID surfaceHandle(int index) {
  return reinterpret_cast<LWSurfaceID>(static_cast<uintptr_t>(index) + 1);
}

// The index of a handle, or -1 when it names no surface of the object.
int surfaceIndex(const Host &host, LWSurfaceID surface) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(surface);
  // With three surfaces, handles 1 to 3 give indices 0 to 2, while 0 and 4 give -1. Zero is tested
  // first because subtracting one from it would wrap.
  if (value == 0 || value > static_cast<uintptr_t>(host.object().surfaceCount())) return -1;
  return static_cast<int>(value - 1);
}

LWSurfaceID surfaceCreate(const char *objectName, const char *surfaceName) {
  Host *host = Host::current();
  return host != nullptr ? host->createSurface(objectName, surfaceName) : nullptr;
}

LWSurfaceID surfaceFirst() {
  Host *host = Host::current();
  if (host == nullptr || host->object().surfaceCount() == 0) return nullptr;
  return surfaceHandle(0);
}

LWSurfaceID surfaceNext(LWSurfaceID surface) {
  Host *host = Host::current();
  if (host == nullptr) return nullptr;
  const int index = surfaceIndex(*host, surface);
  if (index < 0) {
    host->addDiagnostic("Surface Functions next: unknown surface");
    return nullptr;
  }
  // The end of the list is an ordinary NULL, without the diagnostic a bad handle gets.
  return index + 1 < host->object().surfaceCount() ? surfaceHandle(index + 1) : nullptr;
}

const char *surfaceName(LWSurfaceID surface) {
  Host *host = Host::current();
  if (host == nullptr) return nullptr;
  const int index = surfaceIndex(*host, surface);
  if (index < 0) {
    host->addDiagnostic("Surface Functions name: unknown surface");
    return nullptr;
  }
  // The text belongs to the object's surface list and is not copied for the caller.
  return host->object().surfaceName(index).c_str();
}

LWSurfaceFuncs surfaceFuncs = {&surfaceCreate, &surfaceFirst, &surfaceNext, &surfaceName};

const char *stateObject() {
  Host *host = Host::current();
  if (host == nullptr || !host->object().name()) return nullptr;
  return host->object().name()->c_str();
}

LWStateQueryFuncs stateQueryFuncs = {&stateObject};

void *hostGlobal(const char *serviceName, int useCode) {
  Host *host = Host::current();
  return host != nullptr ? host->lookUpService(serviceName, useCode) : nullptr;
}

}  // namespace

void Host::recordMessage(HostMessage::Kind kind, const char *line1, const char *line2) {
  HostMessage message{kind, line1 != nullptr ? line1 : "", line2 != nullptr ? line2 : "", false};
  // The shower runs before the message is stored, because its answer fills inPanel; messages()
  // does not yet hold this message while it runs.
  if (messageShower_) message.inPanel = messageShower_(message);
  messages_.push_back(std::move(message));
}

void *Host::createSurface(const char *objectName, const char *surfaceName) {
  SurfaceCreateCall call{objectName != nullptr ? objectName : "",
                         surfaceName != nullptr ? surfaceName : "", false};
  const std::string expectedObject = object_.name() ? *object_.name() : kUnnamedObject;
  // The NULL test needs the original pointer: call.objectName holds "" for NULL, which would match
  // an object whose name is empty.
  call.accepted = objectName != nullptr && surfaceName != nullptr && surfaceName[0] != '\0' &&
                  call.objectName == expectedObject;
  // Recorded before the refusal below, so refused calls are kept too.
  surfaceCreates_.push_back(call);
  if (!call.accepted) return nullptr;
  return surfaceHandle(object_.addSurface(call.surfaceName));
}

uintptr_t Host::productInfo() const {
  // Build 416 (0x1A0) gives 0x11A01. A reader shifts right by 4 to 0x11A0, then masks with 0xFFF
  // to get 0x1A0 back.
  return (static_cast<uintptr_t>(buildNumber_) << 4) | kProductInfoOtherBits;
}

void *Host::lookUpService(const char *serviceName, int useCode) {
  if (serviceName == nullptr) return nullptr;
  // Creates the entry on first use, so names that no one serves are counted as well.
  ServiceUse &use = serviceUses_[serviceName];
  // A release ends here for any name, so the service provider never hears of it.
  if (useCode == GFUSE_RELEASE) {
    ++use.released;
    return nullptr;
  }
  // Any use code other than acquire and release counts as transient.
  ++(useCode == GFUSE_ACQUIRE ? use.acquired : use.transient);
  if (std::strcmp(serviceName, LWMESSAGEFUNCS_GLOBAL) == 0) return &messageFuncs;
  if (std::strcmp(serviceName, LWSURFACEFUNCS_GLOBAL) == 0) return &surfaceFuncs;
  if (std::strcmp(serviceName, LWSTATEQUERYFUNCS_GLOBAL) == 0) return &stateQueryFuncs;
  if (std::strcmp(serviceName, LWPRODUCTINFO_GLOBAL) == 0)
    return reinterpret_cast<void *>(productInfo());
  // Points into this host, so it must not be used after the host is gone, and a later
  // serveRandomSeed changes the value it reads.
  if (servesRandomSeed_ && std::strcmp(serviceName, EWRANDOMSEED_GLOBAL) == 0) return &randomSeed_;
  if (servesElementOrigins_ && std::strcmp(serviceName, EWELEMENTORIGINS_GLOBAL) == 0)
    return const_cast<EWElementOriginFuncs *>(elementOriginFuncs());
  // Asked last, so it cannot replace a service handled above; the seed and origins names do reach
  // it until they are served here.
  return serviceProvider_ ? serviceProvider_(serviceName) : nullptr;
}

GlobalFunc Host::globalFunc() { return &hostGlobal; }

}  // namespace ewhost
