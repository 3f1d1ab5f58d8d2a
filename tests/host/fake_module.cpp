// A tiny command module for the loader tests. Its descriptor values, server
// name and start-up result come from compile definitions, so that one source
// gives a good module and each kind of bad one.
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

// Shows its argument as an info message and returns 42.
int fakeActivate(int, GlobalFunc global, void *local, void *) {
  auto *messages = static_cast<LWMessageFuncs *>(global(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT));
  if (messages != nullptr) messages->info("fake", static_cast<LWModCommand *>(local)->argument);
  return 42;
}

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
