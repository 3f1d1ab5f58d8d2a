// The module descriptor: the one symbol the module exports.
#include "modeler_host.h"
#include "shell/command_run.h"
#include "shell/module_lifecycle.h"

namespace {

// An empty tag list: its sole entry is the all-zero terminator.
const ServerTagInfo kNoTags[] = {{nullptr, 0}};

// The all-zero record ends the list, so further servers go before it.
const ServerRecord kServers[] = {
    {LWMODCOMMAND_CLASS, "Edgewright", &edgewright::activate, kNoTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
// C linkage keeps the name unmangled, matching MOD_DESCRIPTOR_SYMBOL.
__attribute__((visibility("default"))) ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, &edgewright::startupModule, &edgewright::shutdownModule,
    kServers,
};
}
