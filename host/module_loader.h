// Loading a command module file: its descriptor checks, start-up and shut-down.
#pragma once

#include <memory>
#include <string>

#include "modeler_host.h"

namespace ewhost {

// The command server the host looks for in a module.
constexpr const char *kCommandServerName = "Edgewright";

// A module loaded with dlopen whose descriptor passed the checks and whose
// start-up succeeded. The destructor calls the shut-down function and
// unloads the file.
class LoadedModule {
 public:
  // Loads the module file at path, checks `_mod_descrip` (synchronisation
  // value MOD_SYSSYNC, version MOD_SYSVER, machine code MOD_MACHINE, a server
  // of class "CommandSequence" named serverName with an activate function)
  // and calls the start-up function once (a module without one needs none;
  // the same holds for shut-down). Returns the module, or nullptr
  // with a one-line reason in *error (when given): missing or unloadable
  // file, missing symbol, a wrong descriptor value, no such server, or a
  // start-up that returned 0.
  static std::unique_ptr<LoadedModule> load(const std::string &path, std::string *error,
                                            const char *serverName = kCommandServerName);

  ~LoadedModule();
  LoadedModule(const LoadedModule &) = delete;
  LoadedModule &operator=(const LoadedModule &) = delete;

  // The command server's entry point; valid while this object lives.
  ActivateFunc *activate() const { return server_->activate; }
  const ServerRecord &server() const { return *server_; }
  const ModuleDescriptor &descriptor() const { return *descriptor_; }
  const std::string &path() const { return path_; }

 private:
  LoadedModule(void *handle, const ModuleDescriptor *descriptor, const ServerRecord *server,
               std::string path);

  void *handle_;
  const ModuleDescriptor *descriptor_;
  const ServerRecord *server_;
  std::string path_;
};

}  // namespace ewhost
