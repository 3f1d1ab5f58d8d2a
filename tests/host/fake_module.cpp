// A tiny command module for the loader and program tests. Its descriptor
// values, server name, start-up result and command come from compile
// definitions, so that one source gives a good module and each kind of bad
// one.
#include <cstdio>
#include <cstdlib>

#include "modeler_host.h"

#ifndef FAKE_SYNC
#define FAKE_SYNC MOD_SYSSYNC
#endif
#ifndef FAKE_VERSION
#define FAKE_VERSION MOD_SYSVER
#endif
#ifndef FAKE_MACHINE
#define FAKE_MACHINE MOD_MACHINE
#endif
#ifndef FAKE_CLASS
#define FAKE_CLASS LWMODCOMMAND_CLASS
#endif
#ifndef FAKE_SERVER
#define FAKE_SERVER "Edgewright"
#endif
#ifndef FAKE_STARTUP_RESULT
#define FAKE_STARTUP_RESULT 1
#endif

#ifndef FAKE_NO_DESCRIPTOR
namespace {

// Appends a line to the file named by EW_FAKE_MODULE_LOG, when set, so that
// a test can count start-up and shut-down calls.
void logLine(const char *line) {
  const char *path = std::getenv("EW_FAKE_MODULE_LOG");
  if (path == nullptr) return;
  if (FILE *file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}

int fakeStartup() {
  logLine("startup");
  return FAKE_STARTUP_RESULT;
}

void fakeShutdown() { logLine("shutdown"); }

#ifndef FAKE_REFUSED_EDIT
// Shows its argument as an info message and returns 42.
int fakeActivate(int, GlobalFunc global, void *local, void *) {
  auto *messages = static_cast<LWMessageFuncs *>(global(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT));
  if (messages != nullptr) messages->info("fake", static_cast<LWModCommand *>(local)->argument);
  return 42;
}
#else
// Adds a polygon on a point the host does not know, which it refuses, then
// applies its edit and reports success without a word.
int fakeActivate(int, GlobalFunc, void *local, void *) {
  auto *command = static_cast<LWModCommand *>(local);
  MeshEditOp *edit = command->editBegin(0, 0, OPSEL_DIRECT);
  if (edit == nullptr) return 0;
  const LWPntID unknown[3] = {999999u, 999998u, 999997u};
  edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Default", 3, unknown);
  edit->done(edit->state, EDERR_NONE, 0);
  return 0;
}
#endif

const ServerTagInfo kNoTags[] = {{nullptr, 0}};
const ServerRecord kServers[] = {
    {"ImageSaver", FAKE_SERVER, &fakeActivate, kNoTags},
    {FAKE_CLASS, FAKE_SERVER, &fakeActivate, kNoTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) ModuleDescriptor _mod_descrip = {
    FAKE_SYNC, FAKE_VERSION, FAKE_MACHINE, &fakeStartup, &fakeShutdown, kServers,
};
}
#else
// A module that exports something, but no descriptor.
extern "C" {
__attribute__((visibility("default"))) int notTheDescriptor = 1;
}
#endif
